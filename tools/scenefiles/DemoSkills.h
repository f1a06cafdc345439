#pragma once
// The demo folder's skill table rows: the knight's (class 1) skills its bar casts.
#include <map>

#include "TableWriters.h"

namespace scenefiles {

// The knight's three skills on the demo bar: 33 "Golpe Glacial" (one target and up to two
// more, the frost burst on each), 45 "Estocada" (one target) and 26 "Impacto do Escudo"
// (every monster within a cell of the target, the burst around the knight).
inline constexpr int kDemoFrostStrike = 33, kDemoThrust = 45, kDemoShieldBash = 26;

std::map<int, tables::SkillWords> DemoKnightSkills();

}  // namespace scenefiles
