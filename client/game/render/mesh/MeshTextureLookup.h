#pragma once
// Where the mesh loaders meet the texture lists: the effect and model list index of a
// texture file name (-1 when the list does not hold it). The texture manager answers once
// it is connected; until then every name is unlisted, so meshes whose textures cannot be
// found fail to load as the loaders specify. Tests put their own lists here.
#include <string>

using TextureNameLookup = int (*)(const std::string& name);

extern TextureNameLookup g_EffectTextureLookup;
extern TextureNameLookup g_ModelTextureLookup;

inline int LookUpEffectTexture(const std::string& name) {
  return g_EffectTextureLookup != nullptr ? g_EffectTextureLookup(name) : -1;
}
inline int LookUpModelTexture(const std::string& name) {
  return g_ModelTextureLookup != nullptr ? g_ModelTextureLookup(name) : -1;
}
