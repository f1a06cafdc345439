// The attack results: every attack, skill use and heal in view, from the server or from
// the client's own copy of an attack it sent. The attacker animates, the skill's effects
// start, the damage appears over the targets and the hit points of every character in
// view, of the HUD and of the party list follow.
#include <cmath>
#include <cstdio>

#include "game/characters/KNHuman.h"
#include "game/core/TimerManager.h"
#include "game/core/data/CharacterRecord.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/MoveWindow.h"
#include "game/core/net/PacketHeader.h"
#include "game/core/net/PacketMinimumSize.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/weapons/KNEffectSWSwing.h"
#include "game/field/KNFieldScene.h"
#include "game/field/combat/AttackResultSteps.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/ui/controls/SProgressBar.h"
#include "game/ui/controls/SText.h"

namespace {

constexpr float kPi = 3.14159265358979f;

KNHuman* FindHuman(uint16_t id) {
  if (id == 0 || g_ObjectManager == nullptr) return nullptr;
  return dynamic_cast<KNHuman*>(g_ObjectManager->FindNodeInGroup2(id));
}

bool IsProjectileSkill(int16_t skill) {
  return (skill >= 0 && skill <= 102) || skill == 105 || skill == 111 || (skill >= 151 && skill <= 155);
}

// The flash style of both weapons for the weapon-flash bit.
int8_t WeaponFlashStyle(const KNHuman& h) {
  if (h.skinType == 3 || h.skinType == 8 || h.ClassCode == 40) return 5;
  switch (h.RightWeaponClass) {
    case 101: return 2;
    case 41: return 3;
    case 103: return 4;
    default: return 1;
  }
}

void FlashWeapons(KNHuman& h, uint32_t now) {
  if (h.skinMesh == nullptr) return;
  const int8_t style = WeaponFlashStyle(h);
  for (KNEffectSWSwing* trail : {h.skinMesh->rightTrail, h.skinMesh->leftTrail})
    if (trail != nullptr) trail->glowMode = style, trail->swingStart = now;
}

void ShowOwnMana(KNFieldScene& scene, KNHuman& own, int32_t mp) {
  if (CharacterRecord* record = OwnCharacterRecord()) record->Status.Mp = mp;
  if (scene.hudMpBar != nullptr) scene.hudMpBar->SetValue(mp);
  if (scene.hudMpText != nullptr) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", mp);
    scene.hudMpText->SetText(text, 0);
  }
  own.Status.Mp = mp;
}

// Where the attack is aimed from the attacker's view: the first target, or the target
// point; the facing of the attacker and the turn of its target.
void TurnToTarget(AttackShow& s, KNHuman& a) {
  const AttackResult& r = s.record;
  float facing = a.angle;
  if (s.first == nullptr) {
    a.PlayAttackAt(r.Motion, static_cast<int8_t>(r.SkillIndex), s.point[0], s.point[2]);
  } else if (r.Motion != -2 && r.SkillIndex != 103 && r.SkillIndex != 104) {
    const int16_t skill = a.FaceItem > 50 ? static_cast<int16_t>(static_cast<uint8_t>(r.SkillIndex)) : r.SkillIndex;
    a.PlayAttackOn(r.Motion, s.first, skill);
    if (s.first != &a) facing = std::atan2(s.first->x - a.x, s.first->z - a.z) + kPi / 2;
  }
  if (r.SkillIndex == 98) facing = std::atan2(s.point[0] - a.x, s.point[2] - a.z) + kPi / 2;
  if (a.ClassCode != 44) a.TurnTo(facing);
  KNHuman* t = s.first;
  if (t != nullptr && t != &a && t != s.own && !IsHalfwayTarget(*t) && r.SkillIndex != 27) t->TurnTo(facing + kPi);
}

// What the attacker keeps for its own frame step to fire: the skill, its target or point
// and when.
void SetProjectileState(AttackShow& s, KNHuman& a) {
  const AttackResult& r = s.record;
  a.PendingSkill = r.SkillIndex;
  a.PendingSkillParam = r.Motion == -2 ? 1 : r.ProjectileKind;
  if (KNHuman* t = s.first) {
    a.PendingSkillTarget = t;
    a.PendingSkillPointX = t->x, a.PendingSkillPointY = t->height, a.PendingSkillPointZ = t->z;
    if (IsHalfwayTarget(*t)) a.PendingSkillPointX = a.x + (t->x - a.x) / 2, a.PendingSkillPointZ = a.z + (t->z - a.z) / 2;
  } else {
    a.PendingSkillTarget = nullptr;
    a.PendingSkillPointX = s.point[0], a.PendingSkillPointY = s.point[1], a.PendingSkillPointZ = s.point[2];
  }
  const bool quick = r.SkillIndex == 105 || (r.SkillIndex >= 151 && r.SkillIndex <= 153);
  a.PendingSkillTime = s.now + static_cast<uint32_t>(AttackEffectGate(r, quick ? 200 : 500));
}

