// "minimap.dat", the minimap's fixed places: every record's label stays inside its field.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "GameFolder.h"
#include "game/field/hud/MinimapRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ClearGameFolder();
  fuzz::WriteGameFile("minimap.dat", data, size);
  LoadMinimapData();
  for (const MinimapRecord& record : g_MinimapRecords)
    if (strnlen(record.label, sizeof record.label) == sizeof record.label) std::abort();
  return 0;
}
