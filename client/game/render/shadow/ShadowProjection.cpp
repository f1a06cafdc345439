/*
 * Turns the shadows option into map settings and fits an orthographic light view to a square
 * around the focus. FitShadowProjection builds two axes across the sun's direction, rounds the
 * focus to whole texels along them, and composes view and projection for row vectors.
 */
#include "game/render/shadow/ShadowProjection.h"

#include <cmath>

#include "game/windows/options/OptionGlobals.h"

namespace {

constexpr float kAnchorGrid = 64.0f;
constexpr float kLightBack = 200.0f;  // the light camera stands this far behind the eye point
constexpr float kNear = 1.0f, kFar = 400.0f;

float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

D3DXVECTOR3 Normalised(const D3DXVECTOR3& v) {
  const float length = std::sqrt(Dot(v, v));
  return length > 0.0f ? v * (1.0f / length) : v;
}

float SnapToTexel(float value, float texel) { return std::floor(value / texel + 0.5f) * texel; }

}  // namespace

ShadowQuality GetShadowQuality() {
  if (g_ShadowLevel <= 1) return {};
  if (g_ShadowLevel == 2) return {1024, 14.0f, 8, 0, 0};
  return {1024, 26.0f, 16, 1, 1};
}

ShadowProjection FitShadowProjection(int32_t size, float radius, const float focus[3],
                                     const float sunDirection[3]) {
  const D3DXVECTOR3 s(sunDirection[0], sunDirection[1], sunDirection[2]);
  const float length = std::sqrt(Dot(s, s));
  const D3DXVECTOR3 d = length < 1e-8f ? D3DXVECTOR3(0, -1, 0) : s * (1.0f / length);
  // With the sun nearly vertical, +y would be almost parallel to d and the cross product close to
  // zero, so +z serves as the hint.
  const D3DXVECTOR3 hint = std::fabs(d.y) > 0.999f ? D3DXVECTOR3(0, 0, 1) : D3DXVECTOR3(0, 1, 0);
  const D3DXVECTOR3 right = Normalised(Cross(hint, d));
  const D3DXVECTOR3 up = Cross(d, right);

  const D3DXVECTOR3 anchor(std::floor(focus[0] / kAnchorGrid + 0.5f) * kAnchorGrid, 0.0f,
                           std::floor(focus[2] / kAnchorGrid + 0.5f) * kAnchorGrid);
  const D3DXVECTOR3 q = D3DXVECTOR3(focus[0], focus[1], focus[2]) - anchor;
  const float texel = 2.0f * radius / static_cast<float>(size);
  // Radius 26 on 1024 texels gives 52 / 1024 = 0.051 units a texel, the step in which the eye
  // moves across the light. The part along d is not rounded; it shifts depth only.
  const D3DXVECTOR3 eye = anchor + right * SnapToTexel(Dot(q, right), texel) +
                          up * SnapToTexel(Dot(q, up), texel) + d * Dot(q, d);

  ShadowProjection p;
  D3DXMATRIX& v = p.LightView;
  v = D3DMATRIX::Identity();
  const D3DXVECTOR3 axes[3] = {right, up, d};
  for (int column = 0; column < 3; ++column) {
    v(0, column) = axes[column].x;
    v(1, column) = axes[column].y;
    v(2, column) = axes[column].z;
    v(3, column) = -Dot(axes[column], eye);
  }
  // Puts the eye point at depth (200 - 1) / 399 = 0.499, mid-range, leaving room for casters on
  // both sides of it.
  v(3, 2) += kLightBack;

  D3DXMATRIX& o = p.LightProj;
  o = D3DMATRIX::Identity();
  o._11 = o._22 = 1.0f / radius;
  o._33 = 1.0f / (kFar - kNear);
  o._43 = -kNear / (kFar - kNear);

  p.ViewProj = p.LightView * p.LightProj;
  p.EyePoint[0] = eye.x, p.EyePoint[1] = eye.y, p.EyePoint[2] = eye.z;
  p.LightRadius = radius;
  p.MapSize = size;
  return p;
}
