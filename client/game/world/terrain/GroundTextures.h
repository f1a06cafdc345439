#pragma once
// The terrain's calls into the texture manager, kept in this one place.
#include <cstdint>

class RenderDevice;
class KNGround;

// Binds environment texture `entry` to a stage (stamping its use), or no texture.
void BindEnvTexture(RenderDevice& device, uint32_t stage, int entry);
// Frames the minimap view (the first entry of UI texture set 11) around the world point
// (x, z) of `ground`, at the minimap zoom.
void FrameMinimapView(const KNGround& ground, float x, float z);
