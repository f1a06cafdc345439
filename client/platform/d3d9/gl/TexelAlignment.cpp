#include "platform/d3d9/gl/TexelAlignment.h"

#include <cmath>
#include <cstring>

namespace d3d9::gl {

namespace {

// How far from a texel centre a pixel centre may land, in texels: coordinates the game
// builds from whole pixels and texels are exact in floats, so this only absorbs rounding.
constexpr float kTolerance = 1.0f / 1024;

bool Near(float a, float b) { return std::fabs(a - b) <= kTolerance; }

// Whether `offset` puts whole screen coordinates (pixel centres) on texel centres.
bool OnTexelCentre(float offset) {
  const float centred = offset - 0.5f;
  return Near(centred, std::round(centred));
}

float FloatAt(const uint8_t* vertex, uint32_t offset) {
  float value;
  std::memcpy(&value, vertex + offset, sizeof value);
  return value;
}

// Stage 0's sampler reads level 0 at scale one: no bias and no clamp to a smaller level.
bool SamplesLevelZero(const DeviceState& state) {
  const auto& s = state.samplerStates[0];
  return s[D3DSAMP_MAXMIPLEVEL] == 0 && s[D3DSAMP_MIPMAPLODBIAS] == 0;
}

}  // namespace

bool MapsTexelsToPixels(const DeviceState& state, const DrawCall& draw, uint32_t width, uint32_t height) {
  if (!draw.userVertices || draw.vertexCount == 0 || width == 0 || height == 0 || !draw.layout) return false;
  if (state.vertexShader || state.pixelShader || !SamplesLevelZero(state)) return false;
  const VertexElement* position = draw.layout->Find(D3DDECLUSAGE_POSITIONT);
  const uint32_t set = state.stageStates[0][D3DTSS_TEXCOORDINDEX] & 7;
  const VertexElement* coordinates = draw.layout->Find(D3DDECLUSAGE_TEXCOORD, static_cast<uint8_t>(set));
  if (!position || !coordinates || position->stream != 0 || coordinates->stream != 0 ||
      position->type != D3DDECLTYPE_FLOAT4 || coordinates->type != D3DDECLTYPE_FLOAT2)
    return false;
  const auto w = static_cast<float>(width), h = static_cast<float>(height);
  float offsetX = 0, offsetY = 0, rhw = 0;
  for (uint32_t i = 0; i < draw.vertexCount; ++i) {
    const uint8_t* vertex = draw.userVertices + size_t{i} * draw.userStride;
    const float dx = FloatAt(vertex, coordinates->offset) * w - FloatAt(vertex, position->offset);
    const float dy = FloatAt(vertex, coordinates->offset + 4) * h - FloatAt(vertex, position->offset + 4);
    const float r = FloatAt(vertex, position->offset + 12);
    if (i == 0) {
      offsetX = dx, offsetY = dy, rhw = r;
      if (!OnTexelCentre(offsetX) || !OnTexelCentre(offsetY)) return false;
    } else if (!Near(dx, offsetX) || !Near(dy, offsetY) || r != rhw) {
      return false;
    }
  }
  return true;
}

}  // namespace d3d9::gl