// The attacker in view: its timing, weapons, mana, motion and the skill's effects; true
// when the skill's effects end the handling.
bool AnimateAttacker(AttackShow& s) {
  KNFieldScene& scene = s.scene;
  AttackResult& r = s.record;
  KNHuman& a = *s.attacker;
  const bool own = s.OwnAttacker();
  a.AttackInterval = own ? 0 : r.Reserved50;
  if (own && r.LocalOnly == 0 && r.Reserved50 != 0) scene.AttackIntervalOverride = r.Reserved50;
  if ((r.Flags & 8) != 0) FlashWeapons(a, s.now);
  if (a.ClassCode == 32 && r.Motion == 4 && s.first != nullptr && s.first == s.own) a.SlamTime = s.now;
  for (int k = 0; k < kAttackMaxTargets; ++k) a.LinkedIds[k] = k < r.Count ? r.Targets[k].Id : 0;
  scene.SetWeaponTrail(&a, static_cast<uint8_t>(r.SkillIndex));
  s.origin[0] = a.x, s.origin[1] = a.height + 1, s.origin[2] = a.z;
  if (a.skinType == 20 && a.LookParts[0].Mesh == 0) s.hitRow = 1;
  if (r.SkillIndex >= 0 && r.SkillIndex <= 103 && (!own || r.LocalOnly == 0)) {
    a.Status.Mp = r.AttackerMp;
    if (own) ShowOwnMana(scene, a, r.AttackerMp);
  }
  if (own && r.LocalOnly == 0 && a.PendingSkillTime != 0 && a.PendingSkill == r.SkillIndex &&
      AttackEffectGate(r, 1) == 0 && static_cast<int32_t>(a.PendingSkillTime - s.now) > 0)
    a.PendingSkillTime = s.now;
  // The own attack was animated when it was sent; the server's echo only shows damage.
  if (own && r.LocalOnly != 1 && (r.LocalOnly != 0 || r.Motion != -2)) return false;
  if (r.SkillIndex == 4) a.DashActive = 1, a.DashStartTime = s.now;
  TurnToTarget(s, a);
  if (IsProjectileSkill(r.SkillIndex)) SetProjectileState(s, a);
  return ShowPreDamageEffects(s);
}

// The own HUD values against the character's own, at the end of a record that concerns
// the player.
void ClampOwnHud(KNFieldScene& scene, const KNHuman& own, int code) {
  scene.attackStatusWord = std::min(own.Status.MaxHp, std::max(scene.attackStatusWord, own.Status.Hp));
  scene.attackStatusValue = std::min(own.Status.MaxMp, std::max(scene.attackStatusValue, own.Status.Mp));
  scene.RefreshStatusDisplay(code);
}

}  // namespace

KNHuman* AttackShow::Target(int k) const {
  return k < record.Count ? FindHuman(record.Targets[k].Id) : nullptr;
}

const SkillDataEntry* AttackSkillRow(int16_t skill) {
  return skill >= 0 && skill < kSkillCount ? &g_SkillData[static_cast<size_t>(skill)] : nullptr;
}

bool IsHalfwayTarget(const KNHuman& human) { return human.ClassCode == 56 && human.LookParts[0].Mesh == 0; }

int KNFieldScene::OnAttackResult(const uint8_t* packet) {
  // The dispatch checked the type's minimum size: the record reaches its last entry.
  if (!HasMinimumSize(packet)) return 0;
  AttackResult record = DecodeAttackResult(packet);
  if (record.Count == 0) return 0;
  AttackShow show{*this, record};
  show.now = g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0;
  show.own = Player;
  const auto low = static_cast<int8_t>(record.SubCell & 0xFF), high = static_cast<int8_t>(record.SubCell >> 8);
  show.point[0] = SubCellToWorld(record.TargetX, low);
  show.point[2] = SubCellToWorld(record.TargetY, high);
  show.point[1] = GetMoveAttribute(show.point[0], show.point[2]) * 0.1f;
  show.attacker = FindHuman(record.AttackerId);
  show.first = show.Target(0);
  show.textDelay = record.SkillIndex == 48 ? 175 : 0;
  if (show.attacker == nullptr) {
    bool ask = record.SkillIndex > 63;
    for (int k = 0; k < record.Count; ++k) ask = ask || (Player != nullptr && record.Targets[k].Id == Player->Id);
    if (ask) ForwardMove(record.AttackerId);
    show.origin[1] = show.point[1] + 1;
  } else if (AnimateAttacker(show)) {
    return 1;
  }
  if (const int answer = ShowAttackDamage(show); answer >= 0) return answer;
  if (record.LocalOnly != 0 || Player == nullptr) return 1;
  if (show.OwnAttacker()) {
    attackStatusValue = record.Mp;
    ClampOwnHud(*this, *Player, 0);
  } else if (show.first != nullptr && show.first == Player) {
    ClampOwnHud(*this, *Player, 16);
  }
  return 1;
}
