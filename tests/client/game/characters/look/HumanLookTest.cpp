// Skin building: look tidying by helm, costume, skin and class; the body, cape and mount
// models with their values; the seat poses; the class effects released by every rebuild;
// the device hooks; the hands and the weapon stance table.
#include <gtest/gtest.h>

#include <vector>

#include "../CharacterFixture.h"
#include "game/characters/drawing/HumanSizeTable.h"
#include "game/characters/look/EquipmentRules.h"
#include "game/characters/look/WeaponStance.h"
#include "game/effects/skills/KNSkillMagicShield.h"
#include "game/effects/weapons/KNEffectSWSwing.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/world/scenery/KNButterFly.h"
#include "game/world/terrain/KNGround.h"

namespace {

using character_testing::CharacterFixture;

// Most tests set look fields on a character, call InitObject to build its models and then read the
// models back. The stance table is tested through its plain function, without a character.
class HumanLook : public CharacterFixture {
protected:
  // Returns the character before its skin is built, so a test can still set items, parts or a
  // mount; the caller must then call InitObject itself. With the default 10 hit points it is built
  // alive.
  KNHuman* Built(int32_t classCode, int32_t skin, int hp = 10) {
    KNHuman* h = NewHuman();
    h->ClassCode = classCode, h->skinType = skin;
    h->Status.Hp = hp;
    return h;
  }
  // Every effect link the character holds.
  static std::vector<TreeNode*> Links(const KNHuman& h) {
    // Empty slots are skipped, so the size is the number of live links. The pointers are only
    // borrowed: the character's slots keep holding the links.
    std::vector<TreeNode*> links;
    auto add = [&links](const auto& slots) {
      for (const auto& link : slots)
        if (link) links.push_back(link.get());
    };
    add(h.BodyEffectsA), add(h.BodyEffectsB), add(h.BodyEffectsC);
    add(h.ButterflyEffects), add(h.ShieldEffects);
    return links;
  }
};

TEST_F(HumanLook, ASpecialHelmDrawsTheFaceSetBodyWithoutGrades) {
  KNHuman* h = Built(1, 0);
  h->HelmItem = 3504, h->FaceItem = 7;
  // Every part and grade starts nonzero, so the zeros checked below must have been written by the
  // build. The helm part is cleared, and parts 2 to 5 all change to mesh 95 with texture 0.
  for (int p = 0; p < 8; ++p) h->LookParts[p] = {static_cast<uint16_t>(p + 1), 3};
  for (uint8_t& g : h->LookGrades) g = 5;
  h->InitObject();
  EXPECT_EQ(h->LookParts[1].Mesh, 0);
  EXPECT_EQ(h->LookParts[1].Texture, 0);
  for (int p = 2; p <= 5; ++p) {
    EXPECT_EQ(h->LookParts[p].Mesh, 95) << p;
    EXPECT_EQ(h->LookParts[p].Texture, 0) << p;
  }
  for (uint8_t g : h->LookGrades) EXPECT_EQ(g, 0);
  ASSERT_NE(h->skinMesh, nullptr);
  EXPECT_EQ(h->skinMesh->costume, 100);
  // The tidied parts must reach the model too: the first value of a look entry is the part's mesh.
  EXPECT_EQ(h->skinMesh->look[2][0], 95);
  EXPECT_EQ(h->skinMesh->owner, h);
  EXPECT_EQ(h->skinMesh->frameTime, 40);
}

TEST_F(HumanLook, CostumesBuildWithTheCostumeSkinCode) {
  KNHuman* h = Built(1, 1);
  h->CostumeItem = 4160;
  h->InitObject();
  EXPECT_EQ(h->skinMesh->costume, 9);
  // The build also writes to the character itself: class code 1 has become 4 after putting on this
  // costume.
  EXPECT_EQ(h->ClassCode, 4);
  EXPECT_EQ(h->skinMesh->skinType, 1);
  EXPECT_EQ(h->skinMesh->textureVariant, 1) << "a costume keeps the variant flag";

  KNHuman* c29 = Built(29, 0);
  c29->CostumeItem = 4300;
  c29->InitObject();
  EXPECT_EQ(c29->skinMesh->costume, 0) << "class 29 ignores the second costume range";
  // A second InitObject on the same character builds it anew with the changed costume. Class 29
  // still accepts 4150, so only the range that 4300 belongs to is closed to it.
  c29->CostumeItem = 4150;
  c29->InitObject();
  EXPECT_EQ(c29->skinMesh->costume, 16);
}

TEST_F(HumanLook, FixedMonsterLooks) {
  KNHuman* big = Built(100, 53);
  big->InitObject();
  EXPECT_FLOAT_EQ(big->skinMesh->scaleX, 2.0f);
  EXPECT_EQ(std::vector<uint8_t>(big->skinMesh->partLevels, big->skinMesh->partLevels + 4),
            (std::vector<uint8_t>{13, 13, 13, 0}));

  // Building skin 55 changes its entry in the shared size table. The entry is saved first and put
  // back after the checks, or later tests would see the changed size.
  const SkinSize saved = g_SkinSizes[55];
  KNHuman* small = Built(100, 55);
  small->InitObject();
  EXPECT_FLOAT_EQ(SkinSizeOf(55).Radius, 0.449f);
  EXPECT_FLOAT_EQ(SkinSizeOf(55).Height, 0.449f);
  g_SkinSizes[55] = saved;

  KNHuman* tall = Built(100, 31);
  tall->scale = 0.5f;
  tall->InitObject();
  // Skin 31 divides only the vertical scale by 1.5: 0.5 becomes about 0.333, while the horizontal
  // scale stays 0.5.
  EXPECT_FLOAT_EQ(tall->skinMesh->scaleY, 0.5f / 1.5f);
  EXPECT_FLOAT_EQ(tall->skinMesh->scaleX, 0.5f);
}

// With 0 hit points the build goes straight to motion 12 and leave kind 4. The living character
// beside it gets motion 1 and leave kind -1, so the difference comes from the hit points alone.
TEST_F(HumanLook, ADeadCharacterIsBuiltLyingDead) {
  KNHuman* h = Built(1, 0, 0);
  h->InitObject();
  EXPECT_EQ(h->Motion, 12);
  EXPECT_EQ(h->LeaveKind, 4);
  KNHuman* alive = Built(1, 0, 5);
  alive->InitObject();
  EXPECT_EQ(alive->Motion, 1);
  EXPECT_EQ(alive->LeaveKind, -1);
}

TEST_F(HumanLook, EveryRebuildReleasesTheEffectLinksItMade) {
  // One class set-up and the number of effect links it should create. Head and helm are mesh
  // numbers written into look parts 0 and 1.
  struct Case {
    int32_t classCode;
    uint16_t head, helm;
    int8_t side;
    size_t links;
  };
  // The zone is a global that the class 33 case needs at 2. It is set once for all cases and
  // returned to 0 after the loop.
  g_ZoneType = 2;
  // 36 with helm 10: seven rings and six billboards; 21 with head 10: four butterflies and a
  // billboard; 4: five shield pulses; 38 with a side: six billboards; 33 in zone 2: seven.
  for (const Case& c : {Case{36, 0, 10, 0, 13}, Case{21, 10, 0, 0, 5}, Case{4, 0, 0, 0, 5}, Case{38, 0, 0, 1, 6},
                        Case{33, 1, 0, 0, 7}, Case{16, 0, 0, 0, 0}}) {
    KNHuman* h = Built(c.classCode, 9);
    h->LookParts[0].Mesh = c.head, h->LookParts[1].Mesh = c.helm, h->Side = c.side;
    h->InitObject();
    const std::vector<TreeNode*> first = Links(*h);
    EXPECT_EQ(first.size(), c.links) << c.classCode;
    for (TreeNode* link : first) EXPECT_EQ(link->Parent, scene->EffectGroup);
    // Building a second time must release the first set of links before making the new one;
    // otherwise effects would pile up with each change of look. The old pointers are read again
    // here, so a released link has to be marked as removed and still be readable at this point.
    h->InitObject();
    for (TreeNode* link : first) EXPECT_EQ(link->Removed, 1) << c.classCode;
    for (TreeNode* link : Links(*h)) EXPECT_EQ(link->Removed, 0) << c.classCode;
    // The count must stay the same after the second build. Class 16 expects 0 both times and
    // stands for the classes without such effects.
    EXPECT_EQ(Links(*h).size(), c.links);
  }
  g_ZoneType = 0;
}

TEST_F(HumanLook, ShieldPulsesGoToTheLayerInTheirOrder) {
  KNHuman* h = Built(8, 0);
  h->InitObject();
  // Linked in the order of entries 2, 3, 4, 0, 1: the newest first.
  std::vector<TreeNode*> layer;
  // Takes at most the first five children of the layer. A new link goes to the front, so walking
  // from the first child gives the linking order backwards: 2, 3, 4, 0, 1 reads as 1, 0, 4, 3, 2.
  for (TreeNode* n = scene->EffectGroup->FirstChild; n != nullptr && layer.size() < 5; n = n->NextSibling)
    layer.push_back(n);
  EXPECT_EQ(layer, (std::vector<TreeNode*>{h->ShieldEffects[1].get(), h->ShieldEffects[0].get(),
                                           h->ShieldEffects[4].get(), h->ShieldEffects[3].get(),
                                           h->ShieldEffects[2].get()}));
  KNHuman* monster = Built(9, 0);
  monster->InitObject();
  EXPECT_EQ(monster->ShieldEffects[0].get(), nullptr);
}

TEST_F(HumanLook, TheCapeAndTheMountWithTheirSeats) {
  KNHuman* h = Built(1, 0);
  // The cape code ends up as the texture of the cape's first look entry, the grade as part level 0
  // and the variant as part level 8.
  h->Side = 2, h->CapeCode = 12, h->CapeGrade = 3, h->CapeVariant = 1;
  h->Mounted = 1, h->MountType = 20;
  h->MountLook.Parts[0].Mesh = 7;
  h->MountScale = 0.6f, h->scale = 2.0f;
  h->InitObject();
  ASSERT_NE(h->CapeMesh, nullptr);
  EXPECT_EQ(h->CapeMesh->skinType, 85);
  EXPECT_EQ(h->CapeMesh->look[0][1], 12);
  EXPECT_EQ(h->CapeMesh->partLevels[0], 3);
  EXPECT_EQ(h->CapeMesh->partLevels[8], 1);
  // Unlike the body and the mount, the cape model has no owner set.
  EXPECT_EQ(h->CapeMesh->owner, nullptr);
  EXPECT_EQ(h->CapeMesh->poseType, 1);
  ASSERT_NE(h->MountMesh, nullptr);
  EXPECT_EQ(h->MountMesh->owner, h);
  // The mount is scaled by its own scale times the rider's: 0.6 * 2.0 = 1.2.
  EXPECT_FLOAT_EQ(h->MountMesh->scaleX, 1.2f);
  EXPECT_EQ(h->skinMesh->poseType, 4);

  // The rider's pose depends on the mount type and, for type 20, also on the mount's mesh: mesh 7
  // gave pose 4 above, and mesh 1 gives pose 3 here. Type 50 also runs its model with frame time 7
  // instead of 40.
  struct Seat {
    int32_t type;
    uint16_t mesh;
    int pose, frameTime;
  };
  for (const Seat& s : {Seat{20, 1, 3, 40}, Seat{31, 0, 2, 40}, Seat{50, 0, 2, 7}}) {
    h->MountType = s.type, h->MountLook.Parts[0].Mesh = s.mesh;
    h->RebuildSkin();
    EXPECT_EQ(h->skinMesh->poseType, s.pose) << s.type;
    EXPECT_EQ(h->MountMesh->frameTime, s.frameTime) << s.type;
  }
  // A rebuild after dismounting must drop the mount model and leave a null pointer, not keep the
  // old one.
  h->Mounted = 0;
  h->RebuildSkin();
  EXPECT_EQ(h->MountMesh, nullptr);

  KNHuman* monster = Built(100, 9);
  monster->Side = 2;
  monster->InitObject();
  EXPECT_EQ(monster->CapeMesh, nullptr) << "only skins 0..3 and 8 wear a cape";
}

TEST_F(HumanLook, AScriptedRideSeatsTheLocalPlayerOnMountType40) {
  KNHuman* h = Built(1, 0);
  // The ride applies to the local player, so the character has to be the scene's player before it
  // is built.
  scene->Player = h;
  scene->rideActive = 1;
  // A leftover mount part is planted here to show that the scripted ride clears it along with
  // setting the mount type.
  h->MountLook.Parts[1] = {5, 5};
  h->InitObject();
  EXPECT_EQ(h->Mounted, 1);
  EXPECT_EQ(h->MountType, 40);
  EXPECT_EQ(h->MountLook.Parts[1].Mesh, 0);
  ASSERT_NE(h->MountMesh, nullptr);
  scene->rideActive = 0;
}

TEST_F(HumanLook, DeviceResetReloadsTheBody) {
  KNHuman* h = Built(1, 0);
  h->InitObject();
  KNSkinMesh* body = h->skinMesh;
  h->InvalidateDeviceObjects();
  h->RestoreDeviceObjects();
  EXPECT_EQ(h->skinMesh, body) << "the model object survives the reset";
  // Deleting the body and clearing the pointer stands for a character that has lost its model. The
  // pointer must be null, since RestoreDeviceObjects would otherwise work on freed memory; finding
  // none, it builds a new body with its owner set.
  delete h->skinMesh;
  h->skinMesh = nullptr;
  h->RestoreDeviceObjects();
  ASSERT_NE(h->skinMesh, nullptr);
  EXPECT_EQ(h->skinMesh->owner, h);
}

TEST_F(HumanLook, FootprintKindsAndVariants) {
  // Skin 44 really sets kind 0, while skin 13 has no kind of its own and keeps the 1 it started
  // with.
  for (auto [skin, kind] : {std::pair{0, 1}, {7, 2}, {26, 3}, {42, 4}, {35, 5}, {44, 0}, {13, 1}}) {
    KNHuman* h = Built(100, skin);
    h->InitObject();
    EXPECT_EQ(h->FootprintKind, kind) << skin << " (13 keeps the initial kind)";
  }
  struct Variant {
    int value;
    int16_t costume;
    int32_t classCode;
    int variant;
  };
  // Classes 4, 63 and 39 give variant 2 whatever value comes in, class 39 even in costume 4200.
  // The other rows hand the incoming value back unchanged.
  for (const Variant& v : {Variant{0, 0, 4, 2}, Variant{1, 0, 63, 2}, Variant{0, 4150, 8, 0}, Variant{1, 4420, 36, 1},
                           Variant{0, 4200, 39, 2}, Variant{1, 0, 1, 1}})
    EXPECT_EQ(GetCostumeSkinVariant(v.value, v.costume, v.classCode), v.variant) << v.classCode << " " << v.costume;
}

TEST_F(HumanLook, TheStanceTable) {
  // One input for ChooseStance with its expected result. The fields lc and rc are the weapon
  // classes of the left and right hand, eL and eR the hand kinds of the two items, and head is the
  // head mesh. The results are the stance and whether each hand shows a trail.
  struct Row {
    int32_t skin;
    bool mounted;
    int32_t lc, rc, eL, eR;
    uint16_t head;
    int stance, left, right;
  };
  constexpr int keep = 7;  // the stance the character had
  // The rows come in groups by skin, and similar rows show what decides. On skin 0 on foot, left
  // class 2 gives stance 3 with a right item of kind 128 but stance 5 without it. Skin 3 on foot
  // goes by the head instead: 0 gives stance 0, 1 gives stance 1, and 2 keeps the old stance.
  const Row rows[] = {
      {0, false, 0, 0, 0, 128, 0, 2, 0, 0},     {0, false, 5, 0, 192, 192, 0, 4, 1, 1},
      {0, false, 1, 2, 0, 196, 0, 4, 1, 1},     {0, false, 11, 2, 0, 64, 0, keep, 0, 0},
      {0, false, 31, 2, 0, 128, 0, 1, 1, 0},    {0, false, 61, 0, 0, 0, 0, 1, 1, 0},
      {0, false, 2, 0, 0, 128, 0, 3, 1, 0},     {0, false, 12, 5, 0, 196, 0, 4, 1, 1},
      {0, false, 62, 5, 0, 0, 0, keep, 0, 0},   {0, false, 2, 0, 0, 0, 0, 5, 1, 0},
      {0, false, 63, 0, 0, 0, 0, 6, 1, 0},      {0, false, 13, 0, 64, 0, 0, 7, 1, 0},
      {0, false, 13, 0, 0, 0, 0, 0, 0, 0},      {0, false, 22, 0, 64, 0, 0, 8, 1, 0},
      {0, false, 33, 0, 0, 0, 0, 5, 1, 0},      {0, false, 41, 0, 0, 0, 0, 0, 1, 1},
      {0, false, 101, 0, 0, 0, 0, 3, 1, 0},     {0, false, 103, 0, 64, 0, 0, 10, 1, 0},
      {0, false, 104, 0, 64, 0, 0, 9, 1, 0},    {0, false, 104, 0, 0, 0, 0, 0, 0, 0},
      {0, true, 0, 0, 0, 128, 0, 3, 0, 0},      {1, true, 0, 0, 192, 192, 0, 2, 1, 1},
      {0, true, 12, 0, 0, 64, 0, 1, 1, 0},      {0, true, 12, 4, 0, 64, 0, 1, 0, 0},
      {1, true, 62, 4, 0, 128, 0, 1, 1, 0},     {0, true, 21, 0, 64, 0, 0, 4, 1, 0},
      {0, true, 21, 0, 0, 0, 0, 0, 0, 0},       {1, true, 41, 0, 0, 0, 0, 0, 1, 1},
      {0, true, 101, 0, 0, 0, 0, 5, 1, 0},      {0, true, 102, 0, 64, 0, 0, 1, 1, 0},
      {1, false, 0, 0, 0, 128, 0, 2, 0, 0},     {1, false, 0, 0, 192, 192, 0, 4, 1, 1},
      {1, false, 2, 5, 0, 196, 0, 4, 1, 1},     {1, false, 2, 5, 0, 64, 0, keep, 0, 0},
      {1, false, 12, 5, 0, 128, 0, 3, 1, 0},    {1, false, 62, 0, 0, 0, 0, 1, 1, 0},
      {1, false, 3, 0, 0, 0, 0, 10, 1, 0},      {1, false, 13, 0, 0, 0, 0, 7, 1, 0},
      {1, false, 23, 0, 0, 0, 0, 5, 1, 0},      {1, false, 32, 0, 64, 0, 0, 9, 1, 0},
      {1, false, 32, 0, 0, 0, 0, 0, 0, 0},      {1, false, 101, 0, 64, 0, 0, 6, 1, 0},
      {1, false, 102, 0, 64, 0, 0, 3, 1, 0},    {2, true, 13, 0, 0, 0, 0, 5, 1, 0},
      {2, true, 101, 0, 0, 0, 0, 1, 0, 0},      {2, true, 3, 0, 5, 0, 0, 0, 1, 0},
      {2, true, 3, 0, 0, 0, 0, 0, 0, 0},        {2, false, 101, 0, 0, 128, 0, 1, 0, 0},
      {2, false, 12, 0, 0, 128, 0, 2, 1, 0},    {2, false, 3, 0, 0, 128, 0, 5, 1, 0},
      {2, false, 11, 0, 0, 0, 0, 5, 1, 0},      {2, false, 21, 0, 0, 0, 0, 3, 1, 0},
      {2, false, 32, 0, 0, 0, 0, 4, 1, 0},      {2, false, 41, 0, 1, 0, 0, 0, 1, 0},
      {3, true, 1, 0, 0, 0, 1, 0, 0, 0},        {3, false, 1, 0, 0, 0, 0, 0, 0, 0},
      {3, false, 1, 0, 0, 0, 1, 1, 0, 0},       {3, false, 1, 0, 0, 0, 2, keep, 0, 0},
      {4, false, 61, 0, 0, 0, 0, 1, 1, 0},      {4, true, 22, 0, 0, 0, 0, 2, 1, 0},
      {4, false, 103, 0, 0, 0, 0, 3, 0, 0},     {4, false, 5, 0, 0, 0, 0, 0, 0, 0},
      {4, false, 5, 0, 9, 0, 0, 0, 1, 0},       {9, false, 1, 0, 0, 0, 0, keep, 0, 0},
  };
  for (const Row& r : rows) {
    // The previous stance goes in as the last input, so a combination without a stance of its own
    // can hand it back. Those rows are written as keep, while a plain 7 is a stance chosen for
    // class 13.
    const StanceChoice c = ChooseStance({r.skin, r.mounted, r.lc, r.rc, r.eL, r.eR, r.head, keep});
    EXPECT_EQ(c.stance, r.stance) << "skin " << r.skin << " mounted " << r.mounted << " LC " << r.lc << " RC " << r.rc
                                  << " eL " << r.eL << " eR " << r.eR;
    EXPECT_EQ(c.leftTrail, r.left) << "skin " << r.skin << " LC " << r.lc;
    EXPECT_EQ(c.rightTrail, r.right) << "skin " << r.skin << " LC " << r.lc;
  }
}

TEST_F(HumanLook, HandsTakeTheirItemsTrailsAndStance) {
  // A sword (left, class 1) and a shield (right, class 0, hand kind 128).
  Item(500, 600, 0, 3).PositionMask = 64;
  // This ability is what gives the sword weapon class 1. The shield gets none and so stays at
  // class 0.
  Ability(500, 21, 1);
  Item(501, 601, 0, 2).PositionMask = 128;
  auto* sword = new KNMesh;
  // The sword's trail length comes from its height, 1.5. The shield's matches its width, 0.5 -
  // (-0.5) = 1.0.
  sword->maxY = 1.5f;
  auto* shield = new KNMesh;
  shield->maxX = 0.5f, shield->minX = -0.5f;
  meshes.meshes[600].mesh = sword;
  meshes.meshes[601].mesh = shield;
  std::strcpy(meshes.meshes[600].name, "mesh\\sword.msh");
  std::strcpy(meshes.meshes[601].name, "mesh\\shield.msh");

  KNHuman* h = Built(1, 0);
  h->InitObject();
  // The trails are attached only now because InitObject has to create the body model first.
  // SetWeapons then writes lengths and refinement into them.
  h->skinMesh->leftTrail = new KNEffectSWSwing;
  h->skinMesh->rightTrail = new KNEffectSWSwing;
  h->LookGrades[7] = 4;
  h->SetWeapons(500, 501);
  EXPECT_EQ(h->LeftItem, 500);
  EXPECT_EQ(h->RightItem, 501);
  EXPECT_EQ(h->LeftWeaponClass, 1);
  EXPECT_FLOAT_EQ(h->LeftTrailLength, 1.5f);
  EXPECT_FLOAT_EQ(h->RightTrailLength, 1.0f);
  EXPECT_EQ(h->WeaponMotionType, 1) << "a one-handed weapon and a shield";
  EXPECT_EQ(h->LeftTrail, 1);
  EXPECT_EQ(h->RightTrail, 0);
  EXPECT_FLOAT_EQ(h->skinMesh->leftTrail->bladeReach, 1.4f);
  // The item's 3 goes into the high four bits and look grade 7, set to 4 above, into the low four:
  // 3 * 16 + 4 = 52.
  EXPECT_EQ(h->skinMesh->leftTrail->refineByte, 3 * 16 + 4);
  EXPECT_EQ(h->Motion, 1);

  // Class 26 ignores the measured meshes: the same two items now give both trails the fixed length
  // 0.029, switch the right trail on and put the weapon motion back to 0.
  h->ClassCode = 26;
  h->SetWeapons(500, 501);
  EXPECT_FLOAT_EQ(h->LeftTrailLength, 0.029f);
  EXPECT_FLOAT_EQ(h->skinMesh->rightTrail->bladeLength, 0.029f);
  EXPECT_EQ(h->RightTrail, 1);
  EXPECT_EQ(h->WeaponMotionType, 0);

  // A negative item index is logged and leaves both hands empty, even though the right index 5 is
  // not negative.
  h->SetWeapons(-1, 5);
  EXPECT_EQ(LogCount("Check Weapon : L = -1 R = 5"), 1u);
  EXPECT_EQ(h->LeftItem, 0);
  EXPECT_EQ(h->RightItem, 0);

  Item(502, 4000, 0);  // beyond the mesh slots
  h->SetWeapons(502, 0);
  // The item exists but its mesh number has no slot, so this is logged in a different line and the
  // trail length becomes 0 instead of being read from a mesh.
  EXPECT_EQ(LogCount("NULL Mesh Check Weapon : L = 502 R = 0"), 1u);
  EXPECT_FLOAT_EQ(h->LeftTrailLength, 0);
  // The trails were linked into no layer: freed here.
  delete h->skinMesh->leftTrail;
  delete h->skinMesh->rightTrail;
  // The model must not keep pointers to the trails just deleted, because it lives on until the
  // fixture is torn down.
  h->skinMesh->leftTrail = h->skinMesh->rightTrail = nullptr;
}

}  // namespace
