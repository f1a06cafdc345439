// Skin building: the look members become the body, cape and mount models. InitObject runs
// on every look change; the device hooks rebuild the models' meshes after a reset.
#include <algorithm>
#include <initializer_list>

#include "game/characters/KNHuman.h"
#include "game/characters/drawing/HumanSizeTable.h"
#include "game/characters/look/EquipmentRules.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/weapons/KNEffectSWSwing.h"
#include "game/field/KNFieldScene.h"
#include "game/render/skin/KNSkinMesh.h"

namespace {

// Builds the body, cape and mount models from the look members. InitObject first corrects the
// parts and grades by costume, skin type and class, then makes the body, the cape and the mount in
// that order, and last sets the animation and the effects that depend on them. The corrections are
// written into the look members themselves, so a later run starts from the corrected values unless
// the look was applied again. RestoreDeviceObjects repeats only the building, with the head mesh
// rule, after a device reset.
constexpr int kCostumeHelm = 100;
constexpr int kCapeSkin = 85;

bool OneOf(int v, std::initializer_list<int> list) { return std::find(list.begin(), list.end(), v) != list.end(); }

// Packs mesh and texture of part i into words 2i and 2i + 1. The caller owns the model and must
// call Build itself, which leaves room to set the owner first. Null refines are passed on for the
// cape and the mount.
KNSkinMesh* NewModel(const LookPart* parts, const uint8_t* grades, int32_t skin, int32_t variant,
                     const uint8_t* refines, int costume, int flagA, int flagB) {
  uint16_t look[kLookParts * 2];
  for (int i = 0; i < kLookParts; ++i) look[2 * i] = parts[i].Mesh, look[2 * i + 1] = parts[i].Texture;
  return new KNSkinMesh(look, grades, skin, variant, refines, 1, static_cast<uint16_t>(costume), flagA, flagB);
}

void SetScale(KNSkinMesh* model, float s) { model->scaleX = model->scaleY = model->scaleZ = s; }

KNFieldScene* CurrentField() { return dynamic_cast<KNFieldScene*>(g_CurrentScene); }

}  // namespace

// Parts first..last take part 0, with their grades, second grades and refines.
void KNHuman::CopyHeadTo(int first, int last) {
  for (int p = first; p <= last; ++p) {
    LookParts[p] = LookParts[0];
    LookGrades[p] = LookGrades[0];
    LookGrades[8 + p] = LookGrades[8];
    LookRefines[p] = LookRefines[0];
  }
}

