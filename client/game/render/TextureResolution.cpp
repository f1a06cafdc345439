#include "game/render/TextureResolution.h"

float ResolutionFactor(IDirect3DTexture9*) {
  return 1.0f;
}
