// Static mesh files (".msh" of scenery, items and effects), read and widened.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/render/mesh/StaticMeshFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  StaticMeshData mesh;
  std::string error;
  ParseStaticMesh({data, size}, mesh, error);
  return 0;
}
