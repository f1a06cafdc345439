#include "game/render/mesh/ListedTexture.h"

MeshTextureLists* g_MeshTextureLists = nullptr;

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
  return g_MeshTextureLists != nullptr && index >= 0 ? g_MeshTextureLists->ModelFormatFlag(index) : 'A';
}
