/*
 * Ages, colours, spins and draws a quad lying flat on the ground. An update takes the age and the
 * followed node's place, derives a progress value, and uses it for colour and growth before
 * building the world matrix. Drawing reuses the matrix and vertex colours the last update left.
 * The base colour stays in channels, so every update scales from it afresh and does not darken its
 * own earlier result.
 */
#include "game/effects/billboards/KNEffectBillBoard2.h"

#include <cmath>
#include <cstdlib>

#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/render/RenderDevice.h"
#include "game/world/WorldCoordinates.h"
#include "game/windows/options/OptionGlobals.h"
#include "platform/d3dx/D3DXMath.h"

KNEffectBillBoard2::KNEffectBillBoard2(int32_t texture_, int32_t lifeMs, float sizeX, float sizeY, float sizeZ,
                                       float growthPerMs, int32_t spinPeriodMs)
    : size{sizeX, sizeY, sizeZ}, growth(growthPerMs), life(lifeMs), spinPeriod(spinPeriodMs), texture(texture_) {
  vertices[0] = {-0.5f, 0, -0.5f, 0xFFFFFFFF, 0.02f, 0.02f};
  vertices[1] = {0.5f, 0, -0.5f, 0xFFFFFFFF, 0.98f, 0.02f};
  vertices[2] = {0.5f, 0, 0.5f, 0xFFFFFFFF, 0.98f, 0.98f};
  vertices[3] = {-0.5f, 0, 0.5f, 0xFFFFFFFF, 0.02f, 0.98f};
}

void KNEffectBillBoard2::SetColor(uint32_t argb) {
  for (EffectVertex& v : vertices) v.colour = argb;
  SplitArgb(argb, channels);
}

int KNEffectBillBoard2::FrameMove(uint32_t) {
  const uint32_t now = EffectClock();
  const uint32_t age = StartAndAge(now, start, life);
  if (life != 0 && static_cast<int64_t>(age) > life) MarkRemoved(this);  // this frame still finishes
  float fx = 0, fh = 0, fz = 0;
  // A ring lies on the ground under its object: a rider's seat is no place for it.
  if (Target != nullptr && NodePosition(Target, &fx, &fh, &fz)) x = fx, height = fh + heightOffset, z = fz;
  // Endless additive quads loop every 1000 ms, shifted by place and instance: x 10, z 20, now 5000
  // and a phase of 1 give 5330 % 1000, so 0.33.
  if (life != 0)
    progress = static_cast<float>(age) / static_cast<float>(life);
  else if (additiveBlend == 1)
    // Taken round the unsigned circle: any place gives a phase.
    progress = static_cast<float>((static_cast<uint32_t>(TruncCoordinate(x)) + static_cast<uint32_t>(TruncCoordinate(z)) +
                                   now + InstancePhase(this, 10) * 300) % 1000) / 1000;
  else
    progress = 0.3f;
  // The absolute sine peaks twice per 5000 ms, at 1250 and 3750; instances are shifted in steps of
  // 200 ms.
  const float q = static_cast<float>((InstancePhase(this, 100) * 200 + now) % 5000);
  const float wave = std::fabs(std::sin(2 * kEffectPi * q / 5000));
  // A negative f means that the curve leaves the vertex colours as they are.
  float f = -1;
  switch (colourCurve) {
    case 1: f = std::fabs(std::sin(kEffectPi * progress)); break;
    case 2: f = wave * 0.2f + 0.8f; break;
    case 3:
    case 4: f = wave * 0.8f + 0.2f; break;
    default: break;
  }
  if (f >= 0)
    for (EffectVertex& v : vertices) v.colour = ScaleArgb(channels, f);
  // The remainder uses the absolute period but the division the signed one: a period of -2000 at
  // now 500 gives a quarter turn backwards.
  if (spinPeriod != 0)
    spinAngle = static_cast<float>(now % static_cast<uint32_t>(std::abs(spinPeriod))) / static_cast<float>(spinPeriod) *
                2 * kEffectPi;
  if (IsVisible() == 1) {
    float s[3] = {size[0], size[1], size[2]};
    // An endless additive quad grows by up to 500 times growth within each loop and then snaps
    // back; other endless quads keep their size.
    const float grown = life != 0 ? static_cast<float>(age) * growth
                        : additiveBlend == 1 ? progress * 500 * growth
                                             : 0;
    for (float& v : s) v += grown;
    D3DXMATRIX rotation, scaling, translation;
    D3DXMatrixRotationY(&rotation, spinAngle + kEffectPi / 4);
    D3DXMatrixScaling(&scaling, s[0], s[1], s[2]);
    D3DXMatrixTranslation(&translation, x, height, z);
    // Rotation is applied before scaling, so unequal sizes stretch along the world axes, not along
    // the turning quad's edges.
    world = rotation * scaling * translation;
  }
  return 1;
}

int KNEffectBillBoard2::Render() {
  if (g_HideEffects != 0 && colourCurve != 4) return 1;
  // Skips the first twentieth of a finite life, such as the first 100 ms of 2000.
  if (life != 0 && progress < 0.05f && drawWhenFaint == 0) return 1;
  if (IsVisible() != 1) return 1;
  if (IsEffectTextureEmpty(texture)) return 0;
  RenderDevice* device = g_RenderDevice;
  if (device == nullptr || device->device == nullptr) return 0;
  device->device->SetTransform(D3DTS_WORLD, &world);
  // Culled clockwise: seen from above only.
  BeginEffectQuads(*device, additiveBlend != 0, D3DCULL_CW, kEffectFvf, UseEffectTexture(texture, kBillboardTextureLife));
  if (!DrawQuadFan(*device, vertices, sizeof(EffectVertex))) return 0;
  RestoreSceneStates(*device);
  if (additiveBlend != 0) device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  return 1;
}
