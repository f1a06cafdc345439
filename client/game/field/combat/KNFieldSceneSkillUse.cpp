// Casting the skill of the selected slot: the checks every cast makes (learned, weapon,
// cool-down, zones, attack interval, mana and gold), the skills the client plays on its
// own, and the attack record that goes to the server with a copy for the player's own
// display. The targets of each kind are collected in KNFieldSceneSkillTargets.cpp.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/characters/KNHuman.h"
#include "game/characters/combat/SkillVisualTable.h"
#include "game/characters/movement/PacketMove.h"
#include "game/core/data/CharacterRecord.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/ItemRules.h"
#include "game/core/data/SkillRules.h"
#include "game/core/input/EventTranslator.h"
#include "game/core/net/PacketType.h"
#include "game/core/net/PlaySoundIndex.h"
#include "game/core/net/SendPacket.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/FxSwitches.h"
#include "game/effects/KNEffect.h"
#include "game/effects/sequences/FxSequence.h"
#include "game/field/KNFieldScene.h"
#include "game/field/combat/SkillCast.h"
#include "game/field/combat/SkillSlots.h"
#include "game/world/items/KNItem.h"

namespace {

constexpr uint32_t kRefusalColour = 0xFFFFAAAA;
constexpr int kRefusalSound = 33;

int CellOf(float v) { return static_cast<int>(v); }
// ClassCode 66 with its affect flag set cannot be targeted unless the player carries the counter
// affect. UseSkill and CheckSkillRules both refuse the cast on this.
bool Shielded(const KNHuman& target, const KNHuman& player) {
  return target.ClassCode == 66 && target.ClassAffectFlag != 0 && player.CounterAffectFlag == 0;
}

// Whether the player carries affect `type` with a value above 0.
bool CarriesAffect(const KNHuman& h, int type) {
  // Each word packs the affect type in the high byte and its value in the low byte: 0x3905 is type
  // 57 with value 5, while 0x3900 does not count as carried.
  return std::any_of(std::begin(h.Affects.Words), std::end(h.Affects.Words),
                     [type](uint16_t w) { return (w >> 8) == type && (w & 0xFF) > 0; });
}

void Refuse(KNFieldScene& field, int entry) {
  field.AddSystemTextToChat(StrDef(entry), kRefusalColour);
  PlaySoundIndex(kRefusalSound);
}

// The effect a client-only skill plays at the player, facing its yaw.
void PlaySkillSequence(int skill, const KNHuman& player) {
  const int fx = SkillVisualOf(skill).fx;
  // The index is checked before it reaches the definition table, and at the live-sequence limit
  // the effect is simply not played.
  if (fx < 0 || fx >= kFxSequenceDefCount || g_FxSequenceCount >= kMaxLiveFxSequences) return;
  CreateEffect<FxSequence>(&g_FxSequenceDefs[fx], D3DXVECTOR3(player.x, player.height, player.z), 0, kFxNoWindowEnd,
                           0, 0, 0, 125, 1.0f, std::sin(player.angle), std::cos(player.angle));
}

}  // namespace

const KNItem* FixedCannonAt(int cellX, int cellZ) {
  constexpr int32_t kFirstSpotId = 15001;
  constexpr int kCannonItem = 746;
  if (g_ObjectManager == nullptr) return nullptr;
  for (int spot = 0; spot < KNFieldScene::kFixedSpots; ++spot) {
    const auto* item = dynamic_cast<const KNItem*>(g_ObjectManager->FindNode(kFirstSpotId + spot));
    // Both positions are cut down to whole cells before comparing, so standing anywhere within the
    // cannon's cell counts.
    if (item != nullptr && item->itemData.ItemIndex == kCannonItem && CellOf(item->x) == cellX && CellOf(item->z) == cellZ)
      return item;
  }
  return nullptr;
}

