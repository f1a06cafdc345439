// The items in the hands: their classes and trail lengths, the weapon stance that selects
// the motion columns, and which hands draw a swing trail.
#include <algorithm>
#include <initializer_list>

#include "game/characters/KNHuman.h"
#include "game/characters/look/WeaponStance.h"
#include "game/core/Log.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/ItemRules.h"
#include "game/effects/weapons/KNEffectSWSwing.h"
#include "game/render/MeshManager.h"
#include "game/render/skin/KNSkinMesh.h"

namespace {

// This replaces the measured mesh length for classes 26, 33 and 40, whose trails do not depend on
// the weapon held.
constexpr float kFixedTrail = 0.029f;

// An item counts when it has a definition with a name.
int Counted(int item) { return item > 0 && g_ItemList[static_cast<size_t>(item)].Name[0] != 0 ? item : 0; }

// Item 0 means an empty hand and gives 0 without a lookup, so callers can ask about either hand
// unchecked. The lookup needs an ItemData, so a temporary one is filled with just the index.
int Ability(int item, int code) {
  if (item == 0) return 0;
  ItemData data;
  data.ItemIndex = static_cast<int16_t>(item);
  return GetItemAbility(&data, code);
}

// The longest side of a weapon mesh's bounds: how far its trail reaches.
float MeshLength(const KNMesh& mesh) {
  return std::max({mesh.maxX - mesh.minX, mesh.maxY - mesh.minY, mesh.maxZ - mesh.minZ});
}

// Packs two values into one byte: the low bits of Look times 16, plus the grade. The outer cast
// keeps 8 bits, so just the low four bits of Look survive: Look 3 with grade 5 gives 53, and Look
// 18 with grade 5 gives 293, stored as 37.
uint8_t TrailColour(int item, uint8_t grade) {
  return static_cast<uint8_t>(static_cast<uint8_t>(g_ItemList[static_cast<size_t>(item)].Look & 0xFF) * 16 + grade);
}

bool OneOf(int v, std::initializer_list<int> list) { return std::find(list.begin(), list.end(), v) != list.end(); }

}  // namespace

// Works in stages: ids, classes, meshes, swing objects, then the stance. The item, class and trail
// fields are zeroed first, so an early return leaves those not yet reached at 0. WeaponMotionType
// is not reset and keeps its value until a later step sets it.
void KNHuman::SetWeapons(int16_t left, int16_t right) {
  if (IsRemoved()) return;
  LeftItem = RightItem = 0;
  LeftTrail = RightTrail = 0;
  LeftTrailLength = RightTrailLength = 0;
  LeftWeaponClass = RightWeaponClass = 0;
  // One id out of range empties both hands. The test must come before Counted, which indexes the
  // item table with no upper bound check.
  if (left < 0 || left >= kItemCount || right < 0 || right >= kItemCount) {
    LogPrintf("Check Weapon : L = %d R = %d\r\n", left, right);
    return;
  }
  LeftItem = static_cast<uint16_t>(Counted(left));
  RightItem = static_cast<uint16_t>(Counted(right));
  LeftWeaponClass = Ability(LeftItem, 21);
  RightWeaponClass = Ability(RightItem, 21);
  const int leftHand = Ability(LeftItem, 17), rightHand = Ability(RightItem, 17);
  auto meshOf = [](int item) -> KNMesh* {
    const int16_t index = g_ItemList[static_cast<size_t>(item)].MeshIndex;
    return g_MeshManager != nullptr ? g_MeshManager->GetMesh(static_cast<uint32_t>(index), 0, kObjectMeshLife) : nullptr;
  };
  // A negative MeshIndex marks an item with nothing to draw. It must not reach meshOf, where the
  // cast to unsigned would turn it into a huge index.
  const bool leftUsable = LeftItem != 0 && g_ItemList[LeftItem].MeshIndex >= 0;
  const bool rightUsable = RightItem != 0 && g_ItemList[RightItem].MeshIndex >= 0;
  if (!leftUsable && !rightUsable) return;
  KNMesh* leftMesh = leftUsable ? meshOf(LeftItem) : nullptr;
  KNMesh* rightMesh = rightUsable ? meshOf(RightItem) : nullptr;
  // A usable item whose mesh is not there stops the work with both trail lengths at 0, but the
  // items and classes set above stay.
  if ((leftUsable && leftMesh == nullptr) || (rightUsable && rightMesh == nullptr)) {
    LogPrintf("NULL Mesh Check Weapon : L = %d R = %d\r\n", LeftItem, RightItem);
    return;
  }
  // The lengths are stored before the skin mesh is tested, so they are valid even for a character
  // that has none yet.
  RightTrailLength = rightMesh != nullptr ? MeshLength(*rightMesh) : 0;
  LeftTrailLength = leftMesh != nullptr ? MeshLength(*leftMesh) : 0;
  // ChooseClassStance writes through skinMesh without testing it, so this return is its
  // precondition.
  if (skinMesh == nullptr) return;
  KNEffectSWSwing* rightSwing = skinMesh->rightTrail;
  KNEffectSWSwing* leftSwing = skinMesh->leftTrail;
  if (OneOf(ClassCode, {26, 33, 40})) {
    WeaponMotionType = 0;
    RightTrail = RightItem != 0, LeftTrail = LeftItem != 0;
    if (rightSwing != nullptr) rightSwing->bladeLength = rightSwing->bladeReach = kFixedTrail;
    if (leftSwing != nullptr) leftSwing->bladeLength = leftSwing->bladeReach = kFixedTrail;
    if (rightSwing != nullptr && RightItem != 0) rightSwing->refineByte = TrailColour(RightItem, LookGrades[6]);
    if (leftSwing != nullptr && LeftItem != 0) leftSwing->refineByte = TrailColour(LeftItem, LookGrades[7]);
    // Overwrites the lengths measured from the meshes, so the character's fields agree with the
    // swing objects.
    RightTrailLength = LeftTrailLength = kFixedTrail;
    return;
  }
  if (rightSwing != nullptr) {
    // The blade reach stops 0.1 short of the trail length: a weapon 1.2 long reaches 1.1.
    rightSwing->bladeReach = RightTrailLength - 0.1f;
    if (RightItem != 0) rightSwing->refineByte = TrailColour(RightItem, LookGrades[6]);
    rightSwing->sparkleFlag = AffectFlag9 == 1 && RightItem != 0;
  }
  if (leftSwing != nullptr) {
    leftSwing->bladeReach = LeftTrailLength - 0.1f;
    if (LeftItem != 0) leftSwing->refineByte = TrailColour(LeftItem, LookGrades[7]);
    leftSwing->sparkleFlag = AffectFlag9 == 1 && LeftItem != 0;
  }
  ChooseClassStance(leftHand, rightHand);
}

