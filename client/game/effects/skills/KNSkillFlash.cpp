/*
 * Creates a flash's shafts, rings and ground glow together in the constructor; the pieces are
 * given longer lives than the 1000 ms passed to the timer, so they outlast it.
 */
#include "game/effects/skills/KNSkillFlash.h"

#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/effects/skills/SkillPieces.h"

namespace {

constexpr int kSound = 159;
// Halved when used: the first shaft stands 1 unit down the x axis, the second 0.5 down the z axis.
constexpr float kShaftDx[4] = {-2, 0, -1, -1}, kShaftDz[4] = {0, -1, 0, -1};

}  // namespace

KNSkillFlash::KNSkillFlash(const float p[3], int32_t) : KNSkillTimer(p, 1000, 0) {
  for (int i = 0; i < 4; ++i) {
    auto* shaft = AddSkillBillboard(58, 1500 + 400 * i, {0.6f, 0.8f, 0.6f}, 0,
                                    p[0] + 0.5f * kShaftDx[i], p[1], p[2] + 0.5f * kShaftDz[i]);
    if (shaft == nullptr) continue;
    shaft->growth[1] = 0.002f + 0.001f * static_cast<float>(i);
    shaft->anchorBottom = 1;
    shaft->SetColor(0xFFFFFF9C);
  }
  AddSkillRing(93, 2000, 0.009f, 0.002f, 0, p[0], p[1] + 0.1f, p[2]);
  if (auto* ring = AddSkillRing(2, 2000, 2.0f, 0.002f, 0, p[0], p[1] + 0.3f, p[2]))
    ring->SetColor(0xFFAAAAAA);
  AddSkillDecal(4, 0x55555555, p[0], p[2], 3000);
  PlayEffectSound(kSound);
}
