// Facing, turning and dying: every walk and every death of a character runs through them.
#include <cmath>

#include "game/characters/CurrentFieldScene.h"
#include "game/characters/KNHuman.h"
#include "game/core/TimerManager.h"
#include "game/core/net/PlaySoundIndex.h"
#include "game/effects/KNEffect.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/bursts/KNEffectParticle.h"
#include "game/effects/skills/KNSkillExplosion2.h"
#include "game/effects/decals/KNShade.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SProgressBar.h"

namespace {

constexpr float kPi = 3.14159265358979f;

uint32_t Now() { return g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0; }

}  // namespace

// Sets up a turn that StepTurn then plays, from the present angle to the direction of the point.
// Facing the spot the character stands on has no direction, so that call changes nothing.
void KNHuman::FacePoint(float px, float pz) {
  if (px == x && pz == z) return;
  FacePointX = px, FacePointZ = pz;
  TurnTargetAngle = std::atan2(px - x, pz - z) + kPi / 2;
  // A finished turn can leave the angle outside 0 to 2 pi, since the target below may be shifted
  // past either end; one step back is enough before the next turn is measured.
  if (angle < 0) angle += 2 * kPi;
  if (angle > 2 * kPi) angle -= 2 * kPi;
  TurnStartAngle = angle;
  // The turn takes the short way round.
  if (TurnTargetAngle - angle < -kPi) TurnTargetAngle += 2 * kPi;
  // From angle 0.5 to target 4.71 the difference is 4.21, more than pi, so the target becomes
  // -1.57 and the turn covers 2.07 the other way.
  if (TurnTargetAngle - angle > kPi) TurnTargetAngle -= 2 * kPi;
  SegmentStartX = x, SegmentStartZ = z;
  SegmentDeltaX = px - x, SegmentDeltaZ = pz - z;
  // StepTurn measures the turn from this time and completes it in 200 ms.
  TurnStartTime = Now();
}

// Class 44 ignores the yaw asked for and turns to pi.
void KNHuman::TurnTo(float yaw) {
  TurnStartAngle = angle;
  TurnTargetAngle = ClassCode == 44 ? kPi : yaw;
}

void KNHuman::Die() {
  KNFieldScene* field = CurrentFieldScene();
  const bool local = field != nullptr && field->Player == this;
  // Done before the Dying test, so a repeated call still drops the player's auto attack target.
  if (local) field->autoAttackTarget = 0;
  if (Dying == 1) return;
  SkillSequenceOn = 0;
  SkillMotionIndex = SkillIndex = -1;
  for (int32_t& m : SkillMotions) m = -1;
  if (MpBar != nullptr) MpBar->SetVisible(0);
  if (local) field->attackStatusWord = 0;
  // The route ends at the point the character was walking to or from, whichever is nearer.
  const int current = std::min(RouteSegment + (RouteFraction > 0.5f ? 1 : 0), kRoutePoints - 1);
  // In segment 5 at fraction 0.7 the nearer point is 6, so points 7 onward become copies of it.
  // Equal neighbours are what StepWalkOrStand reads as the end of a route.
  for (int i = current + 1; i < kRoutePoints; ++i) RoutePoints[i] = RoutePoints[current];
  SetAnimation(11, 0);
  if (ClassCode == 44) Explode();
  for (uint8_t* flag : {&AffectFlag20, &AffectFlag2, &AffectFlag13, &AffectFlag1, &AffectFlag3, &AffectGlow,
                        &AffectFlag7, &AffectFlag11, &AffectFlag17, &AffectFlag9, &AffectFlag32, &AffectFlag15,
                        &AffectFlag22, &AffectFlag10, &AffectFlag29})
    *flag = 0;
  if (MinimapMarker != nullptr) MinimapMarker->SetVisible(0);
  if (local) field->DeathTime = Now();
  HitPointX = x, HitPointY = height + 1.5f, HitPointZ = z;
  NameColorFlag = 0;
  // Blocks a second run of the steps above, and lets StepLeaving sink the body.
  Dying = 1;
  ReleaseShadow();
  if (ClassCode == 56 && LookParts[0].Mesh == 0) SpawnLargeBodyDeath();
}

// The class-44 creature bursts when it dies.
void KNHuman::Explode() {
  const float burst[3] = {x, height + 2.0f, z};
  CreateEffect<KNEffectParticle>(burst[0], burst[1], burst[2], 4, 12, 0.05f, 0xFFFFAA00u, 0, 56, 1.0f, 0, 0.0f, 0.0f,
                                 0.0f, 1000u);
  CreateEffect<KNSkillExplosion2>(burst, 0, 210, 0x44444444u, 1.0f);
  if (auto* flash = CreateEffect<KNEffectBillBoard>(59, 2500, 0.2f, 0.2f, 0.2f, 0.003f, 1, 80)) {
    flash->SetColor(0xFFFFFFFF);
    flash->additiveBlend = 1;  // the device's additive-effects option is always on here
    flash->x = burst[0], flash->height = burst[1], flash->z = burst[2];
  }
  PlaySoundIndex(309);
}

// Can be called again without harm: once the link is empty it returns early.
void KNHuman::ReleaseShadow() {
  GroundShadow = nullptr;
  KNShade* shade = shadowLink_.get();
  if (shade == nullptr) return;
  // The shade must let go of the character before it is marked for removal, so that it holds no
  // pointer to a caster that may go first.
  shade->caster = nullptr;
  MarkRemoved(shade);
  shadowLink_ = nullptr;
}
