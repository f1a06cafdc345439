/*
 * Sets up and tears down a character and keeps its place, heading, size and look codes in step
 * with its models. The placement setters store the character's own position and angle, then pass
 * them to the body or, when mounted, to the mount with the body at zero. The Alias setters build
 * on them and also collapse the route or turn onto the new place. Setters guarded by IsRemoved
 * change nothing once RemovedTime is set. The body scale has to be computed before SetFaceItem,
 * which may multiply it, and before SetPosition, which reads it.
 */
#include "game/characters/KNHuman.h"

#include <cmath>
#include <cstring>

#include "game/characters/drawing/HumanSizeTable.h"
#include "game/core/data/ItemEquip.h"
#include "game/core/data/ItemRules.h"
#include "game/core/data/MoveWindow.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SText.h"

int32_t g_HumanCount = 0;

namespace {

constexpr float kPi = 3.14159265358979f;

void PlaceModel(KNSkinMesh* model, float px, float pheight, float pz) {
  if (model != nullptr) model->x = px, model->y = pheight, model->z = pz;
}

void TurnModel(KNSkinMesh* model, float a, float yaw, float c) {
  if (model != nullptr) model->angles[0] = a, model->angles[1] = yaw, model->angles[2] = c;
}

}  // namespace

KNHuman::KNHuman(KNScene* owner) {
  // Relies on the null initialisers of MinimapMarker and ChatBalloon, which ResetState deletes or
  // tests.
  ResetState();
  ++g_HumanCount;
  OwnerScene = owner;
  if (owner != nullptr) scene = owner;
  if (g_CurrentScene != nullptr) BuildLabels();
}

KNHuman::~KNHuman() {
  --g_HumanCount;
  ForgetEverywhere();
  ReleaseShadow();
  DeleteLabels();
  delete skinMesh;
  // skinMesh is inherited, so it is cleared for the base destructor, which runs after this body.
  skinMesh = nullptr;
  delete CapeMesh;
  delete MountMesh;
}

// The model stands half a scaled skin radius away from the character's own point, in a direction
// taken from angle. At angle 0, scale 0.9 and radius 1 it is shifted by 0.45 along x. SetAngle
// alone does not move it, so the shift follows a new angle at the next SetPosition.
void KNHuman::SetPosition(float px, float pheight, float pz) {
  if (IsRemoved()) return;
  x = px, height = pheight, z = pz;
  float ca = 1, sa = 0;
  angleSinCos_.Of(angle, &ca, &sa);
  if (Mounted == 0) {
    const float r = scale * SkinSizeOf(skinType).Radius * 0.5f;
    PlaceModel(skinMesh, px + ca * r + (ClassCode == 44 ? 0.5f : 0.0f), pheight, pz - sa * r);
    return;
  }
  const float r = scale * SkinSizeOf(MountType).Radius * 0.5f;
  PlaceModel(MountMesh, px + ca * r, pheight, pz - sa * r);
  PlaceModel(skinMesh, 0, 0, 0);  // its place on the mount
}

void KNHuman::SetAngle(float a, float yaw, float c) {
  if (IsRemoved()) return;
  angle = yaw;
  if (Mounted == 0) {
    TurnModel(skinMesh, a, -yaw, c);
    return;
  }
  // 2 * kPi - yaw is the same heading as the -yaw given to an unmounted body.
  TurnModel(MountMesh, a, 2 * kPi - yaw, c);
  TurnModel(skinMesh, 0, 0, 0);
}

void KNHuman::SetPositionAlias(float px, float pheight, float pz) {
  if (IsRemoved()) return;
  SetPosition(px, pheight, pz);
  SegmentDeltaX = SegmentDeltaZ = 0;
  HoverHeight = pheight;
  DestCellX = static_cast<int32_t>(x), DestCellZ = static_cast<int32_t>(z);
  FacePointX = SegmentStartX = x;
  FacePointZ = SegmentStartZ = z;
  for (RoutePoint& p : RoutePoints) p = {x, z};
  CellX = DestCellX, CellZ = DestCellZ;
}

