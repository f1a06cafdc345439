// Cannons: the muzzle by model, the recoil after a shot and the shot's flash, scorch,
// sound and smoke.
#include "game/world/objects/KNCannon.h"

#include <cmath>

#include "game/core/TimerManager.h"
#include "game/core/app/NewApp.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/decals/KNShade.h"
#include "game/render/RenderDevice.h"
#include "game/windows/options/OptionGlobals.h"
#include "platform/Random.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr uint32_t kRecoilMs = 500;
constexpr uint32_t kSmokeColour = 0xFFFFEE55;

// Returns null when no effect could be created, so callers test the result before styling it.
KNEffectBillBoard* ShotBillboard(int32_t texture, int32_t life, float size, float growth, const float at[3]) {
  auto* b = CreateEffect<KNEffectBillBoard>(texture, life, size, size, size, growth, 1, 80);
  if (b == nullptr) return nullptr;
  b->x = at[0], b->height = at[1], b->z = at[2];
  return b;
}

// Smoke drifts out and up from where it is made.
void Drift(KNEffectBillBoard& b) {
  // The motion base is copied from the current position, so the billboard has to be placed before
  // this call.
  b.motionMode = 11;
  b.motionRadius = 1.1f;
  b.motionHeight = 0.01f;
  b.motionBase[0] = b.x, b.motionBase[1] = b.height, b.motionBase[2] = b.z;
}

// The player's effect volume; without an application the sound manager alone decides.
bool EffectSoundsOn() { return g_App == nullptr || g_App->SoundVolume > 0; }

}  // namespace

// Types other than 405 and 1607 keep the muzzle values they already had. The base position is
// stored apart from x and z because FrameMove shifts those during recoil and needs a fixed point
// to measure from.
void KNCannon::SetPosition(float px, float pheight, float pz) {
  if (type == 405) muzzleHeight = 1.9f, muzzleDistance = 1.0f;
  if (type == 1607) muzzleHeight = 1.0f, muzzleDistance = 1.2f;
  KNObject::SetPosition(px, pheight, pz);
  baseX = px, baseZ = pz;
}

// With yaw 0 the sine is -1 and the cosine 0, so the muzzle lies towards +z; with yaw pi/2 it lies
// towards +x.
void KNCannon::SetAngle(float a, float yaw, float c) {
  KNObject::SetAngle(a, yaw, c);
  aimSin = std::sin(yaw - kPi / 2);
  aimCos = std::cos(yaw - kPi / 2);
}

int KNCannon::FrameMove(uint32_t time) {
  if (KNItem::FrameMove(time) == 0) return 0;
  IsInViewRange();
  const uint32_t t = g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0;
  // Unsigned subtraction keeps the elapsed time right even when the millisecond clock wraps.
  const uint32_t e = t - lastShotTime;
  if (e < kRecoilMs) {
    // Half a sine wave: 0 at the shot, 0.3 units back after 250 ms, and towards 0 again at 500 ms.
    const float s = 0.3f * std::sin(static_cast<float>(e) / kRecoilMs * kPi);
    x = baseX - s * aimCos;
    z = baseZ + s * aimSin;
  }
  // Cannons on odd rows of three fire at most every 500 ms; the others at every request.
  const auto row = static_cast<uint32_t>((static_cast<int32_t>(baseZ) % 3) & 1);
  if (fireOnce != 0 && e > kRecoilMs * row) {
    Fire();
    lastShotTime = t;
  }
  // Cleared whether or not the shot went off, so a request that comes during the wait is dropped
  // rather than queued.
  fireOnce = 0;
  return 1;
}

// The effects are created independently: if one cannot be made, the others still appear.
void KNCannon::Fire() {
  const float muzzle[3] = {x + muzzleDistance * aimCos, height + muzzleHeight, z - muzzleDistance * aimSin};
  if (KNEffectBillBoard* flash = ShotBillboard(56, 100, 1, 0, muzzle)) {
    flash->additiveBlend = 1;
    flash->SetColor(kSmokeColour);
  }
  if (visible == 1 && EffectSoundsOn()) PlayEffectSound(307);
  if (auto* scorch = CreateEffect<KNShade>(4, 7, 1.0f)) {
    scorch->SetColor(0x33443300);
    scorch->additiveBlend = 1;
    scorch->SetPosition(x, z);
    scorch->life = 1000;
  }
  // Hidden effects suppress only the smoke and the fire billboard; the flash, sound and scorch
  // have been dealt with by now.
  if (g_HideEffects != 0) return;
  float size = 0;
  int r = 0;
  for (int i = 0; i < 4; ++i) {
    r = platform::rand() % 5;
    // One roll of 0..4 sets both size, 0.2 to 1.4, and offset, so bigger puffs start farther out.
    // Lifetimes fall from 2000 to 800 ms over the four puffs.
    size = 0.3f * static_cast<float>(r) + 0.2f;
    const float at[3] = {muzzle[0] + 0.1f * r, muzzle[1] + 0.01f * r, muzzle[2] + 0.1f * r};
    if (KNEffectBillBoard* puff = ShotBillboard(0, (5 - i) * 400, size, 0.001f, at)) {
      puff->additiveBlend = 1;
      Drift(*puff);
      puff->SetColor(kSmokeColour);
    }
  }
  // r and size still hold the last puff's roll, which is why they are declared outside the loop.
  const float at[3] = {muzzle[0] - 0.01f, muzzle[1] + 0.01f * r, muzzle[2] - 0.01f};
  if (KNEffectBillBoard* fire = ShotBillboard(59, 800, size, 0.001f, at)) {
    Drift(*fire);
    fire->SetColor(0xFFFFFFFF);
    fire->additiveBlend = g_RenderDevice != nullptr && g_RenderDevice->noAlphaBlending != 0 ? 1 : 0;
  }
}
