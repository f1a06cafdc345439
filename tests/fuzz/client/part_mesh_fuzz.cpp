// Part mesh files (".msh" of skinned models' body parts). A part that loads holds a
// triangle and a stride wide enough for the skinned vertex of its influence count.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/render/mesh/PartMeshFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PartMeshData part;
  std::string error;
  if (ParsePartMesh({data, size}, part, error) &&
      (part.indexCount < 3 || part.stride < PartVertexBytes(part.influenceCount)))
    std::abort();
  return 0;
}
