// The character's frame step: removal and death, labels, the walk along the route or a
// jump, turning, the drawn height, walking and standing, ground effects, lighting, the
// animation clocks and the end of a motion.
#include <algorithm>
#include <cmath>

#include "game/characters/CurrentFieldScene.h"
#include "game/characters/KNHuman.h"
#include "game/characters/drawing/HumanSizeTable.h"
#include "game/characters/labels/LabelPrefetch.h"
#include "game/characters/movement/MotionTables.h"
#include "game/core/TimerManager.h"
#include "game/core/data/GameTables.h"
#include "game/core/net/PlaySoundIndex.h"
#include "game/effects/KNEffect.h"
#include "game/effects/decals/KNShade.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/ui/controls/SMessageBox.h"
#include "game/ui/controls/SMessagePanel.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SProgressBar.h"
#include "game/ui/controls/SText.h"
#include "game/world/KNCamera.h"
#include "game/world/terrain/KNGround.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr uint32_t kRemovalDelay = 10000;
constexpr int kLastSegment = kRoutePoints - 2;  // segments read points i and i + 1

bool IsPlayerId(int32_t id) { return id >= 1 && id <= 999; }
bool Same(const RoutePoint& a, const RoutePoint& b) { return a.X == b.X && a.Z == b.Z; }

// The movement window's height at a point, in world units.
float WindowHeight(const KNScene& scene, float px, float pz) { return scene.GetMoveAttribute(px, pz) * 0.1f; }

}  // namespace

int KNHuman::FrameMove(uint32_t) {
  const uint32_t now = g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0;
  if (StepRemoval(now) || Removed != 0) return 1;
  PrefetchLabels(*this);
  if (Status.Hp > 0) AwaitingRespawn = 0;
  if (IsPlayerId(Id) && Status.Hp <= 0 && Dying == 0 && AwaitingRespawn == 0) {
    Die();
    if (Dying != 0) return 1;
  }
  if (HitFlash != 0 && now - HitFlashTime > 100) HitFlash = 0;
  if (StepLabels(now)) return 1;
  const float sink = StepLeaving(now);
  if (IsRemoved()) return 1;
  if (PendingHitTime != 0 && now > PendingHitTime) {
    ApplyHit(PendingHitValues[0]);
    PendingHitTime = 0;
    for (int32_t& v : PendingHitValues) v = 0;
  }
  StepSlam(now);
  if (skinType == 20 && LookParts[1].Mesh == 0 && now % 5000 < 100) PlaySoundIndexIfIdle(MotionSound(20, 1));
  if (MoveSpeed > 0 && static_cast<int>(1000.0f / MoveSpeed) == 0) {
    // A speed the frame step cannot time: the character stops where it is.
    if (KNScene* current = g_CurrentScene; current != nullptr && current->NoticePanel != nullptr) {
      current->NoticePanel->SetText("Crashed Character Unit Time", 0);
      current->NoticePanel->Show(1, 1);
    }
    return 1;
  }
  int segment = 0;
  float fraction = 0;
  StepRoute(&segment, &fraction);
  StepTurn(now);
  StepPosition(now, segment, fraction);
  UpdateAttachedEffects(now);
  StepHover(segment, JumpActive != 0 ? std::min(1.0f, (now - RouteStartTime) / 2000.0f) : fraction, sink);
  if (RideActive == 0) height = ComputeDisplayHeight();
  SetPosition(x + (RideActive != 0 ? RideOffsetX : 0), height, z + (RideActive != 0 ? RideOffsetZ : 0));
  if (StepWalkOrStand(now, segment)) return 1;
  // A character the server said has left (a first leave record of kind 0) stays while it
  // walks on, and goes once it stands: a later move of it names an id the field no longer
  // knows, and the field asks the server about it.
  if ((Motion == -1 || Motion == 0 || Motion == 1) && LeaveKind == 0) {
    BeginRemoval();
    return 1;
  }
  const int groundKind = StepGroundKind();
  StepDust(now, groundKind);
  StepFootprints(now, groundKind);
  StepGlow(now);
  if (skinMesh == nullptr || visible == 0) return 1;
  UpdateLighting(now);
  StepAnimation(now);
  UpdateMotionEffects(groundKind, now);
  if (KNShade* shade = shadowLink_.get(); shade != nullptr) {
    const KNSkinMesh* model = Mounted != 0 && MountMesh != nullptr ? MountMesh : skinMesh;
    shade->SetPosition(model->x, model->z);
  }
  return 1;
}

