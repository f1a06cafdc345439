#pragma once
// The steps of an attack result, shared by the handler's files (KNFieldSceneAttack*.cpp):
// one record being shown, with the characters it names, its target point and the origin
// the damage is shown from.
#include <cstdint>

#include "game/field/combat/AttackResult.h"

class KNFieldScene;
class KNHuman;
class KNFont3;

struct AttackShow {
  KNFieldScene& scene;
  AttackResult& record;  // the handler's own copy (the hit reaction clamps its motion)
  KNHuman* attacker = nullptr;  // null: not in view
  KNHuman* first = nullptr;     // the first target, when in view
  KNHuman* own = nullptr;       // the player's character
  float point[3] = {};          // the target point (x, height, z)
  float origin[3] = {};         // where the attack comes from
  int hitRow = 0;               // the hit-reaction delay row
  int32_t textDelay = 0;        // ms before the damage texts start
  uint32_t now = 0;

  bool OwnAttacker() const { return attacker != nullptr && attacker == own; }
  // The character of an entry in view; null for an empty entry or one out of view.
  KNHuman* Target(int k) const;
};

// The skill row of a skill number; null outside the table (any number may arrive).
struct SkillDataEntry;
const SkillDataEntry* AttackSkillRow(int16_t skill);
// Whether a character has no face model of the class that is shown between its attacker
// and itself (class 56 without a first look mesh).
bool IsHalfwayTarget(const KNHuman& human);

// Pre-damage effects of the skill; true when the record's handling ends here.
bool ShowPreDamageEffects(AttackShow& show);
// Post-damage effects of an area skill; true when the record's handling ends here.
bool ShowPostDamageEffects(AttackShow& show);
// Skill 110's meteor rain and the push-back of the player; true when it ends the handling.
bool ShowMeteorRain(AttackShow& show);
// The damage of the entries (the area or the direct path): 0 the handler answers 0, 1
// it ends with 1, -1 it goes on.
int ShowAttackDamage(AttackShow& show);

// The floating texts.
struct DamageTextStyle {
  int32_t kind;
  uint32_t duration;
  int16_t style;
};
// The style of a damage number: entry k, whether it is critical, repeats the previous
// entry's target, hits the own player; the area path has no repeats.
DamageTextStyle DamageStyleOf(bool critical, bool repeat, bool ownTarget, int16_t skill, int k);
// Whether a number at this target is replaced by "?" (the hidden zone); `heal` drops the
// exception of the block (18, 30).
bool IsHiddenDamage(const AttackShow& show, const KNHuman& target, bool heal);
// "Critico!" under a critical damage text of part 0 (kinds 5, 6, 8); nothing otherwise.
void ShowCriticalHitText(KNFont3* text, int32_t startDelay, int part, int16_t skill);
// Links a floating text into the scene's text layer, first; null without one.
KNFont3* AddFloatingText(KNFont3* text);

// The hit-reaction delay (ms) of an attack motion 0..9 and delay row.
uint32_t HitReactionDelay(int motion, int row);
