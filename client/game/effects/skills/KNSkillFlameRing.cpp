/*
 * Runs a timed script of fire pieces around a fixed point. FrameMove turns the clock into an age
 * and passes it to four spawners, each of which keeps a counter or flags for what it has already
 * dealt with, so late updates catch up and nothing comes twice. The reduction level, fixed at
 * construction from the count of live rings and the frame rate, thins the pieces. The Add methods
 * create the billboards, which are given lives of their own.
 */
#include "game/effects/skills/KNSkillFlameRing.h"

#include <cmath>
#include <tuple>

#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/effects/sequences/FxGeometry.h"
#include "game/effects/skills/SkillPieces.h"
#include "game/render/RenderDevice.h"
#include "game/windows/options/OptionGlobals.h"
#include "platform/Random.h"

int32_t g_FlameRingCount = 0;

namespace {

constexpr int kSound = 155, kPieces = 14, kBursts = 6;
constexpr uint32_t kLife = 820;  // ms
constexpr float kRadius = 2.5f;
constexpr float kSweep = 460.0f;  // ms of one turn of the sweep
constexpr float kTwoPi = 2 * kEffectPi;
constexpr int32_t kSparkMotion = 17;  // straight along the motion velocity

// (rand() mod 1000) / 999: 0..1.
float Unit() {
  return static_cast<float>(platform::rand() % 1000) / 999.0f;
}

}  // namespace

KNSkillFlameRing::KNSkillFlameRing(const float p[3]) : start(EffectClock()) {
  x = p[0], height = p[1], z = p[2];
  // The count includes this ring, so the fourth one gets level 1 and the seventh level 2; the
  // destructor takes it back out.
  const int32_t n = ++g_FlameRingCount;
  const bool slow = g_RenderDevice != nullptr && SkillFrameRate() < 30;
  reductionLevel = n > 6 ? 2 : n > 3 || slow ? 1 : 0;
  AddSkillDecal(6, 0xFF7A3410, x, z, 1400);
  for (const float j : {-1.0f, 1.0f}) {
    if (g_HideEffects != 0 || reductionLevel == 2) break;
    for (const auto& [texture, growth, argb] :
         {std::tuple{211, 0.0004f, 0xFFA05828u}, {26, 0.0f, 0xFFE0E0E0u}}) {
      auto* b = AddSkillBillboard(texture, 460, 1.5f, growth, x, height + 0.8f, z);
      if (b == nullptr) continue;
      b->motionMode = 3;  // helix
      b->motionHeight = 0;
      b->motionRadius = kRadius * j;
      b->motionFrequency = 2.0f;
      b->SetColor(argb);
    }
  }
  PlayEffectSound(kSound);
}

KNSkillFlameRing::~KNSkillFlameRing() {
  --g_FlameRingCount;
}

bool KNSkillFlameRing::Allowed(int32_t piece) const {
  return g_HideEffects == 0 && reductionLevel != 2 && !(reductionLevel == 1 && piece % 2 != 0);
}

int KNSkillFlameRing::FrameMove(uint32_t) {
  const uint32_t now = EffectClock();
  // A clock behind the start counts as age 0; the unsigned difference would otherwise wrap and
  // make every piece due at once.
  const uint32_t age = now < start ? 0 : now - start;
  SpawnTongues(age);
  SpawnSparks(age);
  SpawnGroundRings(age);
  SpawnBursts(age);
  // Tested after the spawners, so a late update still makes the pieces that are due; the last
  // burst is due at 800 ms, before the life ends.
  if (age >= kLife) EndEffect(this);
  return 1;
}

void KNSkillFlameRing::SpawnTongues(uint32_t age) {
  // k refers to the member, so the loop resumes where it stopped. A first update at 100 ms makes
  // pieces 0, 1 and 2, due at 31, 62 and 93 ms.
  for (int32_t& k = tongueCounter; k < kPieces && age >= static_cast<uint32_t>(31 * (k + 1)); ++k) {
    if (!Allowed(k)) continue;
    const float a = static_cast<float>(31 * (k + 1)) * kTwoPi / kSweep;  // the sweep's angle then
    for (const float s : {-1.0f, 1.0f}) {
      const float px = x + kRadius * s * std::sin(a), pz = z + kRadius * s * std::cos(a);
      const float tall = 1.6f + 0.5f * Unit();  // the height draws first
      const float width = 1.6f + 0.4f * Unit();
      AddTongue(px, pz, 620, width, tall, 0xFFFFA050);
      if (reductionLevel == 0 && k % 2 == 0) AddSmoke(px, pz, 560, 0.9f + 0.2f * Unit());
    }
  }
}

