#include "DemoSkills.h"

namespace scenefiles {
namespace {

// Word numbers of a skill record (byte offset / 4).
enum Word {
  kLearnValue = 0, kTargetKind = 1, kManaCost = 2, kDelay = 3, kRange = 4, kKind = 5, kBaseValue = 6,
  kMotions = 12,  // bytes 48..50: the motions the knight plays on foot, each + 1
  kElement = 16,  // the element the tooltip names: 2 ice
  kAggressive = 18, kMaxTargets = 19,
};
constexpr int32_t kIce = 2;

// A harmful skill the knight casts within `range` cells, swinging attack motion `motion`;
// `maxTargets` also picks the record it goes out in (1: 72 bytes, 2: 80, more: 168).
tables::SkillWords Strike(int targetKind, int mana, int delaySeconds, int range, int kind, int power, int motion,
                          int maxTargets) {
  return {{kLearnValue, 1},   {kTargetKind, targetKind}, {kManaCost, mana},  {kDelay, delaySeconds},
          {kRange, range},    {kKind, kind},             {kBaseValue, power}, {kMotions, motion + 1},
          {kAggressive, 1},   {kMaxTargets, maxTargets}};
}

}  // namespace

std::map<int, tables::SkillWords> DemoKnightSkills() {
  tables::SkillWords frost = Strike(1, 10, 2, 3, 1, 40, 4, 3);
  frost[kElement] = kIce;
  return {{kDemoFrostStrike, frost},
          {kDemoThrust, Strike(1, 8, 3, 3, 1, 55, 5, 1)},
          // Target kind 3: an area of radius 1 around the target.
          {kDemoShieldBash, Strike(3, 15, 5, 3, 2, 35, 6, 8)}};
}

std::vector<tables::ItemSpec> DemoKnightSkillIcons() {
  constexpr int kFirstSkillIcon = 5000;
  constexpr int16_t kClassCode = 18, kKnightBit = 2;
  std::vector<tables::ItemSpec> icons;
  for (const auto& [skill, name] : {std::pair{kDemoShieldBash, "Impacto do Escudo"}, std::pair{kDemoFrostStrike, "Golpe Glacial"},
                                    std::pair{kDemoThrust, "Estocada"}}) {
    tables::ItemSpec icon;
    icon.index = kFirstSkillIcon + skill;
    icon.name = name;
    icon.effects = {{kClassCode, kKnightBit}};
    icons.push_back(icon);
  }
  return icons;
}

}  // namespace scenefiles
