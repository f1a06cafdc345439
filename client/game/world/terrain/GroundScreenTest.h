#pragma once
// Whether a world point lands in front of the camera and near the render device's viewport:
// within `margin` UI pixels of it on every side (scaled by the UI scales).
#include "platform/d3dx/D3DXMath.h"

class RenderDevice;

bool NearViewport(const RenderDevice& device, const D3DXVECTOR3& world, float margin);