int KNHuman::InitObject() {
  UpdateNameTag(0);
  ReleaseBodyTrails();
  // 0 means no costume, kCostumeHelm a helm costume that keeps the body's skin type, and any other
  // value a costume skin. It decides which of the later rules run.
  const int costumeMode = TidyLook();
  delete skinMesh;
  skinMesh = nullptr;
  // Skipped for a costume, so that these rules do not overwrite the parts and grades TidyLook has
  // just set.
  if (costumeMode == 0) ApplySkinPartRules();
  if (ClassCode == 40) LookParts[6].Mesh = LookParts[7].Mesh = 0;
  if (OneOf(skinType, {11, 37, 44})) CopyHeadTo(1, 4);
  if (OneOf(skinType, {26, 35})) CopyHeadTo(1, 2);
  if (OneOf(ClassCode, {39, 40, 63})) CopyHeadTo(1, 5);
  int variantFlag = OneOf(ClassCode, {4, 8, 36, 39, 40, 60, 63}) ? 1 : 0;
  if (ClassCode == 62 && LookParts[0].Mesh == 2) LookGrades[0] = LookGrades[1] = 4, variantFlag = 0;
  variantFlag = ApplyHeadMeshRule(variantFlag);
  // A full costume is drawn on skin type 0 for every class but 1, 2, 4 and 8. This has to come
  // after the rules that test the character's own skin type.
  if (costumeMode != 0 && costumeMode != kCostumeHelm && !OneOf(ClassCode, {1, 2, 4, 8})) skinType = 0, variantFlag = 1;
  const int variant = GetCostumeSkinVariant(variantFlag, CostumeItem, ClassCode);
  // Placed after all the rules that set grades, so none of them can leave a grade on an invisible
  // character. The saved copies are not touched.
  if (Invisible != 0) {
    std::fill(std::begin(LookGrades), std::end(LookGrades), 0);
    std::fill(std::begin(MountLook.Grades), std::end(MountLook.Grades), 0);
  }
  skinMesh = MakeBodyModel(variant, costumeMode, OneOf(ClassCode, {26, 33, 40, 63}) ? 1 : 0);
  ScaleBodyModel();
  if (!IsRemoved())
    for (KNEffectSWSwing* trail : {skinMesh->rightTrail, skinMesh->leftTrail})
      if (trail != nullptr) trail->auraKind = 0;
  delete CapeMesh;
  CapeMesh = nullptr;
  // The cape must exist before RebuildSkin, which turns it to the riding pose during a ride.
  MakeCape(costumeMode);
  RebuildSkin();
  // A character without HP gets animation 12 instead of 1, so a look change does not put a dead
  // one back on its feet.
  if (Status.Hp > 0) {
    SetAnimation(1, 1);
  } else {
    LeaveKind = 4;
    SetAnimation(12, 1);
  }
  BuildClassEffects();
  UpdateShadow();
  // Reads Mounted and MountType, which RebuildSkin may have changed, so it can't move above that
  // call.
  if (!IsRemoved()) SetFootprintKind();
  MakeShieldPulses();
  return 1;
}

// Returns the costume mode. A costume skin goes first; otherwise the helm items 3503..3506 replace
// parts 1 to 5, and any other helm leaves the look as it is and returns 0.
int KNHuman::TidyLook() {
  if (UsesCostumeSkin(CostumeItem, ClassCode)) return ApplyCostumeSkin();
  if (HelmItem < 3503 || HelmItem > 3506) return 0;
  LookParts[1] = {};
  for (int p = 2; p <= 5; ++p) LookParts[p].Texture = 0;
  // The face item picks one mesh for parts 2 to 5: 27 lies in 26..29 and gives 76. A face outside
  // the four groups keeps the meshes, though their textures are already cleared.
  int mesh = 0;
  if (FaceItem >= 6 && FaceItem <= 9) mesh = 95;
  if (FaceItem >= 16 && FaceItem <= 19) mesh = 97;
  if (FaceItem >= 26 && FaceItem <= 29) mesh = 76;
  if (FaceItem >= 36 && FaceItem <= 39) mesh = 78;
  if (mesh != 0)
    for (int p = 2; p <= 5; ++p) LookParts[p].Mesh = static_cast<uint16_t>(mesh);
  // Here the head replaces parts 1 to 5 completely, including a mesh set just above for class 63.
  // In the other case all 16 grades and kinds are zeroed.
  if ((FaceItem >= 22 && FaceItem <= 25) || ClassCode == 63)
    CopyHeadTo(1, 5);
  else
    std::fill(std::begin(LookGrades), std::end(LookGrades), 0);
  return kCostumeHelm;
}

// Many skin types have no helm part of their own and repeat part 0 there. Six of them also get
// fixed grades in place of the item grades; entry 10 is the kind of part 2.
void KNHuman::ApplySkinPartRules() {
  if (OneOf(skinType, {2, 3, 4, 5, 6, 7, 8, 10, 12, 20, 21, 22, 23, 24, 25, 28, 29, 30, 31, 33, 36, 39, 40, 43, 45,
                       46, 47, 53, 54, 55, 56, 57, 58, 59}))
    CopyHeadTo(1, 1);
  if (!OneOf(skinType, {45, 46, 53, 55, 56, 57})) return;
  std::fill(std::begin(LookGrades), std::end(LookGrades), 0);
  switch (skinType) {
    case 45: LookGrades[2] = 8, LookGrades[10] = 2; break;
    case 46: LookGrades[2] = 13, LookGrades[10] = 2; break;
    // Also replaces the scale that UpdateBodyScale set; ScaleBodyModel uses it later in the same
    // InitObject run.
    case 53: std::fill(LookGrades, LookGrades + 3, 13), scale = 2.0f; break;
    case 55:
      LookGrades[0] = LookGrades[1] = 13;
      g_SkinSizes[55] = {0.449f, 0.449f};  // every type-55 character from then on
      break;
    default: std::fill(LookGrades, LookGrades + 5, 13); break;  // 56, 57
  }
}

