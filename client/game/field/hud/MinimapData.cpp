// "minimap.dat": one fixed place of the map a line, "x z kind labelOffsetX labelOffsetZ
// label". A line that stops early keeps the values it gave; the label is one word of at
// most 31 characters (a longer one is cut).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "game/core/data/DataFile.h"
#include "game/field/hud/MinimapRecords.h"

MinimapRecord g_MinimapRecords[kMinimapRecords];

namespace {

uint32_t KindColour(int32_t kind) {
  static constexpr uint32_t kColours[] = {0xFFFFFFFF, 0xFF44AA44, 0xFF5555FF, 0xFFAA00FF};
  return kind >= 1 && kind <= 4 ? kColours[kind - 1] : 0;
}

// One line into `line` (cut at 255 characters; the rest of a longer line is skipped).
bool NextLine(std::FILE* file, char (&line)[256]) {
  if (std::fgets(line, sizeof line, file) == nullptr) return false;
  if (char* end = std::strchr(line, '\n')) {
    *end = '\0';
  } else {
    for (int c = std::fgetc(file); c != EOF && c != '\n'; c = std::fgetc(file)) {
    }
  }
  return true;
}

}  // namespace

MinimapRecord ParseMinimapLine(const char* line) {
  MinimapRecord record;
  int32_t kind = 0;
  std::sscanf(line, "%d %d %d %d %d %31s", &record.x, &record.z, &kind, &record.labelOffsetX, &record.labelOffsetZ,
              record.label);
  record.colour = KindColour(kind);
  return record;
}

void LoadMinimapData() {
  std::fill(std::begin(g_MinimapRecords), std::end(g_MinimapRecords), MinimapRecord{});
  DataFile file = OpenDataFile("minimap.dat", "rt");
  if (!file) return;
  char line[256];
  for (int i = 0; i < kMinimapRecords && NextLine(file.get(), line); ++i) g_MinimapRecords[i] = ParseMinimapLine(line);
}
