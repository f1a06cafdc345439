// The frame step's motion rules: standing at the end of a route (and the queued attack or
// skill of the player), walking or running along it, the animation clocks and what follows
// when a motion has played out.
#include "game/characters/CurrentFieldScene.h"
#include "game/characters/KNHuman.h"
#include "game/characters/movement/MotionTables.h"
#include "game/core/data/GameTables.h"
#include "game/effects/bursts/KNEffectParticle.h"
#include "game/effects/KNEffect.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/ui/controls/SMessageBox.h"
#include "game/ui/controls/SMessagePanel.h"

namespace {

// Exact comparison is enough, because a route's unused points are copies of its last point.
bool Same(const RoutePoint& a, const RoutePoint& b) { return a.X == b.X && a.Z == b.Z; }
bool IsAttack(int motion) { return motion >= 4 && motion <= 9; }

}  // namespace

// True when the frame step ends here (a queued action was started).
bool KNHuman::StepWalkOrStand(uint32_t now, int segment) {
  KNFieldScene* field = CurrentFieldScene();
  const bool local = IsLocalPlayer();
  // Two equal points mean the route has no more ground to cover in this segment, so the character
  // stands.
  if (Same(RoutePoints[segment], RoutePoints[segment + 1])) {
    // Motion 2 or 3 here means the walk has just ended. SetAnimation leaves that state, so the
    // arrival work and the queued action run once for each walk.
    if (Status.Hp > 0 && (Motion == 2 || Motion == 3)) {
      SetAnimation(1, 1, now);
      // Up to speed 10 just the points ahead are overwritten; above it the points already passed
      // are too, so the whole route collapses to where the character stands.
      for (int i = MoveSpeed <= 10 ? segment + 1 : 0; i < kRoutePoints; ++i) RoutePoints[i] = RoutePoints[segment];
      NoRouteDigits = 0;
      UpdateMoveSpeed();
      if (!local) return false;
      // The attack is looked at before the skill and returns, so one frame starts at most one
      // queued action.
      if (KNHuman* target = QueuedAttackTarget; target != nullptr) {
        if (field == nullptr) {
          AttackOrApproach(target, 0);
        } else if (field->autoAttackOn == 1) {
          field->autoAttackTarget = target->Id;
          AttackOrApproach(target, 0);
        } else if (g_AutoHuntMode != 0 || (field->botConfig != nullptr && field->botConfig->running != 0)) {
          AttackOrApproach(target, 0);
        }
        // The target is dropped even when none of the branches above attacked, and the frame step
        // still ends.
        QueuedAttackTarget = nullptr;
        return true;
      }
      if (KNHuman* target = QueuedSkillTarget; target != nullptr) {
        if (field != nullptr) {
          float ground[3] = {};
          D3DXVECTOR3 picked = field->PickGround(nullptr);
          ground[0] = picked.x, ground[1] = picked.y, ground[2] = picked.z;
          field->UseSkill(ground, now, 1, target);
        }
        QueuedSkillTarget = nullptr;
        return true;
      }
      return false;
    }
    if (Status.Hp <= 0 && Motion != 11 && LeaveKind == 4) {
      SetAnimation(12, 1, now);  // a dead party member lies down again every frame
    } else if (Status.Hp <= 0 && Motion != 11 && Motion != 12 && LeaveKind == 1) {
      SetAnimation(12, 0, now);
    } else if (Motion == 0 || Motion == 1) {
      if (NoRouteDigits == 1 && DashMove == 1 && MoveSpeed > 6)
        for (RoutePoint& p : RoutePoints) p = RoutePoints[segment];
      // A target still queued while the character is already standing was not picked up on arrival
      // and must not fire after some later walk.
      QueuedAttackTarget = QueuedSkillTarget = nullptr;
      if (NoRouteDigits == 1) UpdateMoveSpeed();
      NoRouteDigits = 0;
      DashMove = 0;
    }
    return false;
  }
  // A dash keeps its own motion while the character covers ground, so walking must not replace it.
  if (DashMove != 0) return false;
  // Some skin and mount types need a higher speed before they run: at MoveSpeed 3 most characters
  // run, while these still walk.
  const float runAbove = (skinType == 31 && scale > 0.7f) || (Mounted != 0 && MountType == 31 && MountScale > 0.7f) ||
                                 MountType == 40 || MountType == 20 || MountType == 39
                             ? 3.0f
                             : 2.0f;
  // Walking off breaks the player's own attack motion; other characters do not take this branch.
  if (local && IsAttack(Motion) && IsInAttackMotion(now)) {
    SkillMotionIndex = 0;
    SetAnimation(MoveSpeed > 2 ? 3 : 2, 1, now);
  }
  SetAnimation(MoveSpeed > runAbove ? 3 : 2, 1, now);
  return false;
}

