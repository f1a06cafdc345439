// "Mesh\MeshList.txt": the names of the static mesh slots, then a few slots used and aged.
#include <cstddef>
#include <cstdint>

#include "GameFolder.h"
#include "game/render/MeshManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteGameFile("Mesh\\MeshList.txt", data, size);
  MeshManager meshes;
  meshes.ReadMeshList();
  for (uint32_t index : {0u, 1u, 2u, 3047u, 3048u}) meshes.GetMesh(index, 0, 1000);
  meshes.ReleaseAll();
  return 0;
}