// Head meshes 40, 64 and 80 also cover part 1 and force the variant flag to 1; other heads return
// the flag unchanged. Running it twice gives the same parts, so RestoreDeviceObjects can call it
// again after InitObject.
int KNHuman::ApplyHeadMeshRule(int variantFlag) {
  const LookPart head = LookParts[0];
  if (head.Mesh == 40) {
    LookParts[1] = {40, head.Texture};
  } else if (head.Mesh == 64 || head.Mesh == 80) {
    // Only empty parts are filled with mesh 40; a part with a mesh of its own is kept, and so are
    // the textures.
    for (int p = 2; p <= 5; ++p)
      if (LookParts[p].Mesh == 0) LookParts[p].Mesh = 40;
    LookParts[1] = head;
  } else {
    return variantFlag;
  }
  LookGrades[1] = LookGrades[0];
  LookRefines[1] = LookRefines[0];
  return 1;
}

KNSkinMesh* KNHuman::MakeBodyModel(int variant, int costumeMode, int flagA) {
  auto* body = NewModel(LookParts, LookGrades, skinType, variant, LookRefines, costumeMode, flagA,
                        ClassCode == 4 || ClassCode == 8 ? 1 : 0);
  body->owner = this;  // before the build: the weapon parts hang their trails on the owner
  body->Build();
  body->frameTime = 40;
  return body;
}

void KNHuman::ScaleBodyModel() {
  SetScale(skinMesh, scale);
  // Below full size, type 31 shrinks more in height than in width: scale 0.5 gives 0.5 / 1.5 =
  // 0.33. At 1.0 both formulas meet, so there is no jump.
  if (skinType == 31 && scale < 1.0f) skinMesh->scaleY = scale / (2.0f - scale);
}

// Builds nothing without a side or for a skin type outside the five listed. With a helm costume
// the texture is 0, 1 or 2 by cape item and the grade comes from the face item; with a full
// costume there is no cape.
void KNHuman::MakeCape(int costumeMode) {
  if (Side <= 0 || !OneOf(skinType, {0, 1, 2, 3, 8})) return;
  int texture = CapeCode, grade = CapeGrade;
  if (costumeMode == kCostumeHelm) {
    texture = OneOf(CapeItem, {546, 1769, 1770, 3198}) ? 1 : OneOf(CapeItem, {548, 572, 573, 574, 3199}) ? 2 : 0;
    grade = FaceItemByte7;
  } else if (costumeMode != 0) {
    return;
  }
  LookPart parts[kLookParts];
  parts[0] = {0, static_cast<uint16_t>(texture)};
  uint8_t grades[16] = {};
  grades[0] = static_cast<uint8_t>(grade), grades[8] = CapeVariant;
  CapeMesh = NewModel(parts, grades, kCapeSkin, 0, nullptr, costumeMode, 0, 0);
  CapeMesh->Build();
  CapeMesh->frameTime = 40;
  SetScale(CapeMesh, scale);
  CapeMesh->SetBaseRotation(1, MountType);
}