void KNHuman::StepAnimation(uint32_t now) {
  // A rider dying on a mount is timed by the mount's motion, so the model, type and clock below
  // must all come from the mount together.
  const bool riderDies = Mounted != 0 && Motion == 11 && MountMesh != nullptr;
  const KNSkinMesh* reference = riderDies ? MountMesh : skinMesh;
  const int32_t skin = riderDies ? MountType : skinType;
  // Read before the models are stepped, so the length tested at the end belongs to the motion that
  // was playing when this frame began.
  const int32_t animation = reference->currentMotion;
  const int32_t frameTime = reference->frameTime;
  if (Mounted != 0 && MountMesh != nullptr) MountMesh->FrameMove();
  skinMesh->FrameMove();
  if (Side > 0 && CapeMesh != nullptr) CapeMesh->FrameMove();
  KNFieldScene* field = CurrentFieldScene();
  // A click on the ground breaks off the player's attack at once, without waiting for the route
  // step to see movement.
  if (IsLocalPlayer() && field != nullptr && field->groundClickFlag != 0 && IsAttack(Motion) &&
      IsInAttackMotion(now)) {
    SkillMotionIndex = 0;
    SetAnimation(MoveSpeed > 2 ? 3 : 2, 1, now);
  }
  if (now <= MotionStartTime + MotionLengthMs(MotionFrames(skin, animation), frameTime)) return;
  EndMotion(now);
}

// Decides what follows a finished motion. The order matters: repeating motions go on, then dying
// and the paired motions have fixed successors, then a skill chain continues, and what is left
// falls back to standing.
void KNHuman::EndMotion(uint32_t now) {
  const float trailFactor = Mounted == 1 ? 1.5f : 1.0f;
  if (MotionFlag == 1) {
    if (IsAttack(Motion)) StartTrails(trailFactor, now);  // a repeated attack
    return;
  }
  if (Motion == 11) {
    SetAnimation(12, 1, now);
    AnnounceDeath(now);
    return;
  }
  if (Motion == 13 || Motion == 15) {
    SetAnimation(Motion == 13 ? 24 : 26, 1, now);
    return;
  }
  const int j = SkillMotionIndex;
  // The limit of 2 keeps j + 1 within index 3. With SkillMotions[1] at 7 and SkillMotions[2] at
  // -1, index 0 plays motion 7 next and moves to 1; when that ends, the -1 stops the chain and the
  // character stands.
  if (SkillSequenceOn == 1 && j >= 0 && j <= 2 && SkillMotions[j + 1] != -1) {
    SkillMotionIndex = j + 1;
    SetAnimation(SkillMotions[j + 1], 0, now);
    return;
  }
  if (Motion == 19 || Motion == 23) StartTrails(trailFactor, now);
  // The chain is emptied before standing, or the next single motion to end would continue the old
  // skill.
  DashActive = 0;
  SkillSequenceOn = 0;
  SkillMotionIndex = -1;
  for (int32_t& m : SkillMotions) m = -1;
  ClearTrailFlags();
  SetAnimation(1, 1, now);
}

// After the dying motion: the player's notice, or how long another player's body stays.
void KNHuman::AnnounceDeath(uint32_t now) {
  if (ClassCode == 64 && FaceItem == 397) {
    Concealed = 1;
    CreateEffect<KNEffectParticle>(x, height, z, 0, 8, 10.0f, 0xFFFF3333u, 1, 56, 1.0f, 0, 0.0f, 0.0f, 0.0f, 1000u);
  }
  KNFieldScene* field = CurrentFieldScene();
  const bool reviveMode = field != nullptr && field->resurrectionEnabled == 1;
  // The player may answer the return question (a click opens it while the dying motion still
  // plays) before this motion ends: the respawn request is then counting down, and the
  // question is not asked again.
  const bool returnAnswered = field != nullptr && field->delayedSendState[0] == 1;
  // The player returns from this block before any leave record is written, so their own body is
  // not timed for removal.
  if (IsLocalPlayer()) {
    KNScene* current = g_CurrentScene;
    if (reviveMode) {
      if (current->NoticePanel != nullptr) {
        current->NoticePanel->SetText("Você morreu. Aguarde um membro do grupo te ressuscitar.", 8000);
        current->NoticePanel->Show(1, 1);
      }
    } else if (GetCellBit0() == 0 && current->QuestionBox != nullptr && !returnAnswered) {
      current->QuestionBox->SetMessage(StrDef(27), 11, nullptr);
      current->QuestionBox->SetVisible(1);
    }
    return;
  }
  // Ids from 1000 up are not players, and their leave records are not set here.
  if (Id >= 1000) return;
  if (reviveMode) {
    // StepLeaving removes only kinds 1 and 2, so a body of kind 4 stays, and StepWalkOrStand keeps
    // it lying down.
    LeaveKind = 4;
    return;
  }
  // A leave time already running is kept, so the end of the motion does not prolong the body's
  // stay. StepLeaving removes it once more than 10000 ms have passed, or 600000 for the large
  // class 56 body.
  if (LeaveTime == 0) LeaveTime = now;
  LeaveKind = 1;
}
