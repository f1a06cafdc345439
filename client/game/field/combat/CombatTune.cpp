/*
 * Turns the text of a key/value file into bounded combat settings and derives the attack speed and
 * the time between two attacks from them. LoadCombatTune passes the file through ParseCombatTune,
 * which stores the pairs first and forces the ranges afterwards, and keeps the outcome in the
 * shared g_CombatTune. ComputeAttackSpeed and AttackIntervalFor work on their arguments alone, so
 * a new tune counts from the next call that is given it.
 */
#include "game/field/combat/CombatTune.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/core/data/KeyValueLines.h"
#include "platform/Files.h"

CombatTune g_CombatTune;
uint8_t g_CombatTuneLoaded = 0;
uint32_t g_CombatTuneLoadTime = 0;

namespace {

// A decimal integer at the start of the text, 0 when none; beyond 32 bits it saturates.
int32_t ReadInteger(const std::string& text) {
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// A decimal number at the start of the text, 0 when none; "nan" and "inf" count as 0 too,
// so the scale cannot make the speed undefined.
float ReadScale(const std::string& text) {
  const double value = std::strtod(text.c_str(), nullptr);
  return std::isfinite(value) ? static_cast<float>(value) : 0.0f;
}

void ApplyPair(std::string_view key, const std::string& value, CombatTune& tune) {
  if (EqualsIgnoringCase(key, "AspdScale")) tune.AspdScale = ReadScale(value);
  else if (EqualsIgnoringCase(key, "AspdMinPercent")) tune.AspdMinPercent = ReadInteger(value);
  else if (EqualsIgnoringCase(key, "AspdMaxPercent")) tune.AspdMaxPercent = ReadInteger(value);
  else if (EqualsIgnoringCase(key, "MacroChaseRange")) tune.MacroChaseRange = ReadInteger(value);
  else if (EqualsIgnoringCase(key, "MacroMobsOnly")) tune.MacroMobsOnly = ReadInteger(value);
  else if (EqualsIgnoringCase(key, "ReloadSeconds")) {
    const int32_t seconds = ReadInteger(value);
    // Zero, a negative number or unreadable text keeps the former interval. 5 becomes 5000 ms; the
    // product is formed in 64 bits and stops at INT32_MAX.
    if (seconds > 0) tune.ReloadSeconds = static_cast<int32_t>(std::min<int64_t>(int64_t{seconds} * 1000, INT32_MAX));
  }
}

void ApplyRanges(CombatTune& tune) {
  tune.AspdScale = std::clamp(tune.AspdScale, 0.05f, 5.0f);
  tune.AspdMinPercent = std::max(tune.AspdMinPercent, 1);
  if (tune.AspdMaxPercent < 0) tune.AspdMaxPercent = 0;
  // Runs once the minimum is final, because it compares with it: minimum 50 and maximum 30 give 50
  // for both.
  if (tune.AspdMaxPercent > 0 && tune.AspdMaxPercent < tune.AspdMinPercent) tune.AspdMaxPercent = tune.AspdMinPercent;
  tune.MacroChaseRange = std::clamp(tune.MacroChaseRange, 1, 20);
  tune.MacroMobsOnly = tune.MacroMobsOnly != 0 ? 1 : 0;
}

}  // namespace

CombatTune ParseCombatTune(std::string_view text, const CombatTune& start) {
  CombatTune tune = start;
  ForEachKeyValue(text, [&](std::string_view key, std::string_view value) { ApplyPair(key, std::string(value), tune); });
  ApplyRanges(tune);
  return tune;
}

void LoadCombatTune() {
  std::FILE* file = platform::OpenFile(kCombatTuneFile, "r");
  if (file == nullptr) {
    g_CombatTuneLoaded = 1;
    return;
  }
  const std::vector<uint8_t> bytes = platform::ReadWholeFile(file);
  // The current values are the start, so a key removed from the file keeps its last read value and
  // does not fall back to its default.
  g_CombatTune = ParseCombatTune(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                 g_CombatTune);
  g_CombatTuneLoaded = 1;
}

int32_t ComputeAttackSpeed(const AttackSpeedInputs& in, const CombatTune& tune) {
  int32_t base = 0;
  switch (in.classCode) {
    case 26: base = in.firstLookWord != 0 ? 0 : (in.learnedSkills & 0x20000) != 0 ? 20 : 10; break;
    case 33: base = (in.learnedSkills & 0x200000) != 0 ? 40 : 20; break;
    case 40: base = 20; break;
    case 63: base = 30; break;
    default: break;
  }
  // Class 33 with its skill bit, no slowing, an equipment bonus of 15 and level value 52 give 40 +
  // 100 + 15 + 10 = 165.
  int64_t speed = int64_t{base} + (in.attackSlow ? 70 : 100) + std::max(in.equipmentBonus, 0) + in.levelValue / 5;
  if (in.speedPenalty) speed -= in.attribute2 / 10 + 10;
  if (in.attackPenalty) speed -= 30;
  speed = std::max<int64_t>(speed, 20);
  // The floor of 20 keeps the speed positive, so adding 0.5 and truncating rounds to the nearest:
  // 165 at scale 0.5 becomes 83. The cap precedes the cast because a double out of range has no
  // defined integer value.
  const double scaled = std::trunc(static_cast<double>(speed) * tune.AspdScale + 0.5);
  int64_t result = static_cast<int64_t>(std::min(scaled, static_cast<double>(INT32_MAX)));
  if (result < tune.AspdMinPercent) result = tune.AspdMinPercent;
  if (tune.AspdMaxPercent > 0 && result > tune.AspdMaxPercent) result = tune.AspdMaxPercent;
  return static_cast<int32_t>(result);
}

uint32_t AttackIntervalFor(uint32_t overrideMs, int32_t speed) {
  if (overrideMs != 0) return overrideMs;
  // 150 percent gives 666 ms. A speed of 0 or less counts as 1, which avoids dividing by zero.
  return static_cast<uint32_t>(std::max(1, 100000 / std::max(1, speed)));
}
