/*
 * Fills a FieldSpec from a line-based text source. ParseTerrainSource strips comments, splits off
 * the key and hands the rest of the line to ApplyLine, which sets a value for the whole field or
 * reads a picture through the caller's FileReader. Settings take effect in order, so a later line
 * overrides an earlier one for the same values.
 */
#include "TerrainSource.h"

#include <sstream>

#include "NetpbmMaps.h"

namespace terrain {

namespace {

bool ReadMap(const std::string& name, int channels, const FileReader& read, Netpbm* map, std::string* error) {
  std::string bytes;
  if (!read(name, &bytes)) {
    *error = "cannot read " + name;
    return false;
  }
  if (!ReadNetpbm(bytes, map, error)) return false;
  if (map->width != kTiles || map->height != kTiles || map->channels != channels) {
    *error = name + " must be a 64 x 64 " + (channels == 1 ? "PGM" : "PPM") + " picture";
    return false;
  }
  return true;
}

// Sample index of tile (column, row): the picture's top row is the field's north row.
size_t SampleOf(int column, int row, int channels) {
  // With 64 tiles a side, tile (0, 0) of a PGM reads sample 63 * 64 = 4032, the start of the
  // bottom row.
  return static_cast<size_t>(((kTiles - 1 - row) * kTiles + column) * channels);
}

// The conditions test the key first and read words only on a match; a missing or out-of-range
// number fails its condition and falls through to the error at the end.
bool ApplyLine(std::istringstream& words, const std::string& key, const FileReader& read, FieldSpec* field,
               std::string* error) {
  auto all = [field](auto set) {
    for (TileSpec& tile : field->tiles) set(tile);
  };
  int a = 0, b = 0;
  std::string word;
  if (key == "name") {
    std::getline(words >> std::ws, field->name);
    field->name.erase(field->name.find_last_not_of(" \t\r") + 1);
  } else if (key == "field" && words >> a >> b && a >= 0 && a < 256 && b >= 0 && b < 256) {
    field->fieldX = static_cast<uint8_t>(a), field->fieldY = static_cast<uint8_t>(b);
  } else if (key == "height" && words >> a && a >= -128 && a <= 127) {
    all([a](TileSpec& t) { t.height = static_cast<int8_t>(a); });
  } else if ((key == "base" || key == "overlay") && words >> a && a >= 0 && a < 256) {
    // The orientation is optional: "base 5" sets it to 0.
    if (!(words >> b)) b = 0;
    const bool base = key == "base";
    all([a, b, base](TileSpec& t) {
      (base ? t.base : t.overlay) = static_cast<uint8_t>(a);
      (base ? t.baseOrientation : t.overlayOrientation) = static_cast<uint8_t>(b);
    });
  } else if (key == "colour" && words >> word && (word.size() == 6 || word.size() == 8) &&
             word.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos) {
    // Six digits get a top byte of FF, so 80C040 becomes 0xFF80C040; eight digits bring their own.
    // The hex check above keeps stoul from throwing.
    const uint32_t colour = static_cast<uint32_t>(std::stoul(word, nullptr, 16)) | (word.size() == 6 ? 0xFF000000u : 0);
    all([colour](TileSpec& t) { t.colour = colour; });
  } else if ((key == "heights" || key == "colours") && words >> word) {
    const int channels = key == "heights" ? 1 : 3;
    Netpbm map;
    if (!ReadMap(word, channels, read, &map, error)) return false;
    for (int row = 0; row < kTiles; ++row) {
      for (int column = 0; column < kTiles; ++column) {
        const uint8_t* s = &map.samples[SampleOf(column, row, channels)];
        TileSpec& tile = field->At(column, row);
        // A grey sample of 128 is height 0; 0 gives -128 and 255 gives 127.
        if (channels == 1)
          tile.height = static_cast<int8_t>(s[0] - 128);
        else
          tile.colour = 0xFF000000u | uint32_t{s[0]} << 16 | uint32_t{s[1]} << 8 | s[2];
      }
    }
  } else {
    *error = "unknown or incomplete setting \"" + key + "\"";
    return false;
  }
  return true;
}

}  // namespace

bool ParseTerrainSource(const std::string& text, const FileReader& read, FieldSpec* field, std::string* error) {
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    // A '#' cuts the line wherever it stands, so a name cannot contain one; without it find
    // returns npos and the line stays whole.
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string key;
    if (!(words >> key)) continue;
    // On failure the settings of earlier lines stay in field.
    if (!ApplyLine(words, key, read, field, error)) {
      *error = "line " + std::to_string(number) + ": " + *error;
      return false;
    }
  }
  return true;
}

}  // namespace terrain
