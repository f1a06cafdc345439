// Part mesh files (".msh" of skinned models' body parts).
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/render/mesh/PartMeshFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PartMeshData part;
  std::string error;
  ParsePartMesh({data, size}, part, error);
  return 0;
}
