// Loading a part: the part mesh cache of the mesh manager holds every part file once.
#include <cstring>

#include "game/core/Log.h"
#include "game/render/MeshFiles.h"
#include "game/render/MeshManager.h"
#include "game/render/mesh/PartMeshFile.h"
#include "game/render/skin/CMesh.h"

namespace {

// The part points into the slot's arrays instead of copying them, so the slot must outlive it and
// its vectors must not be resized meanwhile. part.mesh has to be set before the call.
void TakeSlot(CMesh& part, const MeshSlot& slot) {
  part.boneOffsets = slot.boneMatrices.empty() ? nullptr : slot.boneMatrices.data();
  part.boneIdList = slot.boneIds.empty() ? nullptr : slot.boneIds.data();
  part.boneId = static_cast<int32_t>(slot.partWord1);
  part.influenceCount = slot.partWord4;
  part.boneCount = slot.boneCount;
  // For part meshes faceCount is used as an index count: 300 gives 100 triangles.
  part.triangleCount = part.mesh->subsets[0].faceCount / 3;
  part.loaded = 1;
}

// Fills a fresh slot from the file; false (logged) when it cannot be read or is damaged.
bool LoadIntoSlot(MeshSlot& slot, const std::string& path) {
  std::vector<uint8_t> file;
  if (!ReadGameFile(path, file)) {
    LogPrintf("LoadMesh FAIL: %s\r\n", path.c_str());
    return false;
  }
  PartMeshData data;
  std::string error;
  if (!ParsePartMesh(file, data, error)) {
    LogPrintf("LoadMesh FAIL: %s (%s)\r\n", path.c_str(), error.c_str());
    return false;
  }
  if (!slot.mesh->AttachPart(data)) {
    LogPrintf("LoadMesh FAIL: %s (no buffers)\r\n", path.c_str());
    return false;
  }
  slot.partWord1 = static_cast<uint32_t>(data.boneId);
  slot.partWord4 = data.influenceCount;
  // Counted before the ids are moved out and before the list is padded to its fixed size, so it
  // covers only the file's own bones.
  slot.boneCount = static_cast<uint32_t>(data.boneIds.size());
  slot.boneMatrices = std::move(data.boneOffsets);
  slot.boneIds = std::move(data.boneIds);
  slot.boneIds.resize(kPartBoneIdSlots);
  return true;
}

}  // namespace

int CMesh::LoadMesh(const std::string& path) {
  MeshManager* manager = g_MeshManager;
  if (manager == nullptr) return 0;
  for (int i = 0; i < kPartSlotCount; ++i) {
    MeshSlot& slot = manager->parts[static_cast<size_t>(i)];
    if (slot.mesh == nullptr || path != slot.name) continue;
    cacheSlot = i;
    mesh = slot.mesh;
    // A remembered failure ends here without reading the file again.
    if (mesh->loadFailed == 1) return 0;
    TakeSlot(*this, slot);
    return 1;
  }
  // A longer path would be cut in the slot and could meet another part's name.
  if (path.size() >= sizeof MeshSlot{}.name) {
    LogPrintf("LoadMesh FAIL: %s (name too long)\r\n", path.c_str());
    return 0;
  }
  cacheSlot = -1;
  for (int i = 0; i < kPartSlotCount; ++i) {
    MeshSlot& slot = manager->parts[static_cast<size_t>(i)];
    if (slot.mesh != nullptr) continue;
    cacheSlot = i;
    // The slot is claimed and named before loading. If loading fails it stays taken, which is how
    // the next request for the same path finds loadFailed.
    slot.mesh = mesh = new KNMesh;
    CopyName(slot.name, path.c_str());
    if (!LoadIntoSlot(slot, path)) {
      mesh->loadFailed = 1;
      return 0;
    }
    TakeSlot(*this, slot);
    return 1;
  }
  // Every slot is taken by another file, and cacheSlot stays -1.
  return 0;
}

// A part with no bones passes.
bool CMesh::AllBonesBound() const {
  for (uint32_t k = 0; k < boneCount; ++k)
    if (boneMatrixRefs[k] == nullptr) return false;
  return true;
}
