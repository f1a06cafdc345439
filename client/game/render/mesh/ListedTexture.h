#pragma once
// Where meshes meet the texture lists: the index of a texture file name in the effect or
// the model list (compared without extension), the use of a listed texture (loaded when
// needed and stamped with its time-to-live) and a model texture's format letter. This is
// the one place the mesh code reaches the texture lists. By default they are the texture
// manager's; a test may put lists of its own in their place.
#include <cstdint>
#include <string>

#include "game/render/texture/TextureManager.h"

class IDirect3DTexture9;

class MeshTextureLists {
public:
  virtual ~MeshTextureLists() = default;
  virtual int FindEffect(const std::string& name) = 0;
  virtual int FindModel(const std::string& name) = 0;
  virtual IDirect3DTexture9* Use(bool effectList, int index, uint32_t timeToLive) = 0;
  virtual char ModelFormatFlag(int index) = 0;
};

// The lists the meshes use; the texture manager's (g_TextureManager) unless replaced.
extern MeshTextureLists* g_MeshTextureLists;
MeshTextureLists& TextureManagerLists();

int FindListedEffectTexture(const std::string& name);
int FindListedModelTexture(const std::string& name);
// Null for an index outside the list or a texture that cannot be loaded.
IDirect3DTexture9* UseListedTexture(bool effectList, int index, uint32_t timeToLive);
// 'A' for an index that names no model texture.
char ModelTextureFormat(int index);
