#pragma once
// The player's attack-speed tuning and the automatic hunt's target filter, read from
// "combat_tune.ini" in the game folder when the field first runs and again every few
// seconds, so an edit takes effect without a restart.
#include <cstdint>
#include <string_view>

struct CombatTune {
  float AspdScale = 1.0f;       // 0.05..5.0
  int32_t AspdMinPercent = 20;  // >= 1
  int32_t AspdMaxPercent = 0;   // 0 = no upper bound; else >= AspdMinPercent
  int32_t ReloadSeconds = 3000; // held in milliseconds
  int32_t MacroChaseRange = 8;  // cells, 1..20
  int32_t MacroMobsOnly = 1;    // 0 or 1
};

inline constexpr char kCombatTuneFile[] = "combat_tune.ini";

extern CombatTune g_CombatTune;
extern uint8_t g_CombatTuneLoaded;     // set after the first read attempt
extern uint32_t g_CombatTuneLoadTime;  // server time of the last read

// The values of a file's text over `start`: keys the text lacks or leaves empty keep their
// value; the ranges are applied at the end.
CombatTune ParseCombatTune(std::string_view text, const CombatTune& start);
// Reads the file into g_CombatTune; a missing file changes nothing.
void LoadCombatTune();

// What the attack speed is computed from: the own character's class, look, skills,
// equipment and status, and its affects.
struct AttackSpeedInputs {
  int32_t classCode = 0;
  uint16_t firstLookWord = 0;
  uint32_t learnedSkills = 0;
  int32_t equipmentBonus = 0;  // ability 26 over the equipment
  int16_t levelValue = 0;      // status value 36
  uint16_t attribute2 = 0;     // status attribute 2
  bool attackSlow = false;     // affect 1
  bool speedPenalty = false;   // affect 7
  bool attackPenalty = false;  // affect 58 or 61
};

// The attack speed in percent, scaled and bounded by the tuning.
int32_t ComputeAttackSpeed(const AttackSpeedInputs& in, const CombatTune& tune);
// Milliseconds between two attacks: the override when set, else 100000 / speed, at least 1.
uint32_t AttackIntervalFor(uint32_t overrideMs, int32_t speed);
