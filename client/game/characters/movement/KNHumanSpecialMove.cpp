// Special moves of the move record: dashes, portals and arrivals put the character at the
// destination at once, with a departure effect where it stood and an arrival effect where
// it lands; the own character also takes the camera, the field and the notices along.
#include <cmath>

#include "game/characters/CurrentFieldScene.h"
#include "game/characters/drawing/HumanAfterimage.h"
#include "game/characters/records/HumanRecordHelpers.h"
#include "game/characters/KNHuman.h"
#include "game/characters/movement/MoveRecordPoints.h"
#include "game/characters/movement/PacketMove.h"
#include "game/characters/movement/MotionTables.h"
#include "game/core/TimerManager.h"
#include "game/core/data/GameTables.h"
#include "game/core/net/PacketType.h"
#include "game/core/net/PlaySoundIndex.h"
#include "game/effects/FxSwitches.h"
#include "game/effects/bursts/KNEffectLevelUp.h"
#include "game/effects/meshes/KNEffectSkinMesh.h"
#include "game/effects/bursts/KNEffectStart.h"
#include "game/effects/skills/KNSkillJudgement.h"
#include "game/effects/skills/KNSkillTownPortal.h"
#include "game/field/hunt/BotPathRecorder.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/ui/SControl.h"
#include "game/world/KNCamera.h"
#include "platform/Clock.h"

namespace {

constexpr float kNorthLine = 3328.0f;  // z from which the camera keeps to the north's limits
constexpr int kDashSkill = 73;
constexpr int kDashSwitch = 52;
constexpr uint32_t kAfterimageLife = 3000;
constexpr float kTwoPi = 6.28318530718f;

KNCamera* Camera() { return g_ObjectManager != nullptr ? g_ObjectManager->GetCamera() : nullptr; }

// The movement window's height at a point (byte x 0.1).
float WindowHeight(const KNScene& scene, float px, float pz) {
  return static_cast<float>(scene.GetMoveAttribute(px, pz)) * 0.1f;
}

}  // namespace

