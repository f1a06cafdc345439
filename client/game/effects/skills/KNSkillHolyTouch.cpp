/*
 * Builds a ring and a ground glow for every kind, adding shafts, a flare and particles for kind 0,
 * and then only waits for its timer. Kinds 0 and 1 tint the ring and glow; other kinds keep the
 * colours these were made with.
 */
#include "game/effects/skills/KNSkillHolyTouch.h"

#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/effects/bursts/KNEffectParticle.h"
#include "game/effects/decals/KNShade.h"
#include "game/effects/skills/SkillPieces.h"

namespace {

constexpr float kShaftOffsets[4] = {-1.0f, 0, -0.5f, -0.5f};

void AddShaftsAndFlare(const float p[3]) {
  for (int i = 0; i < 4; ++i) {
    const float o = kShaftOffsets[i];
    // The offset goes to both x and z, so the shafts stand on a diagonal. The last two share one
    // spot and differ in life and growth.
    auto* shaft = AddSkillBillboard(54, 1500 + 400 * i, 0.8f, 0, p[0] + o, p[1] - 1, p[2] + o);
    if (shaft == nullptr) continue;
    shaft->growth[1] = 0.002f + 0.001f * static_cast<float>(i);
    shaft->anchorBottom = 1;
  }
  AddSkillBillboard(55, 2000, 0.01f, 0.003f, p[0], p[1] + 0.1f, p[2], 0);
}

}  // namespace

KNSkillHolyTouch::KNSkillHolyTouch(const float p[3], int32_t kind_) : KNSkillTimer(p, 1000, kind_) {
  if (kind == 0) AddShaftsAndFlare(p);
  KNEffectBillBoard2* ring = AddSkillRing(2, 2000, 2.0f, 0.002f, 0, p[0], p[1] + 0.3f, p[2]);
  KNShade* decal = AddSkillDecal(4, std::nullopt, p[0], p[2], 3000);
  if (kind == 0 || kind == 1) {
    if (ring != nullptr) ring->SetColor(kind == 0 ? 0xFFAAAAAA : 0xFFAA77FF);
    if (decal != nullptr) decal->SetColor(kind == 0 ? 0x55555555 : 0x55553388);
  }
  if (kind == 0)
    CreateEffect<KNEffectParticle>(p[0], p[1], p[2], 0, 10, 0.05f, 0xFFFFFFFFu, 0, 56, 1.0f, 0, 0.f,
                                   0.f, 0.f, 1000u);
  PlayEffectSound(kind == 1 ? 158 : 159);
}

int KNSkillHolyTouch::FrameMove(uint32_t) {
  const uint32_t now = EffectClock();
  // While it cannot be seen the effect returns before the age test, so it does not end here.
  if (IsVisible() != 1) return 0;
  // A clock 100 ms before the start gives -100 and a negative ratio; unsigned it would be a huge
  // age and end the effect at once.
  const auto age = static_cast<int32_t>(now - start);
  if (static_cast<float>(age) / static_cast<float>(life) > 1) EndEffect(this);
  return 1;
}
