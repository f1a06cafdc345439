// The own character's movement driven by the frame: keyboard walking, the follow-up of a
// click-to-walk, a resurrection waiting for the player to stop, and the automatic attack.
#include <cmath>

#include "game/characters/KNHuman.h"
#include "game/core/Log.h"
#include "game/core/app/NewApp.h"
#include "game/core/data/MoveWindow.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/controls/SCursor.h"
#include "game/world/KNCamera.h"
#include "platform/MessageBox.h"
#include "platform/MessageLoop.h"

namespace {

// Moves and fights for the own character frame by frame, out of state that earlier input left in
// the scene. The keyboard step turns the camera direction into a target point, and both walking
// paths keep that point in moveTargetFx/Fy with its whole cell in moveTargetX/Y, so the follow-up
// can restart a walk the keyboard began. Walking by key also drops the automatic attack's target.
// The resurrection and the automatic attack both hold back while the player's motion is a walking
// one.
constexpr float kResurrectDrift = 0.05f;
constexpr uint32_t kResurrectWaitMs = 1500, kApproachPauseMs = 200;

bool Walking(const KNHuman& h) { return h.Motion == 2 || h.Motion == 3; }

}  // namespace

// Keyboard walking heads for a point ahead of the camera, 1.5 s of the move speed away.
void KNFieldScene::StepKeyboardWalking(uint32_t now) {
  const CharacterRecord* record = OwnCharacterRecord();
  if (record == nullptr || record->Status.Hp <= 0 || keyWalkActive != 1) return;
  if (g_SCursor != nullptr && g_SCursor->carryState != 0) return;
  if (g_ObjectManager == nullptr || g_ObjectManager->Camera == nullptr) return;
  float dir[3];
  g_ObjectManager->Camera->GetViewDirection(dir);
  // At a move speed of 2 the point lies 3 units ahead, or 3 behind when walking backwards. The
  // vertical part of the direction is dropped without rescaling the rest.
  const float reach = Player->MoveSpeed * 1.5f * (keyWalkBackwards == 1 ? -1.0f : 1.0f);
  const float tx = Player->x + dir[0] * reach, tz = Player->z + dir[2] * reach;
  const int cx = static_cast<int>(tx / 4), cz = static_cast<int>(tz / 4);
  // The sign is tested on the floats because the cast truncates towards zero: -2 / 4 would give
  // cell 0 and pass. Cell 1023 ends just below 4096.
  if (tx < 0 || tz < 0 || cx > 1023 || cz > 1023) {
    // Only a corrupt position leads off the map: the client stops rather than walk there.
    LogPrintf("\nWrong Position [X:%d Y:%d]\n", static_cast<int>(tx), static_cast<int>(tz));
    platform::MessageBox(g_hWnd, "Wrong Character Information.", "Error", platform::MB_SYSTEMMODAL);
    platform::PostMessage(g_hWnd, platform::WM_CLOSE, 0, 0);
    return;
  }
  // Only the destination is tested for the 0x80 bit here, not the ground on the way to it.
  if ((GetWorldAttribute(static_cast<int>(tx), static_cast<int>(tz)) & 0x80) == 0) StepKeyboardWalk(tx, tz, now);
}

int KNFieldScene::StepKeyboardWalk(float x, float z, uint32_t now) {
  if (Player->StepLock == 1 || now - interactionTime < 1000) return 1;
  if (Player->Mounted == 0 && Player->Motion == 0) return 1;
  const bool hasTarget = Player->QueuedAttackTarget != nullptr || Player->QueuedSkillTarget != nullptr;
  const bool attacking = Player->IsInAttackMotion(now);
  // A queued target holds the keys off for a second after the last attack, unless the attack
  // motion is still running; in that case the next line drops the queue.
  if (hasTarget && now - lastAttackTime < 1000 && !attacking) return 1;
  if (attacking) Player->QueuedAttackTarget = Player->QueuedSkillTarget = nullptr;
  if (Player->Motion >= 4 && Player->Motion <= 9) {
    // The windup cannot be cut short; the rest of the attack motion can, and gives way to a
    // walking one.
    if (Player->IsInAttackWindup(now)) return 1;
    if (attacking) {
      Player->HoldFlag = 0;
      Player->SetAnimation(Player->MoveSpeed > 2 ? 3 : 2, 0);
    }
  }
  if (Ground == nullptr) return 1;
  Player->UpdateMoveSpeed();
  if (x == Player->x && z == Player->z) return 1;
  moveTargetFx = x, moveTargetFy = z;
  moveTargetX = static_cast<int32_t>(x), moveTargetY = static_cast<int32_t>(z);
  // A route under way is left alone and only the stored target moves on; a new walk starts once
  // 90% is done or no progress stands.
  if (Player->RouteFraction >= 0.9f || Player->RouteFraction == 0) {
    const float point[2] = {moveTargetFx, moveTargetFy};
    Player->WalkTo({moveTargetX, moveTargetY, 0, 0, point});
  }
  autoAttackTarget = 0;
  Player->QueuedAttackTarget = Player->QueuedSkillTarget = nullptr;
  CursorCharacter = nullptr;
  pendingPickUpItem = 0;
  return 1;
}

