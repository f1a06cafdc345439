/*
 * Answers the mesh code's texture questions through one replaceable pointer. The free functions
 * ask whatever g_MeshTextureLists points at and fall back to -1, null or 'A' when it is null. The
 * default object keeps no state and reads g_TextureManager on each call, so the manager may be set
 * after start-up.
 */
#include "game/render/mesh/ListedTexture.h"

namespace {

// The texture manager's effect and model lists; with no texture manager nothing is listed.
class ManagerLists final : public MeshTextureLists {
public:
  int FindEffect(const std::string& name) override { return Find(&TextureManager::FindEffectTextureIndex, name); }
  int FindModel(const std::string& name) override { return Find(&TextureManager::FindModelTextureIndex, name); }
  IDirect3DTexture9* Use(bool effectList, int index, uint32_t timeToLive) override {
    if (g_TextureManager == nullptr) return nullptr;
    return g_TextureManager->UseTexture(effectList ? TextureList::Effect : TextureList::Model, index, timeToLive);
  }
  char ModelFormatFlag(int index) override {
    const TextureListEntry* entry = g_TextureManager != nullptr ? g_TextureManager->Entry(TextureList::Model, index) : nullptr;
    return entry != nullptr ? entry->formatFlag : 'A';
  }

private:
  // The lookup writes each candidate's extension over the name's last three characters, so
  // it works on a copy.
  static int Find(int (TextureManager::*lookup)(char*), const std::string& name) {
    if (g_TextureManager == nullptr) return -1;
    std::string copy = name;
    return (g_TextureManager->*lookup)(copy.data());
  }
};

}  // namespace

MeshTextureLists& TextureManagerLists() {
  // Built on the first call, so it is ready for the initializer of g_MeshTextureLists below and
  // for static initializers in other files.
  static ManagerLists lists;
  return lists;
}

MeshTextureLists* g_MeshTextureLists = &TextureManagerLists();

int FindListedEffectTexture(const std::string& name) {
  return g_MeshTextureLists != nullptr ? g_MeshTextureLists->FindEffect(name) : -1;
}
int FindListedModelTexture(const std::string& name) {
  return g_MeshTextureLists != nullptr ? g_MeshTextureLists->FindModel(name) : -1;
}
IDirect3DTexture9* UseListedTexture(bool effectList, int index, uint32_t timeToLive) {
  return g_MeshTextureLists != nullptr ? g_MeshTextureLists->Use(effectList, index, timeToLive) : nullptr;
}
char ModelTextureFormat(int index) {
  // Negative indices stop here and never reach the lists, whereas UseListedTexture passes them on.
  return g_MeshTextureLists != nullptr && index >= 0 ? g_MeshTextureLists->ModelFormatFlag(index) : 'A';
}
