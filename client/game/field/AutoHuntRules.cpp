/*
 * Answers questions about mount items and skills from constant tables and the arguments alone,
 * keeping no state. A mount's capacity takes two steps, from item number to index to table entry.
 * A buff's renewal time comes from the character's attribute for the skill's tree and the skill's
 * data row.
 */
#include "game/field/AutoHuntRules.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

namespace {

bool Among(std::initializer_list<int> values, int value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

// Capacity by mount index 0..29.
constexpr std::array<int, 30> kCapacities = {
    7000,  8000,  8000,  7500,  9000,  9000,  10000, 10000, 11000, 11000, 12000, 10000, 10000, 11000, 11000,
    12000, 12000, 15000, 12000, 23000, 15000, 25000, 10000, 15000, 20000, 20000, 20000, 0,     0,     0};

// The mount index of an item, -1 for none.
int MountIndex(int item) {
  switch (item) {
    // These cases run before the range rule below, which would give 2380 index 20; here it gets 21
    // and 2381 gets 20.
    case 2378: return 18;
    case 2379: return 19;
    case 2380: case 2388: return 21;
    case 2381: case 2387: return 20;
    case 2389: return 22;
    default: break;
  }
  // Three consecutive items share an index: 3980 to 3982 give 27, 3986 to 3988 give 29.
  if (item >= 3980 && item <= 3988) return 27 + (item - 3980) / 3;
  if (item >= 1 && item <= 2386) return std::max(item - 2360, 0);
  return -1;
}

// Which affect keeps which skill up. No table of it is known yet: every buff is then
// judged by its renewal time alone.
constexpr std::array<std::pair<int, int>, 0> kAffectSkills = {};

}  // namespace

int MountCapacity(int item) {
  const int index = MountIndex(item);
  return index < 0 ? -1 : kCapacities[static_cast<size_t>(index)];
}

bool IsHuntBuffSkill(int skill) {
  return Among({3, 5, 9, 11, 41, 43, 44, 45, 46, 53, 54, 64, 66, 68, 70, 71, 75, 76, 77, 81, 85, 87, 89, 92}, skill);
}

bool IsHuntPeriodicSkill(int skill) { return skill >= 56 && skill <= 63; }

int64_t BuffRenewalMs(int skill, const CharacterStatus& status, const SkillDataEntry& row) {
  int tree = 0;
  if (Among({3, 5, 53, 54, 74, 76, 77}, skill)) tree = 1;
  else if (Among({9, 11, 13, 15, 86, 87}, skill)) tree = 2;
  else if (Among({41, 43, 44, 45, 46, 64, 66, 68, 70, 71, 89, 90}, skill)) tree = 3;
  // Buff skills 75, 81, 85 and 92 are in no list, so they end here with 0.
  if (tree == 0) return 0;
  // Widening first keeps the product in 64 bits: attribute 50 and Word44 3 give 15000.
  return int64_t{status.Attributes[tree]} * row.Word44 * 100;
}

int AffectSkill(int affectType) {
  for (const auto& [affect, skill] : kAffectSkills)
    if (affect == affectType) return skill;
  return -1;
}