void KNSkillFlameRing::SpawnSparks(uint32_t age) {
  for (int32_t& k = sparkCounter; k < kPieces && age >= static_cast<uint32_t>(30 * k + 40); ++k)
    if (Allowed(k)) AddSpark(k);
}

void KNSkillFlameRing::SpawnGroundRings(uint32_t age) {
  if (firstRing == 0 && age >= 60) {
    // The flag is set before the option is read, so a ring skipped while effects are hidden does
    // not appear later.
    firstRing = 1;
    if (g_HideEffects == 0) AddGroundRing(144, 1200, 12.0f, 0, 3200, 0xFFE0E0E0);
  }
  if (secondRing == 0 && age >= 160) {
    secondRing = 1;
    if (g_HideEffects == 0) AddGroundRing(146, 1040, 11.2f, 0.0006f, 1900, 0xFF906038);
  }
}

void KNSkillFlameRing::SpawnBursts(uint32_t age) {
  for (int32_t& c = burstCounter; c < kBursts; ++c) {
    // The bursts come due at 560, 600 and 640 ms, then at 720, 760 and 800 ms.
    const uint32_t due =
        c < 3 ? 560 + 40 * static_cast<uint32_t>(c) : 720 + 40 * static_cast<uint32_t>(c - 3);
    if (age < due) break;
    // Level 1 drops the middle burst of each three; the counter still moves past it.
    if (g_HideEffects != 0 || reductionLevel == 2 || (reductionLevel == 1 && c % 3 == 1)) continue;
    for (int i = 0; i < 4; ++i) {
      const float a = kTwoPi * Unit();
      const float px = x + kRadius * std::sin(a), pz = z + kRadius * std::cos(a);
      const float tall = 1.5f + 0.5f * Unit();
      const float width = 1.5f + 0.4f * Unit();
      AddTongue(px, pz, 520, width, tall, c < 3 ? 0xFFFF9A48 : 0xFFC87030);
      // Two of the four tongues smoke, and which two alternates from one burst to the next within
      // a trio.
      if (reductionLevel == 0 && (c % 3 + i) % 2 == 0) AddSmoke(px, pz, 520, 0.8f + 0.2f * Unit());
    }
  }
}

float KNSkillFlameRing::Ground(float px, float pz) const {
  return GetSceneGridHeight(px, pz, height);
}

void KNSkillFlameRing::AddTongue(float px, float pz, int32_t life, float width, float tall,
                                 uint32_t argb) const {
  const int32_t texture = 62 + platform::rand() % 3;
  auto* b = AddSkillBillboard(texture, life, {width, tall, width}, 0.0002f, px, Ground(px, pz), pz);
  if (b == nullptr) return;
  b->growth[1] = 0.0012f;
  b->anchorBottom = 1;
  b->motionMode = 1;
  b->motionHeight = 0.3f;
  b->SetColor(argb);
}

void KNSkillFlameRing::AddSmoke(float px, float pz, int32_t life, float size) const {
  auto* b = AddSkillBillboard(454, life, size, 0.0011f, px, Ground(px, pz), pz);
  if (b == nullptr) return;
  b->anchorBottom = 1;
  b->motionMode = 1;
  b->motionHeight = 0.8f;
  b->SetColor(0xFFA8A8A8);
}

void KNSkillFlameRing::AddSpark(int32_t k) const {
  static constexpr int32_t kLives[3] = {600, 750, 900};
  // The angle comes from the spark's due time, so a late spark still takes its place on the
  // circle: k = 2 is due at 100 ms, about 78 degrees on.
  const float a = static_cast<float>(30 * k + 40) * kTwoPi / kSweep;
  const float s = k % 2 != 0 ? -1.0f : 1.0f;
  const float dx = s * std::sin(a), dz = s * std::cos(a);
  const float up = 0.25f + 0.25f * Unit();
  const float px = x + kRadius * dx, pz = z + kRadius * dz;
  auto* b = AddSkillBillboard(56, kLives[k % 3], 0.26f, 0, px, Ground(px, pz) + 0.4f, pz);
  if (b == nullptr) return;
  b->motionMode = kSparkMotion;
  // Outwards along the spark's own direction; dx and dz already carry the side.
  b->motionVelocity[0] = 0.22f * dx, b->motionVelocity[1] = up, b->motionVelocity[2] = 0.22f * dz;
  b->SetColor(0xFFFFCC66);
}

void KNSkillFlameRing::AddGroundRing(int32_t texture, int32_t life, float size, float growth,
                                     int32_t spin, uint32_t argb) const {
  KNEffectBillBoard2* ring = AddSkillRing(texture, life, size, growth, spin, x, height + 0.2f, z);
  if (ring == nullptr) return;
  ring->colourCurve = 1;
  ring->SetColor(argb);
}
