// "combat_tune.ini" as the field reads it from the game folder. Checks: whatever the file
// holds, the values read lie in their ranges and a second read of the same file gives the
// same values.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "GameFolder.h"
#include "game/field/combat/CombatTune.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckRanges(const CombatTune& t) {
  Check(std::isfinite(t.AspdScale) && t.AspdScale >= 0.05f && t.AspdScale <= 5.0f);
  Check(t.AspdMinPercent >= 1);
  Check(t.AspdMaxPercent == 0 || t.AspdMaxPercent >= t.AspdMinPercent);
  Check(t.ReloadSeconds > 0);
  Check(t.MacroChaseRange >= 1 && t.MacroChaseRange <= 20);
  Check(t.MacroMobsOnly == 0 || t.MacroMobsOnly == 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteGameFile(kCombatTuneFile, data, size);
  g_CombatTune = CombatTune{};
  LoadCombatTune();
  const CombatTune first = g_CombatTune;
  CheckRanges(first);
  LoadCombatTune();
  Check(std::memcmp(&first, &g_CombatTune, sizeof first) == 0);
  // The speed stays a bounded, positive percentage for any values read.
  AttackSpeedInputs in;
  in.equipmentBonus = INT32_MAX;
  Check(ComputeAttackSpeed(in, first) >= first.AspdMinPercent);
  Check(AttackIntervalFor(0, ComputeAttackSpeed(in, first)) >= 1);
  return 0;
}