bool KNHuman::StepRemoval(uint32_t now) {
  if (RemovedTime == 0) return false;
  if (Removed == 0 && now - RemovedTime > kRemovalDelay) {
    RemovedTime = 0;
    MarkRemoved(this);
  }
  return true;
}

bool KNHuman::StepLabels(uint32_t now) {
  const bool balloonOn = ChatBalloonTime != 0 && static_cast<int32_t>(now - ChatBalloonTime) < ChatBalloonDuration;
  if (visible == 1) {
    HitTestCursor(0, 0);
    if (balloonOn)
      for (SText* label : {ChatBalloon, NameTag})
        if (label != nullptr && label->visible == 0) label->SetVisible(1);
  }
  const KNCamera* camera = g_ObjectManager != nullptr ? g_ObjectManager->GetCamera() : nullptr;
  if (MinimapMarker != nullptr && camera != nullptr && camera->target != nullptr) {
    const KNObject* f = camera->target;
    const float g = g_MinimapScale, u = g < 1.0f ? 74.0f : 86.0f;
    const float dx = (f->x - x) * 0.707107f, dz = (f->z - z) * 0.707107f;
    MinimapMarker->SetPos(u - 2 * (dx - dz) + 120 * g, 2 * (dz + dx) + u + 120 * g);
  }
  if (visible == 0) {
    for (SControl* label : {static_cast<SControl*>(NameTag), static_cast<SControl*>(HpBar),
                            static_cast<SControl*>(MpBar), static_cast<SControl*>(GuildMark),
                            static_cast<SControl*>(BadgeText), static_cast<SControl*>(ChatBalloon),
                            static_cast<SControl*>(GuildText)})
      if (label != nullptr) label->SetVisible(0);
    if (LeaveKind == 0) {
      BeginRemoval();
      return true;
    }
  }
  if (ChatBalloonTime != 0 && static_cast<int32_t>(now - ChatBalloonTime) > ChatBalloonDuration) {
    if (ChatBalloon != nullptr) ChatBalloon->SetVisible(0);
    ChatBalloonTime = 0;
    ChatBalloonDuration = 3000;
  }
  return false;
}

// Removes a leaving character when its time is up; the depth a dying monster has sunk to.
float KNHuman::StepLeaving(uint32_t now) {
  if (LeaveTime == 0) return 0;
  const bool bigBody = ClassCode == 56 && LookParts[0].Mesh == 0;
  const uint32_t limit = bigBody ? 600000 : 10000;
  const bool leaving = LeaveKind == 1 || LeaveKind == 2;
  if (now - LeaveTime > limit) {
    if (leaving) {
      LeaveTime = 0;
      BeginRemoval();
    }
    return 0;
  }
  if (!leaving || Dying != 1 || ClassCode == 68 || bigBody) return 0;
  const float left = static_cast<float>(LeaveTime + 10000 - now);
  return (left / 10000.0f - 1.0f) * scale * SkinSizeOf(skinType).Height * (ClassCode == 44 ? 4.0f : 1.0f);
}

bool KNHuman::StepRoute(int* segment, float* fraction) {
  const double clock = g_TimerManager != nullptr ? g_TimerManager->SmoothedTime : 0;
  const double elapsed = std::max(0.0, clock - static_cast<double>(RouteStartTime));
  int i = GetRouteProgress(static_cast<float>(elapsed), fraction);
  RouteActive = i < RouteCount ? 1 : 0;
  if (RouteActive == 0) i = RouteCount, *fraction = 1.0f;
  const int c = RouteCount;
  if (c + 1 < kRoutePoints && !Same(RoutePoints[c], RoutePoints[c + 1])) RouteCount = c + 1;
  // A route of 46 or 47 digits counts past the last segment; the points beyond n repeat
  // point n, so the last segment gives the same position.
  *segment = std::min(i, kLastSegment);
  // The segment is kept unreduced: reduced, a route of 46 or 47 digits would end on an
  // index that never equals the segment kept, and the character would face back toward
  // the route's start every frame (and so never turn again while it stands). Past the last
  // point it faces the last point, where it stands: no turn.
  if (i != RouteSegment) {
    const RoutePoint& next = RoutePoints[std::min(i + 1, kRoutePoints - 1)];
    FacePoint(next.X, next.Z);
    RouteSegment = i;
  }
  return RouteActive != 0;
}

