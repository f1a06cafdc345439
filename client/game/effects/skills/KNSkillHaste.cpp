/*
 * Builds the whole effect in the constructor: up to fifteen sparkle billboards, then one tinted
 * column and a sound. The pieces run on lives of their own, so the timer base only has to end this
 * object after 3000 ms.
 */
#include "game/effects/skills/KNSkillHaste.h"

#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/skills/SkillPieces.h"
#include "game/windows/options/OptionGlobals.h"
#include "platform/Random.h"

namespace {

constexpr int kSound = 159, kSparkleTexture = 56;
constexpr uint32_t kColours[5] = {0xFFFF0000, 0xFFAA00FF, 0xFF00AA00, 0xFFFFEEFF, 0xFFFFAA00};
constexpr float kColumnSpin = 2.7925268f;  // 160 degrees

int ColumnTexture(int kind) {
  return kind == 0 ? 52 : kind == 1 ? 51 : 122;
}

}  // namespace

KNSkillHaste::KNSkillHaste(const float p[3], int32_t kind_) : KNSkillTimer(p, 3000, kind_) {
  // Guards the colour table, which has five entries; kind 7, for example, reads entry 0.
  const int k = kind >= 0 && kind < 5 ? kind : 0;
  if (g_HideEffects == 0) {
    for (int i = 0; i < 15; ++i) {
      const float d = static_cast<float>(platform::rand() % 5 - 3) * 0.1f;
      // Lives are staggered from 2000 ms for the first sparkle to 6200 ms for the last, so they do
      // not vanish together.
      auto* b = AddSkillBillboard(kSparkleTexture, 2000 + 300 * i, i % 2 == 0 ? 0.1f : 0.2f, 0,
                                  p[0] + d, p[1] + 5 + d, p[2] + d);
      if (b == nullptr) continue;
      b->motionMode = 3;  // spirals 7 units down over its life
      b->motionHeight = -7.0f;
      b->motionRadius = 0.1f + 0.05f * static_cast<float>(i % 3);
      b->SetColor(kColours[k]);
    }
  }
  if (auto* column =
          AddSkillBillboard(ColumnTexture(k), 4000, {1.5f, 10.0f, 1.5f}, 0, p[0], p[1] + 2, p[2])) {
    column->spinAngle = kColumnSpin;
    // Kinds 0 and 1 have column textures of their own; the others share texture 122 and need the
    // tint to differ.
    if (k >= 2) column->SetColor(kColours[k]);
  }
  PlayEffectSound(kSound);
}
