/*
 * Holds the two lookup hooks, null until something connects them.
 */
#include "game/render/mesh/MeshTextureLookup.h"

TextureNameLookup g_EffectTextureLookup = nullptr;
TextureNameLookup g_ModelTextureLookup = nullptr;