void KNHuman::SetAngleAlias(float a, float yaw, float c) {
  if (IsRemoved()) return;
  // Class 44 ignores the requested yaw and always faces kPi. Equal start and target angles leave
  // no turn to play.
  SetAngle(a, ClassCode == 44 ? kPi : yaw, c);
  TurnStartAngle = TurnTargetAngle = angle;
}

// Does not itself assign height, angle, Mounted or the model pointers. It can run repeatedly,
// since the deleted marker is set to null.
void KNHuman::ResetState() {
  delete MinimapMarker;
  MinimapMarker = nullptr;
  if (ChatBalloon != nullptr) ChatBalloon->SetVisible(0);
  std::memset(Name, 0, sizeof Name);
  std::memset(GuildName, 0, sizeof GuildName);
  for (LookPart& p : LookParts) p = {};
  std::memset(LookGrades, 0, sizeof LookGrades);
  std::memset(LookRefines, 0, sizeof LookRefines);
  Status = {};
  Affects = {};
  ClearAffectFlags(false);
  PendingSkillTime = 0, PendingSkillPointX = PendingSkillPointY = PendingSkillPointZ = 0;
  PendingSkillTarget = nullptr, PendingSkill = PendingSkillParam = 0;
  LungePointX = LungePointZ = 0;
  LeftItem = RightItem = 0;
  LeftTrail = RightTrail = 0;
  LeftTrailLength = RightTrailLength = 0;
  x = z = 0;
  type = 3;
  Motion = -1;
  for (int32_t& m : SkillMotions) m = -1;
  SkillMotionIndex = SkillIndex = -1;
  SkillSequenceOn = 0;
  MotionFlag = 1;
  MoveSpeed = 2.0f;
  WeaponMotionType = 0;
  CellX = CellZ = 0;
  DestCellX = DestCellZ = -1;
  // 47 is the index of the last of the 48 route points.
  RouteCount = 1, RouteSegment = 47;
  LeaveKind = -1;
  Dying = PartyMember = AwaitingRespawn = 0;
  CursorOver = AttackInterval = 0;
  // Every time stamp of the frame update, labels, attached and motion effects and combat.
  MotionStartTime = RouteStartTime = WalkHoldTime = TurnStartTime = 0;
  AutoAttackHoldTime = LeaveTime = HitFlashTime = PendingHitTime = SlamTime = 0;
  DustTime = FootprintDecalTime = GlowTime = RunGlowTime = ChatBalloonTime = 0;
  ShieldPulseTime = DashImageTime = SlashPulseTime10 = TrailImageTime = SlashPulseTime23 = 0;
  FireSparkTime = SlashPulseTime61 = DashStartTime = SignatureFxStart = 0;
  SplashTime = AuraTime = FootprintTime = SwingTime = WhooshTime = 0;
  ChatBalloonDuration = 3000;
}

void KNHuman::SetFaceItem(int16_t item) {
  if (IsRemoved()) return;
  ItemData face;
  face.ItemIndex = item;
  ClassCode = GetItemAbility(&face, 18);
  skinType = ItemClassToWeaponType(ClassCode);
  // Every caller computes the scale afresh first, so this grows it once per look.
  if (item == 25) scale *= 1.0f + 0.003f * static_cast<float>(Status.Attributes[3]);
}

// Sets the scale from scratch, so repeated calls do not add up. A value of 500 gives (500 / 4000 +
// 1) * 0.9 = 1.0125 for a player and (500 / 2000 + 1) * 0.9 = 1.125 for a monster. Below level 500
// a player's value is capped at 500.
void KNHuman::UpdateBodyScale(float value) {
  // Ids from 1000 up count as monsters, except in the character selection scene.
  const bool monster = Id >= 1000 && (g_CurrentScene == nullptr || g_CurrentScene->Kind != kKindSelectChar);
  float divisor = 2000.0f;
  if (!monster) {
    divisor = 4000.0f;
    if (value > 500.0f && Status.Level < 500) value = 500.0f;
  }
  scale = (value / divisor + 1.0f) * 0.9f;
}