// A click-to-walk that ended short of its point, or drifted off it, walks on.
void KNFieldScene::StepWalkFollowUp() {
  // A negative moveTargetFx means there is no point to walk to.
  if (Player->JumpActive != 0 || moveTargetFx < 0) return;
  const float threshold = Player->MoveSpeed >= 5 ? 0.8f : 0.9f;
  const bool offTarget = static_cast<int>(Player->x) != moveTargetX || static_cast<int>(Player->z) != moveTargetY;
  const bool pointInCell = static_cast<int>(moveTargetFx) == moveTargetX && static_cast<int>(moveTargetFy) == moveTargetY;
  // Drift counts only inside the target cell: standing at 100.2 for a point at 100.5 is 0.3 off,
  // so the player walks on.
  const bool drifted = !offTarget && pointInCell && Player->NoRouteDigits == 0 &&
                       std::hypot(Player->x - moveTargetFx, Player->z - moveTargetFy) > kResurrectDrift;
  const float progress = Player->RouteFraction;
  if ((progress >= threshold || progress == 0) && (offTarget || drifted)) {
    const float point[2] = {moveTargetFx, moveTargetFy};
    Player->WalkTo({moveTargetX, moveTargetY, 0, 0, point});
  }
}

void KNFieldScene::StepPendingResurrection(uint32_t now) {
  if (pendingResurrectTarget == 0) return;
  KNHuman* target = g_ObjectManager != nullptr ? dynamic_cast<KNHuman*>(g_ObjectManager->FindNode(pendingResurrectTarget)) : nullptr;
  const bool moved = std::fabs(Player->x - pendingResurrectPos[0]) > kResurrectDrift ||
                     std::fabs(Player->z - pendingResurrectPos[1]) > kResurrectDrift;
  // Any of these drops the request for good, so a later stop does not revive it.
  if (now - pendingResurrectTime > kResurrectWaitMs || moved || target == nullptr || !IsDeadPartyMember(target)) {
    pendingResurrectTarget = 0;
    return;
  }
  if (Walking(*Player)) return;
  // Cleared before the start, so one request leads to one attempt.
  pendingResurrectTarget = 0;
  StartResurrection(target->Id);
}

// The automatic attack strikes the locked target whenever the interval allows and the
// player stands; a dead target is let go.
void KNFieldScene::StepAutoAttack(uint32_t now) {
  KNHuman* target = AutoAttackHuman();
  if (autoAttackOn != 1 || target == nullptr || g_ObjectManager == nullptr) return;
  if (target->Dying != 0) {
    autoAttackTarget = 0;
    return;
  }
  if (now <= lastAttackTime + AttackInterval() || Walking(*Player) || now - lastApproachTime <= kApproachPauseMs) return;
  // The player's own guild and its ally are spared.
  const uint16_t own = Player->GuildId, ally = static_cast<uint16_t>(g_ObjectManager->allyGuildId);
  const uint32_t before = lastAttackTime;
  // Guild 0 means none, so a player without a guild spares nobody, and an ally id of 0 matches no
  // target.
  const bool friendly = own != 0 && target->GuildId != 0 && (target->GuildId == own || target->GuildId == ally);
  if (!friendly) Player->AttackOrApproach(target, 0);
  if (target->ClassCode == 66 && target->ClassAffectFlag == 1 && Player->CounterAffectFlag == 0) autoAttackTarget = 0;
  // An unchanged lastAttackTime means no strike was made, so the next try waits 200 ms. A spared
  // target stays locked and takes this path too.
  if (lastAttackTime == before) lastApproachTime = now;
}
