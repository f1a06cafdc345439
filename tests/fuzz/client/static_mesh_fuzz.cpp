// Static mesh files (".msh" of scenery, items and effects), read and widened. A mesh that
// loads never has a vertex format larger than its stride (the device would read past it).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/render/mesh/StaticMeshFile.h"
#include "platform/d3d9/VertexLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  StaticMeshData mesh;
  std::string error;
  if (ParseStaticMesh({data, size}, mesh, error) && d3d9::LayoutFromFvf(mesh.format).fvfStride > mesh.stride)
    std::abort();
  return 0;
}
