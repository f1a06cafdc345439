// The character's leaving: stamped removed, forgotten by everything that points at it,
// its effects released and its labels hidden. The destructor runs the same forgetting, so
// a character deleted without BeginRemoval leaves no pointer behind.
#include <initializer_list>

#include "game/characters/KNHuman.h"
#include "game/characters/effects/AttachedEffects.h"
#include "game/core/TimerManager.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/KNEffect.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/effects/meshes/KNEffectMesh.h"
#include "game/effects/meshes/KNEffectMeshRotate.h"
#include "game/effects/meshes/KNEffectSkinMesh.h"
#include "game/effects/skills/KNSkillMagicShield.h"
#include "game/field/KNFieldScene.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SProgressBar.h"
#include "game/ui/controls/SText.h"
#include "game/world/KNCamera.h"
#include "game/world/scenery/KNButterFly.h"

namespace {

// Clears the link only if it points at the leaving character, so a link to someone else survives.
// Only the addresses are compared.
template <class T>
void Clear(T*& link, const KNHuman* gone) {
  if (link == gone) link = nullptr;
}

}  // namespace

// Compares by pointer and, for the field's targets, by Id, so it must run while Id still holds its
// real value. Running it again does no harm, because a link already cleared no longer matches.
void KNHuman::ForgetEverywhere() {
  // These three may be null or the same scene; a repeated pass finds nothing left to clear.
  for (KNScene* s : {scene, OwnerScene, g_CurrentScene}) {
    if (s == nullptr) continue;
    for (KNHuman*& target : s->Targets) Clear(target, this);  // hover and panel targets
    if (s->CursorCharacter == this) s->CursorCharacter = nullptr;
  }
  if (g_ObjectManager != nullptr && g_ObjectManager->GetCamera() != nullptr &&
      g_ObjectManager->GetCamera()->GetTarget() == this)
    g_ObjectManager->GetCamera()->SetTarget(nullptr);
  // A caster's pending skill impact must not reach a character that went.
  for (KNScene* s : {scene, OwnerScene}) {
    if (s == nullptr || s->CharacterGroup == nullptr) continue;
    // Walks the direct children of the group and skips nodes that are not characters.
    for (TreeNode* n = s->CharacterGroup->FirstChild; n != nullptr; n = n->NextSibling)
      if (auto* other = dynamic_cast<KNHuman*>(n); other != nullptr) Clear(other->PendingSkillTarget, this);
  }
  auto* field = dynamic_cast<KNFieldScene*>(OwnerScene);
  // The rest concerns the field scene alone; the cast gives null for another kind of scene and for
  // no scene.
  if (field == nullptr) return;
  if (field->autoAttackTarget == Id) field->autoAttackTarget = 0;
  Clear(field->MenuHuman, this);
  Clear(field->HuntTarget, this);
  if (field->HuntTargetId != 0 && field->HuntTargetId == Id) field->HuntTargetId = 0;
  if (KNHuman* player = field->Player; player != nullptr && player != this) {
    Clear(player->QueuedAttackTarget, this);
    Clear(player->QueuedSkillTarget, this);
  }
  // Cleared last, because the queued targets above are reached through this pointer.
  Clear(field->Player, this);
}

// Takes the character out of play without deleting it. The order matters: the linked characters
// and ForgetEverywhere are matched by Id, so Id is given up only at the very end.
void KNHuman::BeginRemoval() {
  // Without a timer manager the stamp is 1, which still reads as removed.
  RemovedTime = g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 1;
  if (RemovedTime == 0) RemovedTime = 1;  // 0 would read as "still here"
  if (g_ObjectManager != nullptr) g_ObjectManager->ForgetObject(this);
  if (dynamic_cast<KNFieldScene*>(OwnerScene) != nullptr) {
    RemovedInField = 1;
    for (uint16_t id : LinkedIds) {
      if (id == 0 || g_ObjectManager == nullptr) continue;
      auto* linked = dynamic_cast<KNHuman*>(g_ObjectManager->FindNodeInGroup2(id));
      // The link is cut only if the other character still names this one as its owner; one that
      // has since passed to another owner is left alone.
      if (linked != nullptr && linked->LinkedOwnerId == Id) linked->LinkedOwnerId = 0;
    }
  }
  ForgetEverywhere();
  ReleaseBodyTrails();
  ReleaseEffectLinks();
  ReleaseShadow();
  // The casts give the list one common type. The labels are only hidden here, not deleted, and any
  // of them may be null.
  for (SControl* label : {static_cast<SControl*>(ChatBalloon), static_cast<SControl*>(NameTag),
                          static_cast<SControl*>(BadgeText), static_cast<SControl*>(GuildMark),
                          static_cast<SControl*>(GuildText), static_cast<SControl*>(HpBar),
                          static_cast<SControl*>(MpBar), static_cast<SControl*>(ThirdBar),
                          static_cast<SControl*>(MinimapMarker), static_cast<SControl*>(TargetBar),
                          static_cast<SControl*>(TargetBarName)})
    if (label != nullptr) label->SetVisible(0);
  PartyMember = 0;
  // From here on packets for the old id no longer match in OnPacketEvent, and lookups by id no
  // longer compare equal to this character.
  Id = -1;
}

void KNHuman::ReleaseBodyTrails() {
  if (skinMesh == nullptr) return;
  // The mesh must not keep a pointer back to a character that is leaving. Both trails are then
  // replaced by nothing.
  skinMesh->owner = nullptr;
  skinMesh->ReplaceTrail(skinMesh->rightTrail, nullptr);
  skinMesh->ReplaceTrail(skinMesh->leftTrail, nullptr);
}

// Single links go through ReleaseKept and groups of links through ReleaseAll. The loops are split
// by link type, because one list can hold only one type. An effect link added to the class needs a
// line here too, or it outlasts the removal.
void KNHuman::ReleaseEffectLinks() {
  ReleaseAll(ShieldEffects);
  for (EffectLink<KNEffect>* link : {&AuxEffectA, &AuxEffectB, &SpareFxA, &SpareFxB, &AuxEffectC})
    ReleaseKept(*link);
  for (EffectLink<KNEffectBillBoard2>* link : {&HaloEffect, &Affect57AuraA, &Affect57AuraB, &Affect58Aura,
                                               &StealthMarker})
    ReleaseKept(*link);
  ReleaseKept(HeadMeshEffect);
  ReleaseKept(HoverModelEffect);
  ReleaseKept(CompanionEffect);
  ReleaseAll(HeadMarks);
  ReleaseAll(StatusEffects);
  ReleaseAll(OrbitEffects);
  ReleaseAll(BodyEffectsA);
  ReleaseAll(BodyEffectsB);
  ReleaseAll(BodyEffectsC);
  ReleaseAll(ButterflyEffects);
  ReleaseAll(OrbitMeshes);
}
