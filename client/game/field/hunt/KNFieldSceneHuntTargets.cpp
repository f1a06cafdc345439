// The hunt's targets: the filter and nearest-target search the touch HUD's target button
// uses, and the hunt's skill cast, which shares the skill-use steps but refuses what a
// hunt must never strike and answers whether a record went out.
#include <algorithm>

#include "game/characters/KNHuman.h"
#include "game/core/data/CharacterRecord.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/ItemRules.h"
#include "game/core/data/MoveWindow.h"
#include "game/core/data/SkillRules.h"
#include "game/core/input/EventTranslator.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/field/combat/CombatTune.h"
#include "game/field/combat/SkillCast.h"
#include "game/field/combat/SkillSlots.h"
#include "game/field/scene/FieldHumans.h"

namespace {

// All three are in cells.
constexpr int kNearestReach = 12;
constexpr int kStayReach = 15;
constexpr int kChaseMargin = 6;

int CellOf(float v) { return static_cast<int>(v); }
// The skill cast below draws the same line: ids under 1000 are held to a short list of skills.
bool IsPlayerId(int32_t id) { return id >= 1 && id <= 999; }
bool NonCombatKind(const KNHuman& o) {
  // Only the low four bits count, and 0 and 15 pass as combat kinds: 0x1E gives 14 and is refused,
  // 0x2F gives 15 and is not.
  const int kind = o.Status.KindByte & 0x0F;
  return kind >= 1 && kind <= 14;
}
bool SceneryFace(const KNHuman& o) { return IsOneOf({51, 54, 55, 56, 57, 67, 68}, o.FaceItem); }
bool Shielded(const KNHuman& o, const KNHuman& player) {
  // The player's own counter flag lifts the protection, so the same target can be valid for one
  // player and refused for another.
  return o.ClassCode == 66 && o.ClassAffectFlag == 1 && player.CounterAffectFlag == 0;
}
int Distance(const KNHuman& a, const KNHuman& b) {
  return CellDistance(CellOf(a.x), CellOf(a.z), CellOf(b.x), CellOf(b.z));
}

}  // namespace

bool KNFieldScene::IsValidAutoTarget(KNHuman* o) {
  KNHuman* p = Player;
  if (o == nullptr || p == nullptr || o == p) return false;
  if (o->Removed != 0 || o->IsRemoved() || IsDeadHuman(*o) || o->Concealed == 1) return false;
  if (NonCombatKind(*o) || SceneryFace(*o) || o->NameColorFlag == 1) return false;
  if ((o->ClassCode == 44 && o->FaceItem == 219) || Shielded(*o, *p)) return false;
  if (g_CombatTune.MacroMobsOnly != 0 && IsPlayerId(o->Id)) return false;
  // Looking the id up must give back this very object; one no longer registered under its id is
  // refused.
  if (g_ObjectManager == nullptr || g_ObjectManager->FindNodeInGroup2(o->Id) != o) return false;
  // Anchor mode 2 uses a fixed 15 cells. The other modes add 6 to the chase range, so a range of
  // 10 reaches 16.
  const int reach = huntAnchorMode == 2 ? kStayReach : g_CombatTune.MacroChaseRange + kChaseMargin;
  return Distance(*p, *o) <= reach;
}

KNHuman* KNFieldScene::FindNearestAttackTarget() {
  if (Player == nullptr) return nullptr;
  KNHuman* nearest = nullptr;
  // Starts one above the reach so that a target exactly 12 cells away still counts.
  int best = kNearestReach + 1;
  ForEachHuman(*this, [&](KNHuman& o) {
    // The distance is compared first, which spares farther humans the full filter. On a tie the
    // human met first stays.
    if (const int d = Distance(*Player, o); d < best && IsValidAutoTarget(&o)) nearest = &o, best = d;
    return true;
  });
  return nearest;
}

// Each refusal answers 0 before anything is cast, so a caller can offer one human after another
// until one answers 1.
int KNFieldScene::HuntCastSkill(const float point[3], KNHuman& target, uint32_t now) {
  KNHuman* p = Player;
  const CharacterRecord* record = OwnCharacterRecord();
  if (p == nullptr || record == nullptr || g_ObjectManager == nullptr) return 0;
  // The Alt word is the translator's capture flag the skill use reads as well.
  const bool captured = g_EventTranslator != nullptr && g_EventTranslator->Alt != 0;
  if (p->Concealed == 1 || builtInPortalListShown != 0 || captured || NonCombatKind(target)) return 0;
  if (SceneryFace(target) || target.Dying == 1 || target.NameColorFlag == 1 || p->GetCellBit0() != 0 ||
      IsWalkingHuman(*p) || p->CannotAttack != 0 || p->SkillLock == 1 ||
      (target.ClassCode == 44 && target.FaceItem == 219) || Shielded(target, *p))
    return 0;
  const int skill = SelectedSkill();
  if (skill < 0 || skill >= kSkillCount) return 0;
  // Ids below 1000 accept only skills 27, 29 and 44: skill 44 on id 500 goes on to the usability
  // test, skill 30 is refused. Skill 6 is never used on class 66.
  if ((skill == 86 && target.Id < 1000) || (skill == 6 && target.ClassCode == 66) ||
      (target.Id < 1000 && !IsOneOf({27, 29, 44}, skill)) || !CanUseSkill(skill))
    return 0;
  if (!IsSkillCooledDown(skill, now) || now - lastAttackTime <= AttackInterval()) return 0;
  if (skill == 79 && GetItemAbility(&record->Equipment[6], 21) != 101) return 0;
  const int px = CellOf(p->x), pz = CellOf(p->z);
  // The same square in which the hunt step stops before attacking.
  if (px >= 2362 && px <= 2370 && pz >= 3927 && pz <= 3935) return 0;

  // The mana test needs the prepared cast, so it comes after this call rather than with the
  // refusals above.
  SkillCast cast = BeginSkillCast(skill, *record);
  if (!HasSkillMana(cast)) return 0;
  // The interval check above leaves lastAttackTime apart from now; a sent record sets it.
  const uint32_t before = lastAttackTime;
  CastByKind(cast, point, &target, true, 0, now);
  // CastByKind's own result is not read; a changed attack time is what shows that a record went
  // out.
  return lastAttackTime != before ? 1 : 0;
}
