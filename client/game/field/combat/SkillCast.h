#pragma once
// One skill cast in the making: the skill's row, the player's cell the server measures
// from, and the attack record with the targets collected so far. The target kinds fill it
// (KNFieldSceneSkillTargets.cpp); UseSkill sends it (KNFieldSceneSkillUse.cpp).
#include <cstdint>
#include <initializer_list>

#include "game/characters/combat/PacketAttack.h"
#include "game/core/data/SkillDataEntry.h"

class KNFieldScene;
class KNHuman;
class KNItem;
class KNScene;
struct CharacterRecord;

inline constexpr float kNoGroundHeight = -5000.0f;
inline constexpr int kSkillRangeBonusBit = 29;  // learned-skill bit that adds 1 to every range
// A cone skill reaches 30 degrees either side of its aim (the aim decal draws the same arc).
inline constexpr float kConeHalfAngle = 0.5236f;

// The table's most targets, clamped to the record's entries: a value outside 0..13 would
// clear or fill entries before the first or past the 168-byte record.
int ClampedMaxTargets(int32_t maxTargets);
// The record type and size a cast of `maxTargets` (already clamped) travels as.
uint16_t SkillRecordType(int maxTargets);
int SkillRecordSize(int maxTargets);

struct SkillCast {
  int skill = 0;
  const SkillDataEntry* row = nullptr;
  bool harmful = false;
  int maxTargets = 0;  // clamped to 0..13
  int rangeBonus = 0;  // 1 with the range bit learned
  int fromX = 0, fromZ = 0;  // the pending-move cell, else the player's
  PacketAttack record;
  int count = 0;

  // Appends a target; false once the record holds as many as the cast may take.
  bool Add(const KNHuman& target, int32_t damage);
  bool Full() const { return count >= maxTargets || count >= kAttackTargetSlots; }
  // Puts the record's target point at a world point: its cell and sub-cell offsets.
  void SetTargetPoint(float x, float z);
};

// Whether a skill goes the single-target way (kinds 0, 1 and others, but for the party,
// dash, blink, notice and toggle skills).
bool TakesSingleTarget(int skill, int targetKind);
// The fixed-spot cannon (item 746) standing on a cell, or null.
const KNItem* FixedCannonAt(int cellX, int cellZ);

// Small rules the skill steps share: a walking or running character, a dead or removed
// one, a character in view by object id (null when none), a number among a few.
bool IsWalkingHuman(const KNHuman& h);
bool IsDeadHuman(const KNHuman& h);
KNHuman* FindFieldHuman(int32_t id);
// The skill of the selected quick slot, or kNoSkill.
int SelectedSkill();
// Whether a straight walk (the plain trace, or the full one) from one cell reaches the other.
bool LineReaches(const KNScene& scene, int x0, int z0, int x1, int z1, bool full = false);
bool IsOneOf(std::initializer_list<int> values, int value);

// The skill's reach in cells: its range plus the bonus, 1 for "the weapon's" (-1), and for
// a weapon kind below 100 at least the weapon's reach plus the bonus.
int SkillReach(const SkillDataEntry& row, const CharacterRecord& record, int bonus);