void KNHuman::StepTurn(uint32_t now) {
  const float t = std::min(1.0f, static_cast<float>(now - TurnStartTime) * 0.005f);
  if (std::fabs(angle - TurnTargetAngle) <= 0.01745f) return;
  angle = TurnStartAngle + (TurnTargetAngle - TurnStartAngle) * t;
  if (IsRemoved()) return;
  // The whole rotation is written: a pitch or roll given before does not outlive a turn.
  const auto yawOnly = [](KNSkinMesh* model, float yaw) {
    if (model != nullptr) model->angles[0] = 0, model->angles[1] = yaw, model->angles[2] = 0;
  };
  if (Mounted != 0 && MountMesh != nullptr) {
    yawOnly(MountMesh, 2 * kPi - angle);
    yawOnly(skinMesh, 0);
  } else {
    yawOnly(skinMesh, -angle);
  }
}

void KNHuman::StepPosition(uint32_t now, int segment, float fraction) {
  RouteFraction = fraction;
  const RoutePoint& a = RoutePoints[segment];
  const RoutePoint& b = RoutePoints[segment + 1];
  x = a.X * (1 - fraction) + b.X * fraction;
  z = a.Z * (1 - fraction) + b.Z * fraction;
  if (JumpActive != 1) return;
  const float u = static_cast<float>(now - RouteStartTime) / 2000.0f;
  x = static_cast<float>(JumpStartCellX) * (1 - u) + static_cast<float>(DestCellX) * u + 0.5f;
  z = static_cast<float>(JumpStartCellZ) * (1 - u) + static_cast<float>(DestCellZ) * u + 0.5f;
  if (u > 1) JumpActive = 0;
}

void KNHuman::StepHover(int segment, float f, float sink) {
  const KNScene* current = g_CurrentScene;
  if (current == nullptr || current->Ground == nullptr) return;
  float ax = RoutePoints[segment].X, az = RoutePoints[segment].Z;
  float bx = RoutePoints[segment + 1].X, bz = RoutePoints[segment + 1].Z;
  if (JumpActive != 0) {
    ax = static_cast<float>(JumpStartCellX), az = static_cast<float>(JumpStartCellZ);
    bx = static_cast<float>(DestCellX), bz = static_cast<float>(DestCellZ);
  }
  const float ground = WindowHeight(*current, ax, az) * (1 - f) + WindowHeight(*current, bx, bz) * f;
  HoverHeight = ground;
  if (current->Kind == kKindSelectChar) HoverHeight = z >= 2060 ? 4.09f : 0.1f;
  if (Id > 1000) HoverHeight += sink;
  const bool running = Motion == 3, walking = Motion == 2, standing = Motion == 0 || Motion == 1;
  const bool attacking = Motion >= 4 && Motion <= 9;
  if (skinType == 20 && running) HoverHeight += LookParts[1].Mesh == 0 ? 1.2f : LookParts[1].Mesh == 2 ? 1.0f : 0;
  if (skinType == 24) {
    const bool lifted = MoveSpeed > 2 || PartyMember == 1;
    if (running || (walking && PartyMember == 1) || (standing && lifted)) HoverHeight += 1.2f;
    else if (attacking && lifted) HoverHeight += 1.1f;
  }
  if (CurrentFieldScene() == nullptr) return;
  float g = ground;
  if (g >= 12.5f) {
    g = current->GetGroundHeight(x, z);
    if (g <= -999) g = height < 12.5f ? height : 0;
  }
  const bool riderOfFlyer = Mounted != 0 && (MountType == 40 || MountType == 20 || MountType == 39 ||
                                             MountType == 45 || MountType == 46 || MountType == 47);
  const bool flyer = skinType == 40 || skinType == 20 || skinType == 39 || skinType == 8 || riderOfFlyer;
  const float clearance = Mounted != 0 && MountType == 59 ? 2.5f : flyer ? 8.0f : 3.5f;
  if (HoverHeight > g + clearance) HoverHeight = flyer ? g + 1.5f : Mounted != 0 ? g + 0.8f : g;
  if (g - 2.0f > HoverHeight && !flyer) HoverHeight = g;
}