float KNHuman::ComputeDisplayHeight() {
  KNScene* current = g_CurrentScene;
  if (current == nullptr) return 0;
  // This case and the class 50 case also overwrite HoverHeight; the paths below only read it.
  if (ClassCode == 45 && LookParts[7].Mesh == 0) return HoverHeight = 0;
  if (ClassCode == 50 && current->Ground != nullptr) {
    const int cx = static_cast<int>(x) - g_MoveOriginX, cz = static_cast<int>(z) - g_MoveOriginZ;
    const bool inside = cx >= 0 && cx < 256 && cz >= 0 && cz < 256;
    // Rows are z and columns are x. A byte of 25 gives height 2.5, and a cell outside the 256 x
    // 256 window gives -1000.
    const float byte = inside ? static_cast<float>(current->MoveWindow[cz][cx]) : -10000.0f;
    return HoverHeight = byte * 0.1f;
  }
  static constexpr int kHoverSkins[] = {8, 20, 24, 39, 40};
  static constexpr int kHoverMounts[] = {20, 39, 40, 45, 46, 47};
  bool hovers = false;
  for (int t : kHoverSkins) hovers = hovers || skinType == t;
  if (Mounted != 0)
    for (int t : kHoverMounts) hovers = hovers || MountType == t;
  hovers = hovers || (skinType == 5 && LookParts[0].Mesh != 1);
  if (!hovers || std::fabs(height - HoverHeight) <= 0.1f) return HoverHeight;
  // Goes nine tenths of the way from HoverHeight to the actual height: from 1 towards 3 gives 2.8.
  // Differences up to 0.1 were already answered with HoverHeight.
  return HoverHeight - (HoverHeight - height) * 0.9f;
}

int KNHuman::GetHitSplashKind() const {
  if (ClassCode == 44 || ClassCode == 45) return 56;
  const LookPart& head = LookParts[0];
  // For class 25, head mesh 3 counts only with texture 8, while mesh 12 counts with any texture.
  const bool looks = (ClassCode == 25 && ((head.Mesh == 3 && head.Texture == 8) || head.Mesh == 12)) ||
                     (ClassCode == 28 && head.Mesh == 2) || (ClassCode == 16 && head.Mesh == 6);
  const bool skins = skinType == 11 || skinType == 26 || skinType == 35 || skinType == 36;
  return looks || skins ? 89 : 0;
}

void KNHuman::SetSide(int code) {
  static constexpr int kSide1[] = {0, 2, 8, 9, 11, 24, 27, 31, 34};
  static constexpr int kSide2[] = {1, 3, 12, 13, 14, 25, 28, 30, 32, 35};
  static constexpr int kSide3[] = {6, 7, 15, 16, 17, 19, 26, 29, 33, 36};
  auto in = [code](const auto& list) {
    for (int c : list)
      if (c == code) return true;
    return false;
  };
  // The lists share no code, so the test order does not matter. Any unlisted code, such as 4 or
  // 10, gives side 4, never 0.
  Side = in(kSide1) ? 1 : in(kSide2) ? 2 : in(kSide3) ? 3 : 4;
}

int GetLocalPlayerClassTier() {
  const CharacterRecord* record = OwnCharacterRecord();
  if (record == nullptr || record->Equipment[0].Effects[1].Value == 0) return 0;  // byte 145
  // Bit 30 separates tier 2 from tier 1, but only once the equipment effect tested above is
  // non-zero.
  return (record->LearnedSkills >> 30 & 1) != 0 ? 2 : 1;
}
