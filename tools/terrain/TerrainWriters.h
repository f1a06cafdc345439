#pragma once
// Writers of the terrain files: a field "Env\Field%02d%02d.trn" (name, field coordinates,
// 64 x 64 tiles of 12 bytes), the field-edge table "Env\fields.txt" and "cdata.bin".
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace terrain {

struct TileSpec {
  int8_t height = 0;  // tenths of a world unit
  uint8_t base = 0, baseOrientation = 0;
  uint8_t overlay = 0, overlayOrientation = 0;
  uint32_t colour = 0xFFFFFFFF;  // ARGB
};

inline constexpr int kTiles = 64;

struct FieldSpec {
  std::string name;
  uint8_t fieldX = 0, fieldY = 0;
  std::vector<TileSpec> tiles = std::vector<TileSpec>(kTiles * kTiles);  // row * 64 + column

  TileSpec& At(int column, int row) { return tiles[static_cast<size_t>(row * kTiles + column)]; }
};

// The file as the client reads it. The name is written with one extra byte, which the
// reader replaces by its terminator; names are cut to 127 characters.
std::vector<uint8_t> WriteField(const FieldSpec& field);

struct FieldEdgesLine {
  int x, y;
  int west, east, south, north;
};
std::string WriteFieldEdges(const std::vector<FieldEdgesLine>& lines);

// 8192 bytes; the client keeps them without reading them.
std::vector<uint8_t> WriteCData();

}  // namespace terrain