// Replaces the mount model. During an active ride the own character is first forced onto mount
// type 40 with empty parts, whatever its equipment says. Without a mount the old model is only
// deleted, and the own player's speed is updated.
void KNHuman::RebuildSkin() {
  KNFieldScene* field = CurrentField();
  const bool localPlayer = field != nullptr && field->Player == this;
  if (localPlayer && field->rideActive == 1) {
    Mounted = 1;
    MountType = 40;
    SetAnimation(24, 1);
    for (LookPart& p : MountLook.Parts) p = {};
    if (CapeMesh != nullptr) {
      CapeMesh->SetBaseRotation(1, 40);  // yaw -pi/2, pitch -2.9616
      CapeMesh->SetMotion(3);
    }
  }
  delete MountMesh;
  MountMesh = nullptr;
  if (Mounted == 0) {
    if (localPlayer) UpdateMoveSpeed();
    return;
  }
  MountMesh = NewModel(MountLook.Parts, MountLook.Grades, MountType, 0, nullptr, 0, 1, 0);
  MountMesh->owner = this;
  MountMesh->frameTime = MountType == 50 ? 7 : 40;
  // The mount normally grows with its rider: mount scale 1.1 and rider scale 2.0 give 2.2. Class
  // 40 leaves its own scale out.
  SetScale(MountMesh, ClassCode == 40 ? MountScale : MountScale * scale);
  MountMesh->poseType = 0;
  SeatOnMount();
  MountMesh->Build();
}

// Base rotation 2 suits most mounts; type 20 uses 4 when its part 0 has mesh 7 and 3 otherwise.
void KNHuman::SeatOnMount() {
  if (skinMesh == nullptr) return;
  int pose = 2;
  if (MountType == 20) pose = MountLook.Parts[0].Mesh == 7 ? 4 : 3;
  skinMesh->SetBaseRotation(pose, MountType);
}

// Keeps an existing body or cape model and builds its meshes again; one that is missing is made
// new. The mount is deleted and made again by RebuildSkin.
void KNHuman::RestoreDeviceObjects() {
  if (IsRemoved()) return;
  const int variantFlag = ApplyHeadMeshRule(OneOf(ClassCode, {4, 8, 36, 39, 40, 60}) ? 1 : 0);
  if (skinMesh == nullptr) {
    skinMesh = NewModel(LookParts, LookGrades, skinType, GetCostumeSkinVariant(variantFlag, CostumeItem, ClassCode),
                        LookRefines, 0, 0, ClassCode == 4 || ClassCode == 8 ? 1 : 0);
  }
  skinMesh->owner = this;
  skinMesh->Build();
  skinMesh->frameTime = 40;
  ScaleBodyModel();
  if (CapeMesh == nullptr && Side > 0 && OneOf(skinType, {0, 1, 2, 3, 8})) MakeCape(0);
  else if (CapeMesh != nullptr) CapeMesh->Build();
  RebuildSkin();
}

// The body object stays with its look, so that RestoreDeviceObjects only has to build it again.
void KNHuman::InvalidateDeviceObjects() {
  if (IsRemoved() || skinMesh == nullptr) return;
  skinMesh->ReleaseMeshes();
}

// The mount leaves the prints when there is one, else the body. A type in none of the lists keeps
// the kind set before, and type 5 depends on the mesh of mount part 0.
void KNHuman::SetFootprintKind() {
  const int t = Mounted == 1 ? MountType : skinType;
  if (OneOf(t, {0, 1, 2, 3, 6, 10, 22})) FootprintKind = 1;
  else if (OneOf(t, {4, 7, 21, 25, 28, 29, 30, 31, 38, 39})) FootprintKind = 2;
  else if (OneOf(t, {26, 27, 34, 36})) FootprintKind = 3;
  else if (OneOf(t, {11, 42})) FootprintKind = 4;
  else if (t == 35) FootprintKind = 5;
  else if (OneOf(t, {8, 12, 20, 23, 24, 32, 40, 43, 44, 69})) FootprintKind = 0;
  else if (t == 5) FootprintKind = MountLook.Parts[0].Mesh == 1 ? 1 : 0;
}
