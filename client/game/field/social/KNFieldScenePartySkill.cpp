// The party list's skill mode: a click on a member's row casts the selected skill-bar
// skill on that member. Only the party skills go, after their cool-down, mana, reach,
// straight line and combat-cell rules, as the whole attack record with its local copy.
#include "game/characters/KNHuman.h"
#include "game/core/data/CharacterRecord.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/MoveWindow.h"
#include "game/field/KNFieldScene.h"
#include "game/field/combat/SkillCast.h"
#include "game/ui/controls/SListBoxItem.h"

namespace {

constexpr int kSummonSkill = 42;  // reaches a member wherever in view
constexpr int kBusyEntry = 40, kBusyNoticeMs = 1000;
constexpr uint8_t kCombatCellBit = 0x40;

bool IsPartySkill(int skill) { return IsOneOf({25, 27, 42, 43, 44, 45, 13}, skill); }

bool OnCombatCell(int x, int z) { return (GetWorldAttribute(x, z) & kCombatCellBit) != 0; }

}  // namespace

bool KNFieldScene::InPartySkillReach(const SkillCast& cast, const KNHuman& member) const {
  const int mx = static_cast<int>(member.x), mz = static_cast<int>(member.z);
  if (CellDistance(cast.fromX, cast.fromZ, mx, mz) > cast.row->Range + cast.rangeBonus) return false;
  if (!LineReaches(*this, cast.fromX, cast.fromZ, mx, mz)) return false;
  // A member on a combat cell is reached only from one.
  return OnCombatCell(cast.fromX, cast.fromZ) || !OnCombatCell(mx, mz);
}

void KNFieldScene::CastSkillOnPartyRow(const SListBoxPartyItem& row, uint32_t now) {
  const CharacterRecord* record = OwnCharacterRecord();
  const int skill = SelectedSkill();
  if (Player == nullptr || record == nullptr || !IsSkillCooledDown(skill, now)) return;
  SkillCast cast = BeginSkillCast(skill, *record);
  if (!HasSkillMana(cast)) return;
  if (skill == kSummonSkill && row.memberId == Player->Id && IsAttackReady(now)) {
    ShowNoticeBar(StrDef(kBusyEntry), kBusyNoticeMs);
    return;
  }
  KNHuman* member = FindFieldHuman(row.memberId);
  if (!IsPartySkill(skill) || !IsAttackReady(now) || member == nullptr || member->PartyMember == 0) return;
  if (skill != kSummonSkill && !InPartySkillReach(cast, *member)) return;
  cast.Add(*member, -1);
  SendCastRecord(cast, kAttackRecordSize);
  lastAttackTime = now;
  SetSkillLastUseTime(skill, now);
}