// Expects SetWeapons to have filled the weapon classes and zeroed both trails, which is why the
// class cases only switch trails on. Classes with a case of their own return before the stance
// table; the others take their stance from ChooseStance.
void KNHuman::ChooseClassStance(int leftHand, int rightHand) {
  const int lc = LeftWeaponClass;
  switch (ClassCode) {
    case 36:
      // A left class outside these rows keeps the stance the character had, but still gets the
      // left trail.
      if (OneOf(lc, {1, 31, 61})) WeaponMotionType = 11;
      else if (OneOf(lc, {3, 63})) WeaponMotionType = 14;
      else if (lc == 11) WeaponMotionType = 15;
      else if (lc == 13) WeaponMotionType = 12;
      else if (lc >= 21 && lc <= 23) WeaponMotionType = 13;
      LeftTrail = 1;
      return;
    case 37: WeaponMotionType = 11, LeftTrail = 1; return;
    case 61: WeaponMotionType = 1, LeftTrail = 1; return;
    case 62:
      WeaponMotionType = 0;
      if (OneOf(lc, {1, 2, 11, 12, 31, 61, 62})) WeaponMotionType = 1, LeftTrail = RightTrail = 1;
      return;
    case 60:
      // The commas make each branch one statement, so its assignments all hang on the condition.
      // Left class 11 with right hand kind 128 takes stance 1 and a right trail; with kind 192 it
      // takes stance 4 and both trails.
      if (lc == 41 && rightHand == 0) skinMesh->leftGripReversed = 1, WeaponMotionType = 0, RightTrail = 1;
      else if (lc == 11 && rightHand == 128) WeaponMotionType = 1, RightTrail = 1;
      else if (lc == 11 && rightHand == 192) WeaponMotionType = 4, LeftTrail = RightTrail = 1;
      else WeaponMotionType = 0, LeftTrail = RightTrail = 1;
      return;
    default: break;
  }
  // The present stance goes in as the last value, so a row that keeps the stance hands the same
  // number back.
  const StanceChoice choice = ChooseStance({skinType, Mounted != 0, lc, RightWeaponClass, leftHand, rightHand,
                                           LookParts[0].Mesh, WeaponMotionType});
  WeaponMotionType = choice.stance;
  LeftTrail = choice.leftTrail, RightTrail = choice.rightTrail;
  // The condition groups as (lc == 41 || skinType == 11) ? 1 : 0, so the flag is also cleared when
  // neither holds.
  skinMesh->leftGripReversed = lc == 41 || skinType == 11 ? 1 : 0;
  // The table has no rows for skin type 10 and would keep the old stance without trails, so this
  // block must come after its results are stored.
  if (skinType == 10) {
    skinMesh->rightGripReversed = 1;
    WeaponMotionType = 0;
    RightTrail = RightItem != 0, LeftTrail = LeftItem != 0;
  }
  // Motions below 14 go back to motion 1, standing, once the stance is final; a motion from 14 up
  // is left to play on.
  if (Motion < 14) SetAnimation(1, 1);
}
