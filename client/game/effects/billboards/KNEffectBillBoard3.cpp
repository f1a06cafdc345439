/*
 * Stretches a textured strip between two world points as two crossed quads, one widened in height
 * and the other along x. The corners hold world coordinates and double as the stored endpoints,
 * which later updates read back. Over its life the strip can fade and have its second end drawn
 * towards the first.
 */
#include "game/effects/billboards/KNEffectBillBoard3.h"

#include <cmath>

#include "game/render/RenderDevice.h"
#include "game/windows/options/OptionGlobals.h"

KNEffectBillBoard3::KNEffectBillBoard3(float x1, float y1, float z1, float x2, float y2, float z2, int32_t texture_,
                                       uint32_t argb, uint32_t lifeMs, float, float halfWidth_)
    : start(EffectClock()), life(lifeMs), halfWidth(halfWidth_), texture(texture_) {
  // Reads halfWidth, which the initialiser list has already set.
  SetEndpoints(x1, y1, z1, x2, y2, z2);
  SetColor(argb);
}

void KNEffectBillBoard3::SetColor(uint32_t argb) {
  for (EffectVertex& v : quadA) v.colour = argb;
  for (EffectVertex& v : quadB) v.colour = argb;
  SplitArgb(argb, channels);
}

// Keeps each corner's colour, so moving the ends does not undo a fade. With a halfWidth of 0.5, an
// endpoint at height 3 gives quadA corners at 2.5 and 3.5.
void KNEffectBillBoard3::SetEndpoints(float x1, float y1, float z1, float x2, float y2, float z2) {
  const float w = halfWidth;
  const float u[4] = {0.02f, 0.98f, 0.98f, 0.02f}, v[4] = {0.98f, 0.98f, 0.02f, 0.02f};
  // Corners: first point below (or west), second below, second above, first above.
  const float px[4] = {x1, x2, x2, x1}, py[4] = {y1, y2, y2, y1}, pz[4] = {z1, z2, z2, z1};
  const float side[4] = {-w, -w, w, w};
  for (int i = 0; i < 4; ++i) {
    quadA[i] = {px[i], py[i] + side[i], pz[i], quadA[i].colour, u[i], v[i]};
    quadB[i] = {px[i] + side[i], py[i], pz[i], quadB[i].colour, u[i], v[i]};
  }
}

int KNEffectBillBoard3::FrameMove(uint32_t) {
  const uint32_t now = EffectClock();
  x = quadA[0].x, height = quadA[0].y, z = quadA[0].z;
  // Called for its side effect: it stores visible, which Render tests.
  IsVisible();
  float t = 0;
  if (life != 0) {
    if (now - start > life) {  // a clock behind the start also ends it
      EndEffect(this);
      return 1;
    }
    t = static_cast<float>(now - start) / static_cast<float>(life);
  } else {
    t = static_cast<float>(now % 1000) / 1000;
  }
  // A half sine: nothing at t 0, full colour at 0.5. An endless strip repeats this every 1000 ms.
  if (fade == 1 && t < 1) {
    const uint32_t colour = ScaleArgb(channels, std::sin(kEffectPi * t));
    for (EffectVertex& v : quadA) v.colour = colour;
    for (EffectVertex& v : quadB) v.colour = colour;
  }
  // Each step starts from the tail already moved, so steps compound: an l of 0.1 and then 0.2
  // leaves 0.9 * 0.8 = 0.72 of the length. A span of zero or less closes the strip at once.
  if (shrinkStart != 0) {
    const float span = static_cast<float>(static_cast<int64_t>(start) + life - shrinkStart);
    const float l = span > 0 ? static_cast<float>(now - shrinkStart) / span : 1;
    const float w = halfWidth;
    // The stored corners lie halfWidth below the endpoints; without adding w back, the strip would
    // sink by that much at every update.
    const float p1[3] = {x, height + w, z};
    const float p2[3] = {quadA[1].x, quadA[1].y + w, quadA[1].z};  // where the last update left the tail
    SetEndpoints(p1[0], p1[1], p1[2], (1 - l) * p2[0] + l * p1[0], (1 - l) * p2[1] + l * p1[1],
                 (1 - l) * p2[2] + l * p1[2]);
  }
  return 1;
}

int KNEffectBillBoard3::Render() {
  if (g_HideEffects != 0) return 1;
  if (visible == 0 || IsEffectTextureEmpty(texture)) return 0;
  RenderDevice* device = g_RenderDevice;
  if (device == nullptr || device->device == nullptr) return 0;
  // The corners are already in world coordinates, so the world transform must change nothing.
  const D3DMATRIX identity = D3DMATRIX::Identity();
  device->device->SetTransform(D3DTS_WORLD, &identity);
  BeginEffectQuads(*device, additiveBlend != 0, D3DCULL_NONE, kEffectFvf,
                   UseEffectTexture(texture, kBillboardTextureLife));
  if (!DrawQuadFan(*device, quadA, sizeof(EffectVertex)) || !DrawQuadFan(*device, quadB, sizeof(EffectVertex))) return 0;
  RestoreQuadStates(*device, additiveBlend != 0);
  return 1;
}
