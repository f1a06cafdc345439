#include "game/field/social/GuildMarkBitmap.h"

#include "game/core/data/LittleEndian.h"

namespace {

constexpr uint32_t kHeadersBytes = 54;      // file header 14 + information header 40
constexpr uint32_t kPixelBytes = 16 * 12 * 3;

}  // namespace

bool IsGuildMarkBitmap(std::span<const uint8_t> file) {
  if (file.size() < kHeadersBytes || file.size() > kGuildMarkFileBytes) return false;
  const uint8_t* b = file.data();
  if (b[0] != 'B' || b[1] != 'M') return false;
  const uint32_t size = ReadU32(b + 2);
  if (size != 630 && size != 632) return false;
  // The offset is the file's word: the pixels must lie past the headers and inside the
  // bytes that arrived, or the texture would be built from memory beyond them.
  const uint32_t offset = ReadU32(b + 10);
  if (offset < kHeadersBytes || offset > file.size() || file.size() - offset < kPixelBytes) return false;
  const auto width = static_cast<int32_t>(ReadU32(b + 18));
  const auto height = static_cast<int32_t>(ReadU32(b + 22));
  return width == 16 && height == 12 && ReadU16(b + 28) == 24;
}
