// The field-edge table "Env\fields.txt": the file read as the terrain reads it, and the
// same bytes parsed as text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "GameFolder.h"
#include "game/world/terrain/FieldEdges.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::EnterGameFolder();
  fuzz::WriteGameFile("Env\\fields.txt", data, size);
  int line = 0;
  (void)LoadFieldEdges(&line);
  static FieldEdgeTable table;
  (void)ParseFieldEdges(std::string_view(reinterpret_cast<const char*>(data), size), &table, &line);
  return 0;
}
