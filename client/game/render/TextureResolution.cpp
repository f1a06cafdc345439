/*
 * Asks the texture manager; without one the factor is 1.
 */
#include "game/render/TextureResolution.h"

#include "game/render/texture/TextureManager.h"

float ResolutionFactor(IDirect3DTexture9* texture) {
  return g_TextureManager != nullptr && g_TextureManager->IsDoubleResolution(texture) ? 2.0f : 1.0f;
}
