/*
 * Loads meshes on first use from a table of names and frees those left unused for longer than
 * their time to live. ReadMeshList has to fill the names before GetMesh can load by index, and
 * AgeMeshes supplies the time stamp that GetMesh records. A returned mesh stays the manager's own
 * and may be gone after a later ageing pass.
 */
#include "game/render/MeshManager.h"

#include <cstdio>

#include "game/render/MeshFiles.h"
#include "platform/Clock.h"
#include "platform/Files.h"

MeshManager* g_MeshManager = nullptr;
int16_t g_AnimationIndex[6][60][56] = {};

namespace {

constexpr uint32_t kAgeingInterval = 1200;  // ms between two ageing passes

}  // namespace

MeshManager::MeshManager() = default;

MeshManager::~MeshManager() {
  ReleaseAll();
  if (g_MeshManager == this) g_MeshManager = nullptr;
}

bool MeshManager::ReadMeshList() {
  const MeshFile list(platform::OpenFile("Mesh\\MeshList.txt", "rt"));
  if (!list) return false;
  int index = 0;
  char name[256];
  // Reading ends at the first line that is not a number and a name.
  while (std::fscanf(list.get(), "%d %255s", &index, name) == 2) {
    if (index < 0 || index >= kMeshSlotCount) continue;
    CopyName(meshes[static_cast<size_t>(index)].name, name);
  }
  return true;
}

KNMesh* MeshManager::GetMesh(uint32_t index, int textureList, uint32_t timeToLive) {
  if (index >= kMeshSlotCount) return nullptr;
  MeshSlot& slot = meshes[index];
  if (slot.mesh == nullptr) {
    platform::Sleep(0);  // yields once, as the loader always has
    slot.mesh = new KNMesh;
    slot.mesh->textureList = textureList == 1 ? 1 : 0;
    slot.mesh->Load(slot.name);  // a mesh that fails stays, drawing nothing, until aged out
  }
  slot.mesh->textureList = textureList;
  // Shares the ageing pass's clock: a stamp later than now would wrap the unsigned age and free a
  // mesh just used.
  slot.mesh->lastUse = useStamp != 0 ? useStamp : platform::timeGetTime();
  slot.mesh->timeToLive = timeToLive;
  return slot.mesh;
}

void MeshManager::AgeMeshes(uint32_t now) {
  useStamp = now;
  if (lastMeshAgeing + kAgeingInterval > now) return;
  lastMeshAgeing = now;
  for (MeshSlot& slot : meshes) {
    if (slot.mesh != nullptr && now - slot.mesh->lastUse > slot.mesh->timeToLive) {
      delete slot.mesh;
      slot.mesh = nullptr;
    }
  }
}

void MeshManager::ReleaseAll() {
  for (MeshSlot& slot : meshes) {
    delete slot.mesh;
    slot.mesh = nullptr;
  }
  for (MeshSlot& slot : parts) {
    delete slot.mesh;
    slot = MeshSlot{};
  }
}