// The order of steps matters here: the departure reads the old position, then the character is
// moved, and the arrival reads the new one. Without a field or an effect layer it returns 0 before
// touching anything, so the character stays where it was; otherwise it returns 1.
int KNHuman::OnSpecialMovePacket(const uint8_t* packet) {
  KNFieldScene* field = CurrentFieldScene();
  if (field == nullptr || field->EffectGroup == nullptr) return 0;
  const PacketMove record = PacketMove::Read(packet);
  const bool local = IsLocalPlayer();
  const float destX = FinePoint(record.DestX, record.DestOffsetX), destZ = FinePoint(record.DestZ, record.DestOffsetZ);
  // This must come before SetPositionAlias, because x, height and z still give the point the
  // character leaves, which the effects and the dash direction are built from.
  if (Concealed == 0) SpecialMoveDeparture(record);

  KNCamera* camera = Camera();
  if (local) {
    const bool toNorth = record.DestZ >= kNorthLine;
    // Row 25 is the last 128-cell row south of the line, as 3328 / 128 is 26. The branch therefore
    // runs only when the move crosses northwards; a move that stays on one side leaves the camera
    // alone.
    if (camera != nullptr && toNorth && static_cast<int>(z) / 128 <= 25) {
      camera->zoom = 20.0f;
      camera->distance = std::fmin(camera->distance, 20.0f);
    } else if (camera != nullptr && !toNorth && z >= kNorthLine) {
      // Coming back south gives the camera 4 more units of distance, but never beyond 20: 14
      // becomes 18, while 18 becomes 20.
      camera->distance = std::fmin(camera->distance + 4.0f, 20.0f);
      camera->zoom = 20.0f;
    }
    field->NorthArea = toNorth ? 1 : 0;
    // x and z are still the departure point, so this tests where the character came from: block
    // 25, 13, which is x 3200 to 3327 and z 1664 to 1791. The destination is tested separately on
    // the next line.
    const bool inGateBlock = static_cast<int>(x) / 128 == 3200 / 128 && static_cast<int>(z) / 128 == 1664 / 128;
    if (inGateBlock && record.DestX >= 3328 && record.DestX <= 3967 && record.DestZ >= 1024 && record.DestZ <= 1663) {
      field->specialAreaTime = platform::timeGetTime();
      if (field->specialAreaPanel != nullptr) field->specialAreaPanel->SetVisible(1);
    }
  }
  // Makes the destination cell both the walk target and the last sent move end, so neither still
  // names a cell from before the jump. It runs on both sides of the position change, so the fields
  // hold the destination whatever the setter does to them.
  auto takeWalkTarget = [&] {
    if (!local) return;
    field->moveTargetX = record.DestX, field->moveTargetY = record.DestZ;
    field->moveTargetFx = field->moveTargetFy = -1.0f;
    field->lastSentMoveEnd[0] = record.DestX, field->lastSentMoveEnd[1] = record.DestZ;
  };
  takeWalkTarget();
  // The window byte is a height in tenths, as everywhere else it is read.
  SetPositionAlias(destX, WindowHeight(*field, destX, destZ), destZ);
  CellX = record.DestX, CellZ = record.DestZ;
  takeWalkTarget();
  Dying = 0;

  SpecialMoveArrival(record);
  if (local) {
    // The yaw is saved before the field reload and put back only for a dash, so a dash keeps the
    // view direction. After other special moves the camera keeps whatever yaw the reload leaves.
    const float yaw = camera != nullptr ? camera->yaw : 0;
    // x and z are already the destination here, so the division picks the block the character
    // landed in: x 3400.5 gives 26.
    field->ReloadFieldSoft(static_cast<int>(x) / 128, static_cast<int>(z) / 128);
    if (camera != nullptr && record.Type == PacketType::MoveAction) camera->yaw = yaw;
    // One map entry covers 4 x 4 cells, with z choosing the row and x the column. The remainder
    // wraps cells beyond the map's side back into it.
    field->ArrivalAttribute = g_AttributeMap[record.DestZ / 4 % kAttributeMapSide][record.DestX / 4 % kAttributeMapSide];
    field->MoveNoticeFlag = 1;
    field->MoveNoticeTime = g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0;
    // The height is read once more because the reload comes after the first placement; this takes
    // it from the window as it stands now.
    SetPositionAlias(destX, WindowHeight(*field, destX, destZ), destZ);
  }

  // The effect point is the centre of the destination cell, not the fine point the character
  // stands on, and lies 0.05 above the ground.
  const float arrival[3] = {static_cast<float>(record.DestX) + 0.5f, WindowHeight(*field, x, z) + 0.05f,
                            static_cast<float>(record.DestZ) + 0.5f};
  if (record.Type == PacketType::MoveAction) {
    SetAnimation(1, 0);
    if (IsFollowedByCamera(this)) PlaySoundIndex(175);
  } else {
    SetAnimation(14, 0);
    if (Concealed == 0) {
      const float at[3] = {x, height, z};
      CreateEffect<KNEffectLevelUp>(at, 0);
      if (NameColorFlag == 0) CreateEffect<KNSkillTownPortal>(arrival, 1);
    }
  }
  RideActive = 0;
  if (local && field->rideActive == 1) field->FinishScriptedRide();
  if (local && g_BotPathRecorder.recording != 0) {
    BotPathRecorder& recorder = g_BotPathRecorder;
    // The time is stored relative to the start of the recording, not as plain server time.
    recorder.AddPoint({2, ServerNow() - recorder.recordingStart, record.StartX, record.StartZ, record.DestX, record.DestZ,
                       record.MoveKind});
    recorder.lastDestX = record.DestX, recorder.lastDestZ = record.DestZ;
  }
  return 1;
}

