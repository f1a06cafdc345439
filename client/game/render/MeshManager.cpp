#include "game/render/MeshManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/Clock.h"
#include "platform/Files.h"

MeshManager* g_MeshManager = nullptr;
int16_t g_AnimationIndex[6][60][56] = {};

namespace {

constexpr uint32_t kAgeingInterval = 1200;  // ms between two ageing passes
constexpr int kMaxSkinLines = 100;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Copies at most size - 1 characters and terminates.
template <size_t N>
void CopyName(char (&destination)[N], const char* source) {
  const size_t length = std::min(std::strlen(source), N - 1);
  std::memcpy(destination, source, length);
  destination[length] = '\0';
}

}  // namespace

MeshManager::MeshManager() = default;

MeshManager::~MeshManager() {
  ReleaseAll();
  if (g_MeshManager == this) g_MeshManager = nullptr;
}

int MeshManager::InitBoneAnimation() {
  skins.fill(SkinRecord{});
  const File list(platform::OpenFile("Mesh\\BoneAni4.txt", "rt"));
  if (!list) return 0;
  for (int line = 0; line < kMaxSkinLines; ++line) {
    int skinType = 0, motionCount = 0, partCount = 0;
    char prefix[256] = {};
    if (std::fscanf(list.get(), "%d %d %d %255s", &skinType, &motionCount, &partCount, prefix) != 4)
      break;  // the list ends at the first line without four fields
    // A negative skin type would index before the table: refused like one above 99.
    if (skinType < 0 || skinType >= kSkinTypeCount) return 0;
    if (motionCount < 1 || motionCount > kMaxMotions) return 0;
    SkinRecord& skin = skins[static_cast<size_t>(skinType)];
    CopyName(skin.prefix, prefix);
    skin.motionCount = static_cast<uint32_t>(motionCount);
    skin.partCount = static_cast<uint32_t>(partCount);
  }
  return 1;
}

bool MeshManager::ReadMeshList() {
  const File list(platform::OpenFile("Mesh\\MeshList.txt", "rt"));
  if (!list) return false;
  int index = 0;
  char name[256];
  while (std::fscanf(list.get(), "%d %255s", &index, name) == 2) {
    if (index < 0 || index >= kMeshSlotCount) continue;
    CopyName(meshes[static_cast<size_t>(index)].name, name);
  }
  return true;
}

KNMesh* MeshManager::GetMesh(uint32_t index, int textureList, uint32_t timeToLive) {
  if (index >= kMeshSlotCount) return nullptr;
  MeshSlot& slot = meshes[index];
  if (slot.mesh == nullptr) slot.mesh = new KNMesh;
  slot.mesh->textureList = textureList;
  slot.mesh->lastUse = platform::timeGetTime();
  slot.mesh->timeToLive = timeToLive;
  return slot.mesh;
}

void MeshManager::AgeMeshes(uint32_t now) {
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
}
