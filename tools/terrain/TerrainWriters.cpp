/*
 * Turns terrain data into the exact bytes or text of its files. Each writer builds its whole
 * result in memory and returns it, leaving the saving to the caller.
 */
#include "TerrainWriters.h"

#include "common/ByteWriter.h"

namespace terrain {

std::vector<uint8_t> WriteField(const FieldSpec& field) {
  tools::ByteWriter out;
  const std::string name = field.name.substr(0, 127);
  // The length byte also counts the zero after the name: "abc" becomes 4, a, b, c, 0. The cut to
  // 127 keeps that count at 128 or less.
  out.U8(static_cast<uint8_t>(name.size() + 1)).Raw(name.data(), name.size()).U8(0);
  out.U8(field.fieldX).U8(field.fieldY);
  for (const TileSpec& tile : field.tiles) {
    out.U8(static_cast<uint8_t>(tile.height)).U8(tile.base).U8(tile.baseOrientation);
    // Three zeros follow the five tile bytes, so the colour starts at byte 8 and the tile fills
    // 12.
    out.U8(tile.overlay).U8(tile.overlayOrientation).Zeros(3).U32(tile.colour);
  }
  return out.Bytes();
}

std::string WriteFieldEdges(const std::vector<FieldEdgesLine>& lines) {
  std::string text = "# x y west east south north\n";
  for (const FieldEdgesLine& l : lines) {
    for (const int v : {l.x, l.y, l.west, l.east, l.south, l.north}) text += std::to_string(v) + " ";
    text.back() = '\n';
  }
  return text;
}

std::vector<uint8_t> WriteCData() {
  std::vector<uint8_t> bytes(8192);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 131 + 7);
  return bytes;
}

}  // namespace terrain
