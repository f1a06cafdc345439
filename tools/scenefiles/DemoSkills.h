#pragma once
// The demo folder's skill table rows: the knight's (class 1) skills its bar casts.
#include <map>
#include <vector>

#include "TableWriters.h"

namespace scenefiles {

// The knight's three skills on the demo bar: 33 "Golpe Glacial" (one target and up to two
// more, the frost burst on each), 45 "Estocada" (one target) and 26 "Impacto do Escudo"
// (every monster within a cell of the target, the burst around the knight).
inline constexpr int kDemoFrostStrike = 33, kDemoThrust = 45, kDemoShieldBash = 26;

std::map<int, tables::SkillWords> DemoKnightSkills();

// The item-list entries of those skills' icons (item 5000 + skill): the skill's name, which
// its tooltip shows as the title, and the class that learns it (the knight's bit).
std::vector<tables::ItemSpec> DemoKnightSkillIcons();

}  // namespace scenefiles
