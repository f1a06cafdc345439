/*
 * Runs a screen-space quad through its life. FrameMove turns the age into a progress value,
 * recolours the four vertices by the chosen curve and rebuilds their corners around a drifting
 * centre; Render then draws those vertices as a fan. The two share progress, frame and the
 * vertices, so Render shows what the last FrameMove left.
 */
#include "game/effects/billboards/KNEffectBillBoard4.h"

#include <algorithm>
#include <cmath>

#include "game/render/RenderDevice.h"
#include "game/ui/layout/UIScale.h"
#include "game/windows/options/OptionGlobals.h"

KNEffectBillBoard4::KNEffectBillBoard4(int32_t texture_, int32_t lifeMs, float width_, float height_, float growth,
                                       int32_t, int32_t)
    : width(width_ * g_UIScaleX),
      height(height_ * g_UIScaleY),
      life(lifeMs),
      growthX(growth),
      growthY(growth),
      texture(texture_) {
  const float u[4] = {0.01f, 0.99f, 0.99f, 0.01f}, v[4] = {0.01f, 0.01f, 0.99f, 0.99f};
  for (int i = 0; i < 4; ++i) vertices[i] = {0, 0, 0.01f, 1.0f, 0xFFFFFFFF, u[i], v[i]};
}

void KNEffectBillBoard4::SetColor(uint32_t argb) {
  for (ScreenEffectVertex& v : vertices) v.colour = argb;
  SplitArgb(argb, channels);
}

int KNEffectBillBoard4::FrameMove(uint32_t) {
  const uint32_t now = EffectClock();
  const uint32_t age = StartAndAge(now, start, life);
  if (life != 0 && static_cast<int64_t>(age) >= life) {
    EndEffect(this);
    return 1;
  }
  frame = AnimationFrame(age, frameCount, frameDuration);
  // The floor of 0.01 keeps the quad from having no area on its first update. A life of 0 leaves
  // progress as it stands.
  if (life != 0) progress = std::clamp(static_cast<float>(age) / static_cast<float>(life), 0.01f, 1.0f);
  const float t = progress;
  // A negative factor means no curve applies, so the colours given to SetColor stay on the
  // vertices.
  float f = -1;
  bool alphaOnly = false;
  switch (colourCurve) {
    case 1: f = std::sin(kEffectPi * t); break;
    case 2: {
      const float p = static_cast<float>((now + InstancePhase(this, 100) * 200) % 3000);
      f = std::fabs(std::sin(2 * kEffectPi * p / 3000)) * 0.2f + 0.8f;
      break;
    }
    case 3: f = std::sin(kEffectPi * t), alphaOnly = true; break;
    default: break;
  }
  if (f >= 0)
    for (ScreenEffectVertex& v : vertices) v.colour = ScaleArgb(channels, f, alphaOnly);
  // These are half extents: at progress 0.25, a width of 100 with growth 1 reaches 25 pixels to
  // either side, and at the end of the life 100.
  const float hw = t * width * growthX, hh = t * height * growthY;
  const float cx = centreX + t * driftX, cy = centreY + t * driftY;
  const float xs[4] = {cx - hw, cx + hw, cx + hw, cx - hw}, ys[4] = {cy - hh, cy - hh, cy + hh, cy + hh};
  for (int i = 0; i < 4; ++i) vertices[i].x = xs[i], vertices[i].y = ys[i];
  return 1;
}

int KNEffectBillBoard4::Render() {
  if (g_HideEffects != 0 || (life != 0 && progress < 0.05f)) return 1;
  if (IsEffectTextureEmpty(texture)) return 0;
  if (visible != 1) return 1;
  RenderDevice* device = g_RenderDevice;
  if (device == nullptr || device->device == nullptr) return 0;
  BeginEffectQuads(*device, additiveBlend != 0, D3DCULL_NONE, kScreenEffectFvf,
                   UseEffectTexture(texture + frame, kBillboardTextureLife));
  if (!DrawQuadFan(*device, vertices, sizeof(ScreenEffectVertex))) return 0;
  RestoreQuadStates(*device, additiveBlend != 0);
  return 1;
}
