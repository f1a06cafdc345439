// The readable sources of the mesh tools: Wavefront OBJ, skeleton and part texts.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ObjMesh.h"
#include "SkinSource.h"

// The first byte picks the parser and the rest is its text; a mesh or part goes on to its writer
// only once parsed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The explicit length keeps zero bytes inside the text; a one-byte input gives an empty text.
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string error;
  switch (data[0] % 3) {
    case 0: {
      meshfiles::StaticMesh mesh;
      if (meshfiles::StaticMeshFromObj(text, mesh, error)) meshfiles::WriteStaticMesh(mesh);
      break;
    }
    case 1: {
      meshfiles::Skeleton skeleton;
      meshfiles::SkeletonFromText(text, skeleton, error);
      break;
    }
    // Remainder 2 lands here: a first byte of 5 gives 5 % 3 = 2.
    default: {
      meshfiles::PartMesh part;
      if (meshfiles::PartFromText(text, part, error)) meshfiles::WritePartMesh(part);
      break;
    }
  }
  return 0;
}
