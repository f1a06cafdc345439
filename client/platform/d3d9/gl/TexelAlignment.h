#pragma once
// Screen pictures are drawn texel for pixel: a sprite or text quad of pre-transformed
// vertices placed half a pixel up and left of whole coordinates, its texture unscaled. Each
// pixel centre then falls on a texel centre, where bilinear filtering gives that one texel
// its whole weight. Point sampling reads the same texel, so the pixels stay the same while
// the software rasteriser skips three of four texel reads and the blend between them.
#include <cstdint>

#include "platform/d3d9/DeviceBackend.h"
#include "platform/d3d9/DeviceState.h"

namespace d3d9::gl {

// Whether every vertex of a draw from client memory of pre-transformed vertices maps the
// screen onto stage 0's texture (width x height texels at level 0) one to one with pixel
// centres on texel centres, under one offset and one rhw, and stage 0's sampler reads only
// level 0 there. Every triangle of such a draw interpolates that same affine map.
bool MapsTexelsToPixels(const DeviceState& state, const DrawCall& draw, uint32_t width, uint32_t height);

}  // namespace d3d9::gl
