// The terrain's texture calls. The texture manager (environment list, UI list lookup,
// minimap composite) is not part of the client yet: until it is, tiles draw untextured in
// their vertex colours and the minimap is not composed.
#include "game/world/GroundTextures.h"

#include "game/render/RenderDevice.h"
#include "game/world/KNGround.h"

void BindEnvTexture(RenderDevice& device, uint32_t stage, int) { device.SetTexture(stage, nullptr); }

void KNGround::BuildMinimap() {}
