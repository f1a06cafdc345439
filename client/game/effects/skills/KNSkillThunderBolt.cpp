/*
 * Places two bolts of different depth and colour at one point, with a KNSkillPoison cloud and a
 * decal. The cloud is an effect of its own and keeps its own time; this object only times its 2
 * seconds.
 */
#include "game/effects/skills/KNSkillThunderBolt.h"

#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/skills/KNSkillPoison.h"
#include "game/effects/skills/SkillPieces.h"

namespace {

constexpr int kSound = 152, kBoltTexture = 45;
struct Colours {
  uint32_t first, second, decal;
};
constexpr Colours kColours[3] = {{0xFF77AAAA, 0xFF7777AA, 0xFF7777FF},
                                 {0xFFFFAA00, 0xFFFFAA00, 0xFFFFAA00},
                                 {0xFF00FF77, 0xFF00FFAA, 0xFF00FFAA}};

void AddBolt(const float p[3], float depth, uint32_t argb) {
  // Six frames of 80 ms take 480 ms, well within the 2000 ms life.
  auto* bolt =
      AddSkillBillboard(kBoltTexture, 2000, {0.55f, 10.0f, depth}, 0, p[0], p[1] - 1, p[2], 6, 80);
  if (bolt == nullptr) return;
  bolt->colourCurve = 0;
  bolt->anchorBottom = 1;
  bolt->SetColor(argb);
}

}  // namespace

KNSkillThunderBolt::KNSkillThunderBolt(const float p[3], int32_t kind_)
    : KNSkillTimer(p, 2000, kind_) {
  // The range check keeps an unknown kind from reading past the table.
  const Colours& c = kColours[kind >= 0 && kind < 3 ? kind : 0];
  AddBolt(p, 1.55f, c.first);
  AddBolt(p, 0.55f, c.second);
  CreateEffect<KNSkillPoison>(p, c.first, 10, 0, 0);
  AddSkillDecal(4, c.decal, p[0], p[2], 2000);
  PlayEffectSound(kSound);
}