bool IsWalkingHuman(const KNHuman& h) { return h.Motion == 2 || h.Motion == 3; }
bool IsDeadHuman(const KNHuman& h) { return h.IsRemoved() || h.Dying != 0 || h.Motion == 11 || h.Motion == 12; }
KNHuman* FindFieldHuman(int32_t id) {
  if (id == 0 || g_ObjectManager == nullptr) return nullptr;
  return dynamic_cast<KNHuman*>(g_ObjectManager->FindNodeInGroup2(id));
}
bool IsOneOf(std::initializer_list<int> values, int value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

int ClampedMaxTargets(int32_t maxTargets) { return std::clamp<int32_t>(maxTargets, 0, kAttackTargetSlots); }

// Must stay in step with SkillRecordSize: 1 and 2 targets have their own type and size, and
// everything else, 0 included, travels as the full Attack1 record.
uint16_t SkillRecordType(int maxTargets) {
  return maxTargets == 1 ? PacketType::Attack2 : maxTargets == 2 ? PacketType::Attack3 : PacketType::Attack1;
}

int SkillRecordSize(int maxTargets) {
  return maxTargets == 1 ? kAttackSingleSize : maxTargets == 2 ? kAttackDoubleSize : kAttackRecordSize;
}

bool SkillCast::Add(const KNHuman& target, int32_t damage) {
  // The limit here is the record's own slots, not maxTargets, which Full() also tests. Entries
  // past maxTargets are cleared by SendSkillRecord before sending.
  if (count >= kAttackTargetSlots) return false;
  record.Targets[count++] = {static_cast<uint16_t>(target.Id), damage};
  return true;
}

void SkillCast::SetTargetPoint(float x, float z) {
  record.TargetX = static_cast<uint16_t>(CellOf(x)), record.TargetY = static_cast<uint16_t>(CellOf(z));
  const auto ox = static_cast<uint8_t>(SubCellOffset(x)), oz = static_cast<uint8_t>(SubCellOffset(z));
  // The x offset takes the low byte and the z offset the high byte: offsets 3 and 5 give 0x0503.
  record.SubCell = static_cast<uint16_t>(ox | oz << 8);
}

int SkillReach(const SkillDataEntry& row, const CharacterRecord& record, int bonus) {
  int reach = row.Range + bonus;
  if (reach == -1) reach = 1;
  // Below weapon kind 100 the longer reach wins: a range of 2, an equipment reach of 3 and a bonus
  // of 1 give max(3, 4) = 4.
  if (GetItemAbility(&record.Equipment[6], 21) < 100) reach = std::max(reach, GetEquipAbility(&record, 27) + bonus);
  return reach;
}

int KNFieldScene::SkillCooldownSeconds(int skill) const {
  if (skill < 0 || skill >= kSkillCount) return 1;
  int seconds = g_SkillData[static_cast<size_t>(skill)].Delay;
  // The refine bonus shortens only delays of 2 seconds or more, and the affect takes off one more.
  // A delay of 3 with both becomes 1, and the final max keeps the result from dropping below 1.
  if (equipSlot4Refine >= 9 && seconds >= 2) --seconds;
  if (Player != nullptr && Player->AffectFlag8 == 1) --seconds;
  return std::max(seconds, 1);
}

bool KNFieldScene::IsSkillCooledDown(int skill, uint32_t now) const {
  if (skill < 0 || skill >= kSkillCount) return false;
  // The sum is made in 64 bits so that a late last-use time cannot wrap and make the skill look
  // ready. A 5 second skill used at 10000 is ready from 15000 on.
  return now >= uint64_t{static_cast<uint32_t>(SkillCooldownSeconds(skill))} * 1000 + skillLastUseTime[skill];
}

int SelectedSkill() {
  if (g_ObjectManager == nullptr) return kNoSkill;
  // The selected slot is checked against kQuickSlots before it indexes the bar; outside it no
  // skill is selected.
  const uint8_t slot = g_ObjectManager->SelectedSkillBarSlot;
  return slot < kQuickSlots ? SkillOfSlotByte(g_ObjectManager->SkillBar[slot]) : kNoSkill;
}

void KNFieldScene::QueueSkillCast(uint32_t now) {
  // State 3 is a cast with parameters, whose values are copied aside here, and state 2 one
  // without. Either way the slot number is stored rather than the skill, together with the time of
  // queueing.
  if (skillCastParams[0] != 0 || skillCastParams[10] != 0) {
    skillCastState[0] = 3;
    skillCastState[3] = static_cast<int32_t>(skillCastParams[1]), skillCastState[4] = static_cast<int32_t>(skillCastParams[2]);
    skillCastParams[5] = skillCastParams[7], skillCastParams[6] = skillCastParams[8];
  } else {
    skillCastState[0] = 2;
  }
  skillCastState[1] = g_ObjectManager != nullptr ? g_ObjectManager->SelectedSkillBarSlot : 0;
  skillCastState[2] = static_cast<int32_t>(now);
}

// Works in stages: the player's state, the target, then the skill and weapon. BeginSkillCast next
// fills the record, CheckSkillRules may end the cast, and CastByKind gets whatever passed.
int KNFieldScene::UseSkill(const float point[3], uint32_t now, int approach, KNHuman* target) {
  KNHuman* p = Player;
  const CharacterRecord* record = OwnCharacterRecord();
  if (p == nullptr || record == nullptr || g_ObjectManager == nullptr) return 0;
  pendingPickUpItem = 0;
  const bool altHeld = g_EventTranslator != nullptr && g_EventTranslator->Alt != 0;
  if (builtInPortalListShown != 0 || altHeld || p->Concealed != 0 || p->CannotAttack != 0 || p->SkillLock == 1)
    return 0;
  // An aimed cast drops even a target the caller passed. Otherwise a missing target falls back to
  // Targets[0], and explicitTarget records that the caller chose it, so it has to be worked out
  // before target changes.
  const bool aimed = skillCastParams[0] != 0;
  const bool explicitTarget = target != nullptr && !aimed;
  if (aimed) target = nullptr;
  else if (target == nullptr) target = Targets[0];
  // Comes before autoAttackTarget is cleared, so a cast refused here leaves a running auto attack
  // alone; the refusals further down have already stopped it.
  if (target != nullptr && Shielded(*target, *p)) return 0;
  autoAttackTarget = 0;
  const int skill = SelectedSkill();
  if (IsOneOf({0, 17, 37}, skill)) target = nullptr;
  if (skill == 6 && target != nullptr && target->ClassCode == 66) return 0;
  if (!CanUseSkill(skill)) return 0;
  const int weapon = GetItemAbility(&record->Equipment[6], 21);
  if ((IsOneOf({75, 79}, skill) && weapon != 101) || (skill == 92 && weapon != 41)) return 0;
  // These leave before a record is built, so neither the cool-down, the attack interval nor the
  // mana is checked for them.
  if (IsOneOf({83, 84, 99}, skill)) return CastClientOnlySkill(skill);
  // Away from a fixed cannon, skill 97 turns into a click on the ground; on the cannon's cell it
  // goes on as a normal cast.
  if (skill == 97) {
    if (FixedCannonAt(CellOf(p->x), CellOf(p->z)) == nullptr) return ClickGroundObject(now);
  }

  SkillCast cast = BeginSkillCast(skill, *record);
  // Only a negative verdict lets the cast go on; 0 and above is the final result.
  if (const int verdict = CheckSkillRules(cast, target, aimed, now); verdict >= 0) return verdict;
  return CastByKind(cast, point, target, explicitTarget, approach, now);
}

SkillCast KNFieldScene::BeginSkillCast(int skill, const CharacterRecord& record) const {
  const KNHuman& p = *Player;
  SkillCast cast;
  cast.skill = skill;
  // The row is taken without a range check, so the skill must already be a valid table index here.
  cast.row = &g_SkillData[static_cast<size_t>(skill)];
  cast.harmful = cast.row->Aggressive == 1;
  cast.maxTargets = ClampedMaxTargets(cast.row->MaxTargets);
  cast.rangeBonus = ((record.LearnedSkills >> kSkillRangeBonusBit) & 1u) != 0 ? 1 : 0;
  // While a sent move has an end cell, the cast is measured from there instead of from the cell
  // the player is drawn on. An end of 0, 0 means no move is pending.
  const bool pending = lastSentMoveEnd[0] != 0 || lastSentMoveEnd[1] != 0;
  cast.fromX = pending ? lastSentMoveEnd[0] : CellOf(p.x);
  cast.fromZ = pending ? lastSentMoveEnd[1] : CellOf(p.z);
  PacketAttack& a = cast.record;
  a.Type = PacketType::Attack1;
  a.Id = a.AttackerId = static_cast<uint16_t>(p.Id);
  a.AttackerX = static_cast<int16_t>(cast.fromX), a.AttackerY = static_cast<int16_t>(cast.fromZ);
  // The target point starts on the caster's own cell and stays there unless SetTargetPoint moves
  // it.
  a.TargetX = static_cast<uint16_t>(cast.fromX), a.TargetY = static_cast<uint16_t>(cast.fromZ);
  a.SkillIndex = static_cast<int16_t>(skill);
  a.AttackerMp = -1;
  a.Motion = -1;
  return cast;
}

int KNFieldScene::CastClientOnlySkill(int skill) {
  KNHuman& p = *Player;
  if (skill == 83) {
    if (g_FxSwitches[53] != 0) PlaySkillSequence(83, p);
    return 0;
  }
  if (skill == 84) {
    // Read before the window is touched, because the same skill opens and closes it: the effect
    // plays only on opening, while the recipes are reset both ways.
    const bool shown = itemMix.panel != nullptr && itemMix.panel->visible != 0;
    if (!shown && g_FxSwitches[54] != 0) PlaySkillSequence(84, p);
    itemMix.ShowRecipes(0, 0, 0);
    ShowItemMixWindow(!shown);
    return 1;
  }
  return 0;  // 99: the self-revival sends it
}

// Returns -1 to let the cast go on, 0 to refuse it, 1 once it is queued, or the result of the
// ground click that replaces it. The order matters: the cool-down comes before the attack
// interval, so a skill still cooling down is refused, not queued.
int KNFieldScene::CheckSkillRules(const SkillCast& cast, KNHuman* target, bool aimed, uint32_t now) {
  KNHuman& p = *Player;
  const ObjectManager& om = *g_ObjectManager;
  const int skill = cast.skill, kind = cast.row->TargetKind;
  if (IsWalkingHuman(p)) return 0;
  if (cast.row->Passive == 1) return ClickGroundObject(now);
  if (cast.harmful && target != nullptr) {
    const uint16_t guild = om.OwnCharacter.GuildId, ally = static_cast<uint16_t>(om.allyGuildId);
    const bool sameGuild = guild != 0 && ally != 0 && target->GuildId != 0 &&
                           (target->GuildId == guild || target->GuildId == ally);
    if (target->PartyMember != 0 || sameGuild) return ClickGroundObject(now);
    // With PK mode off, further targets turn the cast into a ground click. Ids 1 to 999 are
    // players; which sides are spared depends on the event state, and name-coloured guild members
    // are spared unless they belong to the war guild.
    if (g_PkMode == 0) {
      const bool player = target->Id >= 1 && target->Id <= 999;
      const bool sameSide = target->Side == p.Side;
      if (g_EventAreaState != 0 && player && sameSide && target->GetCellBit6() != 0) return ClickGroundObject(now);
      if (g_EventAreaState == 0 && player && p.Side != 0 && target->Side == 0 && target->GetCellBit6() != 0)
        return ClickGroundObject(now);
      if (target->NameColorFlag != 0 && target->GuildId != 0 && target->GuildId != static_cast<uint16_t>(om.warGuildId))
        return ClickGroundObject(now);
    }
  }
  const CharacterRecord& record = om.OwnCharacter;
  ApplySkill40Rule(record);
  if (target != nullptr && Shielded(*target, p)) return 0;
  // Skills 103 and 104 may be cast again during their cool-down while the player still carries the
  // matching affect, 57 or 58.
  const bool toggleKept = (skill == 103 && CarriesAffect(p, 57)) || (skill == 104 && CarriesAffect(p, 58));
  if (!IsSkillCooledDown(skill, now) && !toggleKept) return 0;
  const int px = CellOf(p.x), pz = CellOf(p.z);
  // No skill that gets this far can be cast inside this block of 9 by 9 cells, borders included.
  if (px >= 2362 && px <= 2370 && pz >= 3927 && pz <= 3935) return 0;
  const bool paced = aimed || kind == 0 || kind == 3 || kind == 4 || kind == 5 || kind == 6;
  // Too early an attack is queued, not lost. With the last attack at 10000 and an interval of
  // 1000, 11000 still waits and 11001 passes.
  if (paced && now <= lastAttackTime + AttackInterval()) {
    QueueSkillCast(now);
    return 1;
  }
  // The single-target path checks the mana itself, after its target rules.
  if (!TakesSingleTarget(skill, kind) && !HasSkillMana(cast)) return 0;
  // The price is 100 gold per point of the attribute, multiplied in 64 bits to avoid overflow: 500
  // points need 50000 gold, and having exactly that is enough.
  if (skill == 85 && static_cast<int64_t>(record.Status.Attributes[2]) * 100 > record.Gold) {
    Refuse(*this, 155);
    return 0;
  }
  if (cast.harmful && p.GetCellBit0() != 0) return 0;
  return -1;
}

bool KNFieldScene::HasSkillMana(const SkillCast& cast) {
  const CharacterRecord& r = g_ObjectManager->OwnCharacter;
  // Each class has 24 skills in three groups of 8, and each group has its own mastery attribute.
  // For class 1, skill 42 gives (42 - 24) / 8 = 2, so Attributes[3]. The clamp keeps skills of
  // other classes inside the array; above 95 the level is used instead.
  const int group = std::clamp((cast.skill - 24 * r.Class) / 8, 0, 2);
  const int mastery = cast.skill > 95 ? r.Status.Level : r.Status.Attributes[1 + group];
  if (ComputeSkillManaCost(cast.skill, r.Byte811, mastery) <= r.Status.Mp) return true;
  Refuse(*this, 30);
  return false;
}

void KNFieldScene::SendCastRecord(const SkillCast& cast, int size) {
  // EncodeAttack is given no size, so the buffer has to hold the full record even for one target;
  // size only limits what is sent.
  uint8_t bytes[kAttackRecordSize];
  EncodeAttack(cast.record, bytes);
  EchoAttack(bytes, static_cast<uint16_t>(Id), cast.rangeBonus != 0 ? 8 : 0);
  SendPacketThrottled(bytes, size);
}

void KNFieldScene::SendSkillRecord(SkillCast& cast, uint32_t now) {
  PacketAttack& a = cast.record;
  a.Type = SkillRecordType(cast.maxTargets);
  // Clears the entries past the cast's limit so no surplus target stays in the record; with
  // maxTargets 2 that is entry 2 onwards.
  for (int k = cast.maxTargets; k < kAttackTargetSlots; ++k) a.Targets[k] = {};
  SendCastRecord(cast, SkillRecordSize(cast.maxTargets));
  AdvanceAutoSkill();
  // Both times are set only once the record is sent: this one paces the next attack of any skill,
  // the other starts this skill's own cool-down.
  lastAttackTime = now;
  skillLastUseTime[cast.skill] = now;
  if (Player != nullptr) Player->QueuedSkillTarget = nullptr;
}