// Shows what is left behind at the old position, so it must run before the character is moved. A
// dash takes its own path and returns early; of the other moves, kind 5 shows nothing. The caller
// has already ruled out concealed characters.
void KNHuman::SpecialMoveDeparture(const PacketMove& record) {
  if (record.Type == PacketType::MoveAction) {
    // Only the own character's dash spends the own MP.
    if (IsLocalPlayer() && g_ObjectManager != nullptr)
      g_ObjectManager->OwnCharacter.Status.Mp -= g_SkillData[kDashSkill].ManaCost;
    if (FxIsEffectEnabled(kDashSwitch) != 0 && g_CurrentScene != nullptr) {
      const float cx = static_cast<float>(record.DestX) + 0.5f, cz = static_cast<float>(record.DestZ) + 0.5f;
      float dx = cx - x, dz = cz - z;
      // Within 0.1 of a cell (0.01 squared) the difference is too short to give a direction, so
      // the facing is used instead: angle 0 gives (-1, 0).
      if (dx * dx + dz * dz < 0.01f) dx = -std::cos(angle), dz = std::sin(angle);
      const float from[3] = {x, height, z};
      const float to[3] = {cx, WindowHeight(*g_CurrentScene, cx, cz), cz};
      // Both sequences get the same direction, one at the start and one at the destination, so
      // they line up along the dash.
      StartHumanSequence(57, from, dx, dz);
      StartHumanSequence(58, to, dx, dz);
    }
    SpawnDashAfterimage();
    return;
  }
  if (record.MoveKind == 5) return;
  const float at[3] = {x, height + 0.05f, z};
  // The variant is chosen by the same rule as in SpecialMoveArrival, so the portals at both ends
  // match.
  CreateEffect<KNSkillTownPortal>(at, record.MoveKind == 6 ? 2 : 1);
  if (g_TimerManager != nullptr)
    AutoAttackHoldTime = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(g_TimerManager->GetAttachment()));
}

// Leaves a copy of the character at the departure point for 3000 ms, frozen in its current motion
// row. When no image can be made, the dash simply goes without one.
void KNHuman::SpawnDashAfterimage() {
  KNEffectSkinMesh* image = NewCharacterImage(*this, true);
  if (image == nullptr) return;
  // A second skin kind of 0 or more means the image is mounted: skinMesh is then the mount and
  // secondModel the rider. Both use the same motion row, each looked up under its own skin type.
  const bool onMount = image->secondSkinKind >= 0;
  image->travelTime = kAfterimageLife;
  // The image keeps the pose the character (and its rider) had: its own movement type
  // never picks another motion.
  if (image->skinMesh != nullptr) image->skinMesh->SetMotion(MotionAnim(onMount ? MountType : skinType, Motion));
  if (onMount && image->secondModel != nullptr) image->secondModel->SetMotion(MotionAnim(skinType, Motion));
  image->phase = angle;
  // A full turn more is the same heading but a different number: angle 1 gives phase 1 and yaw
  // about 7.28. With left weapon class 101 the two are equal.
  image->yaw = LeftWeaponClass != 101 ? angle + kTwoPi : angle;
}

// Expects the character to stand at the destination already, since the ground height is read at x
// and z. Dashes, kind 5 and concealed characters show nothing here.
void KNHuman::SpecialMoveArrival(const PacketMove& record) {
  KNScene* current = g_CurrentScene;
  if (current == nullptr || Concealed != 0 || record.MoveKind == 5 || record.Type == PacketType::MoveAction) return;
  const float ground = WindowHeight(*current, x, z);
  const float flash[3] = {static_cast<float>(record.DestX) + 0.5f, ground + 0.05f,
                          static_cast<float>(record.DestZ) + 0.5f};
  CreateEffect<KNEffectStart>(flash, HasFullArrivalFlash(ClassCode) ? 0 : 1, nullptr);
  if (IsFollowedByCamera(this)) PlaySoundIndex(151);
  // Only this combination of kind, class and first look part gets the judgement, and it replaces
  // the portal. The effect starts just above the ground while the character is set 2 units below
  // it.
  if (record.MoveKind == 6 && ClassCode == 62 && LookParts[0].Mesh == 2) {
    SetPositionAlias(x, ground - 2.0f, z);  // rises out of the ground with the judgement
    const float rise[3] = {x, ground + 0.2f, z};
    CreateEffect<KNSkillJudgement>(rise, 4, 0.1f);
  } else {
    CreateEffect<KNSkillTownPortal>(flash, record.MoveKind == 6 ? 2 : 1);
  }
}
