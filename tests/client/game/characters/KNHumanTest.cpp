// The character object: its initial state, the ten labels in the UI root, placement and
// turning on foot and mounted, the small rules (body scale, splash kind, side, display
// height, class tier) and removal, with or without BeginRemoval.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CharacterFixture.h"
#include "game/characters/drawing/HumanSizeTable.h"
#include "game/core/data/MoveWindow.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SProgressBar.h"
#include "game/ui/controls/SText.h"
#include "game/world/KNCamera.h"
#include "game/world/terrain/KNGround.h"

namespace {

using character_testing::CharacterFixture;
// Checks a character through the state it shares with its scene: its fields after construction,
// its labels in the UI root, the placement of its models, the values derived from class, skin and
// level, and the pointers others hold to it. The tests write fields directly, call a method and
// read the fields, controls or mesh back. Order matters where a method uses what an earlier one
// left, as SetPosition does with the angle. A test that takes away the current scene or lends a
// local ground undoes this before it ends.
constexpr float kPi = 3.14159265358979f;

class Human : public CharacterFixture {
protected:
  // Follows the sibling chain from the first child, so the result keeps the root's own order,
  // which the label test compares. The pointers are a snapshot and go stale once a character is
  // deleted.
  std::vector<TreeNode*> RootControls() const {
    std::vector<TreeNode*> nodes;
    for (TreeNode* n = scene->GetControlContainer()->root->FirstChild; n != nullptr; n = n->NextSibling)
      nodes.push_back(n);
    return nodes;
  }
  // An all-zero look with no further data is enough here, as the tests read only the model's place
  // and angles.
  static KNSkinMesh* Model() {
    uint16_t look[16] = {};
    return new KNSkinMesh(look, nullptr, 0, 0, nullptr, 1, 0, 0, 0);
  }
};

TEST_F(Human, StartsInItsInitialStateAndCounts) {
  // The count is global, so the test compares it with its earlier value and not with a fixed
  // number.
  const int32_t before = g_HumanCount;
  KNHuman* h = NewHuman();
  EXPECT_EQ(g_HumanCount, before + 1);
  EXPECT_EQ(h->OwnerScene, scene);
  EXPECT_EQ(h->type, 3);
  EXPECT_EQ(h->NameHue, 75);
  EXPECT_EQ(h->ClassCode, 1);
  EXPECT_EQ(h->DamageDivisor, 1);
  EXPECT_EQ(h->MountCode, -1);
  EXPECT_FLOAT_EQ(h->MountScale, 1.0f);
  EXPECT_EQ(h->BodyColor, 0xBBFFFFFFu);
  EXPECT_EQ(h->FootprintKind, 1);
  EXPECT_FLOAT_EQ(h->MoveSpeed, 2.0f);
  EXPECT_EQ(h->RouteCount, 1);
  EXPECT_EQ(h->RouteSegment, 47);
  EXPECT_EQ(h->DestCellX, -1);
  EXPECT_EQ(h->Motion, -1);
  EXPECT_EQ(h->MotionFlag, 1);
  EXPECT_EQ(h->SkillMotions[3], -1);
  EXPECT_EQ(h->SkillMotionCount, 1);
  // Leave kind 0 is a real kind, so a character that is not leaving needs -1.
  EXPECT_EQ(h->LeaveKind, -1);
  EXPECT_EQ(h->PendingMotionRequest, -1);
  EXPECT_EQ(h->ChatBalloonDuration, 3000);
  EXPECT_EQ(h->MinimapMarker, nullptr);
  delete h;
  EXPECT_EQ(g_HumanCount, before);
}

TEST_F(Human, BuildsItsTenLabelsHiddenInTheUiRootInOrder) {
  const size_t before = RootControls().size();
  KNHuman* h = NewHuman();
  const std::vector<TreeNode*> root = RootControls();
  ASSERT_EQ(root.size(), before + 9) << "the target bar's name is a child of the bar";
  // The newest child comes first.
  const std::vector<TreeNode*> expected = {h->ThirdBar, h->MpBar,    h->HpBar,   h->ChatBalloon, h->GuildText,
                                           h->GuildMark, h->BadgeText, h->NameTag, h->TargetBar};
  // Only the first nine are compared, because new labels stand in front of whatever the root held
  // before. Read backwards, the list gives the order in which they were added: the target bar
  // first, the third bar last.
  EXPECT_EQ(std::vector<TreeNode*>(root.begin(), root.begin() + 9), expected);
  // The labels have different control types; the casts give the braced list one element type,
  // without which the loop would not compile.
  for (SControl* c : {static_cast<SControl*>(h->NameTag), static_cast<SControl*>(h->BadgeText),
                      static_cast<SControl*>(h->GuildMark), static_cast<SControl*>(h->GuildText),
                      static_cast<SControl*>(h->ChatBalloon), static_cast<SControl*>(h->HpBar),
                      static_cast<SControl*>(h->MpBar), static_cast<SControl*>(h->ThirdBar),
                      static_cast<SControl*>(h->TargetBar)})
    EXPECT_EQ(c->visible, 0);
  EXPECT_STREQ(h->NameTag->GetText(), "NoName");
  EXPECT_EQ(h->NameTag->background.textureIndex, -12);
  EXPECT_STREQ(h->BadgeText->GetText(), "0/0");
  EXPECT_EQ(h->BadgeText->acceptsMouse, 0);
  EXPECT_EQ(h->BadgeText->marker, 1);
  EXPECT_EQ(h->TargetBarName->Parent, h->TargetBar);
  EXPECT_EQ(h->TargetBar->maximum, 1) << "a maximum of 0 is drawn as 1";
  // Centred in a view 800 wide: a bar of 250 starts at 275.
  EXPECT_FLOAT_EQ(h->TargetBar->x, (800.0f - 250.0f) / 2);
  EXPECT_FLOAT_EQ(h->TargetBar->y, 5 * g_UIScale);
  EXPECT_EQ(h->HpBar->value, 30);
  EXPECT_EQ(h->GuildMark->controlType, 1);
}

TEST_F(Human, DeletingTakesEveryLabelOutOfTheUiRoot) {
  const size_t before = RootControls().size();
  KNHuman* h = NewHuman();
  // Made second, so its labels stand before those of the first character. The deletion therefore
  // has to unlink nodes from further down the chain, not just from its front.
  KNHuman* other = NewHuman(6);
  delete h;
  EXPECT_EQ(RootControls().size(), before + 9) << "only the other character's labels stay";
  delete other;
  EXPECT_EQ(RootControls().size(), before);
}

TEST_F(Human, ACharacterMadeWithoutSceneHasNoLabels) {
  KNScene* current = g_CurrentScene;
  g_CurrentScene = nullptr;
  {
    // The inner block ends this character's life before the scene is put back, so its destructor
    // also runs without a scene.
    KNHuman loose;
    EXPECT_EQ(loose.NameTag, nullptr);
    EXPECT_EQ(loose.TargetBar, nullptr);
  }
  g_CurrentScene = current;
}

TEST_F(Human, PlacementOffsetsTheModelByTheSkinRadius) {
  KNHuman* h = NewHuman();
  h->skinMesh = Model();
  h->skinType = 7;  // radius 1.0
  h->scale = 2.0f;
  // The angle has to be set before the position, since SetPosition turns the model's offset by the
  // angle it finds. The tilts of 0.1 and 0.2 must not show in the offset.
  h->SetAngle(0.1f, 0, 0.2f);
  h->SetPosition(10, 3, 20);
  EXPECT_FLOAT_EQ(h->skinMesh->x, 11.0f);
  EXPECT_FLOAT_EQ(h->skinMesh->y, 3.0f);
  EXPECT_FLOAT_EQ(h->skinMesh->z, 20.0f);
  // A quarter turn moves the offset of 1.0 from +x to -z: x returns to 10 and z becomes 20 - 1 =
  // 19. The model itself gets the angle negated.
  h->SetAngle(0, kPi / 2, 0);
  EXPECT_FLOAT_EQ(h->skinMesh->angles[1], -kPi / 2);
  h->SetPosition(10, 3, 20);
  EXPECT_NEAR(h->skinMesh->x, 10.0f, 1e-5);
  EXPECT_NEAR(h->skinMesh->z, 19.0f, 1e-5);
  // Class 44 has a wider offset: 1.5 where the same skin and scale gave 1.0 before.
  h->ClassCode = 44;
  h->SetAngle(0, 0, 0);
  h->SetPosition(10, 3, 20);
  EXPECT_FLOAT_EQ(h->skinMesh->x, 11.5f);

  // Riding: the mount takes the mount type's radius and the body sits on it.
  h->ClassCode = 1;
  h->MountMesh = Model();
  h->Mounted = 1;
  h->MountType = 31;  // radius 1.8
  h->SetAngle(0.5f, 1.0f, 0.25f);
  // The mount's angle is stored as a full turn less 1.0, the same direction as -1.0 but a
  // different number, unlike the plain negation the body gets on foot.
  EXPECT_FLOAT_EQ(h->MountMesh->angles[1], 2 * kPi - 1.0f);
  EXPECT_FLOAT_EQ(h->skinMesh->angles[0], 0);
  h->SetPosition(10, 3, 20);
  EXPECT_NEAR(h->MountMesh->x, 10 + std::cos(1.0f) * 1.8f, 1e-5);
  EXPECT_NEAR(h->MountMesh->z, 20 - std::sin(1.0f) * 1.8f, 1e-5);
  // The body stood at 11.5 before mounting, so these zeros are written by the call: a rider's
  // place is relative to its mount, and a world position here would be added on top of the
  // mount's.
  EXPECT_FLOAT_EQ(h->skinMesh->x, 0);
  EXPECT_FLOAT_EQ(h->skinMesh->z, 0);
}

TEST_F(Human, AliasesDropTheRouteAndTurn) {
  KNHuman* h = NewHuman();
  // A stray point in the middle of the route shows that the whole array is overwritten, not only
  // its start.
  h->RoutePoints[10] = {50, 60};
  h->SegmentDeltaX = 1;
  h->SetPositionAlias(12.7f, 4, 30.2f);
  for (const RoutePoint& p : h->RoutePoints) EXPECT_TRUE(p.X == 12.7f && p.Z == 30.2f);
  // Cells are the whole part of the position: 12.7 gives 12 and 30.2 gives 30. The destination
  // becomes the same cell, so no walk is left over.
  EXPECT_EQ(h->CellX, 12);
  EXPECT_EQ(h->CellZ, 30);
  EXPECT_EQ(h->DestCellX, 12);
  EXPECT_FLOAT_EQ(h->HoverHeight, 4);
  EXPECT_FLOAT_EQ(h->SegmentDeltaX, 0);
  EXPECT_FLOAT_EQ(h->FacePointZ, 30.2f);
  h->SetAngleAlias(0, 1.5f, 0);
  EXPECT_FLOAT_EQ(h->TurnTargetAngle, 1.5f);
  h->ClassCode = 44;
  h->SetAngleAlias(0, 0.3f, 0);
  EXPECT_FLOAT_EQ(h->angle, kPi) << "class 44 always faces pi";
  // The start of the turn is fixed too, so no turn from the earlier 1.5 remains.
  EXPECT_FLOAT_EQ(h->TurnStartAngle, kPi);
}

TEST_F(Human, BodyScaleFollowsTheSizeValue) {
  struct Case {
    int32_t id;
    int16_t level;
    float value, scale;
  };
  // From a base of 0.9, a value of 1000 multiplies by 1.125 at level 499, by 1.25 from level 500
  // and by 1.5 for the monster id 1000. Levels 499 and 500 sit on the two sides of the step.
  for (const Case& c : {Case{5, 0, 0, 0.9f}, Case{5, 499, 1000, 1.0125f}, Case{5, 500, 1000, 1.125f},
                        Case{1000, 0, 1000, 1.35f}}) {
    KNHuman* h = NewHuman(c.id);
    h->Status.Level = c.level;
    h->UpdateBodyScale(c.value);
    EXPECT_FLOAT_EQ(h->scale, c.scale) << c.id << " " << c.level << " " << c.value;
  }
  scene->Kind = kKindSelectChar;  // monsters on the selection screen count as players
  KNHuman* shown = NewHuman(1000);
  shown->UpdateBodyScale(1000);
  EXPECT_FLOAT_EQ(shown->scale, 1.0125f);
  scene->Kind = kKindField;
}

TEST_F(Human, TheFaceItemSetsClassAndSkinAndItem25ScalesEachTime) {
  Item(25, 1, 0);
  Ability(25, 18, 2);  // class 2: skin type 1
  KNHuman* h = NewHuman();
  h->Status.Attributes[3] = 100;
  h->SetFaceItem(25);
  EXPECT_EQ(h->ClassCode, 2);
  EXPECT_EQ(h->skinType, 1);
  EXPECT_FLOAT_EQ(h->scale, 1.3f);
  h->SetFaceItem(25);
  // The second call multiplies the scale left by the first, 1.3 * 1.3 = 1.69, so repeating the
  // call is not harmless to the size.
  EXPECT_FLOAT_EQ(h->scale, 1.69f);
}

TEST_F(Human, HitSplashKindAndSide) {
  struct Splash {
    int32_t classCode, skin;
    uint16_t mesh, texture;
    int kind;
  };
  // The first two rows differ only in texture, 8 against 7, and that alone decides the kind. The
  // row with class 1 and skin 35 gets its splash from the skin, and classes 44 and 45 have a kind
  // of their own.
  for (const Splash& c : {Splash{25, 0, 3, 8, 89}, Splash{25, 0, 3, 7, 0}, Splash{25, 0, 12, 0, 89},
                          Splash{28, 0, 2, 0, 89}, Splash{16, 0, 6, 0, 89}, Splash{1, 35, 0, 0, 89},
                          Splash{1, 0, 0, 0, 0}, Splash{44, 11, 0, 0, 56}, Splash{45, 0, 0, 0, 56}}) {
    KNHuman* h = NewHuman();
    h->ClassCode = c.classCode, h->skinType = c.skin;
    h->LookParts[0] = {c.mesh, c.texture};
    EXPECT_EQ(h->GetHitSplashKind(), c.kind) << c.classCode << " " << c.mesh;
  }
  KNHuman* h = NewHuman();
  // One character takes all the codes in turn, so each call has to replace the side set by the one
  // before.
  for (auto [code, side] : {std::pair{0, 1}, {34, 1}, {1, 2}, {35, 2}, {6, 3}, {36, 3}, {5, 4}, {100, 4}}) {
    h->SetSide(code);
    EXPECT_EQ(h->Side, side) << code;
  }
}

TEST_F(Human, DisplayHeightHoversEasesAndReadsTheHeightWindow) {
  KNHuman* h = NewHuman();
  h->skinType = 8;
  h->HoverHeight = 1.0f;
  h->height = 2.0f;
  // The result covers nine tenths of the gap: 1 - (1 - 2) * 0.9 = 1.9. The hover height itself
  // stays at 1, as the next check relies on.
  EXPECT_FLOAT_EQ(h->ComputeDisplayHeight(), 1.9f) << "eases toward the height";
  h->height = 1.05f;
  // A gap of 0.05 is too small to ease; the formula would have given 1.045.
  EXPECT_FLOAT_EQ(h->ComputeDisplayHeight(), 1.0f);
  h->skinType = 0;
  h->height = 5.0f;
  EXPECT_FLOAT_EQ(h->ComputeDisplayHeight(), 1.0f) << "others keep the hover height";
  h->Mounted = 1, h->MountType = 40;
  // Skin type 0 does not ease, yet riding mount type 40 does: 1 + 4 * 0.9 = 4.6.
  EXPECT_FLOAT_EQ(h->ComputeDisplayHeight(), 1.0f - (1.0f - 5.0f) * 0.9f);
  h->ClassCode = 45;
  EXPECT_FLOAT_EQ(h->ComputeDisplayHeight(), 0);
  EXPECT_FLOAT_EQ(h->HoverHeight, 0);

  KNGround ground;
  scene->Ground = &ground;
  g_MoveOriginX = 100, g_MoveOriginZ = 200;
  // The window is indexed by z, then x, counted from its origin: 203.5 - 200 gives row 3 and 102.5
  // - 100 gives column 2. Heights are held in tenths, so 25 reads as 2.5.
  scene->MoveWindow[3][2] = 25;
  h->ClassCode = 50;
  h->x = 102.5f, h->z = 203.5f;
  EXPECT_FLOAT_EQ(h->ComputeDisplayHeight(), 2.5f);
  h->x = 99.0f;
  EXPECT_FLOAT_EQ(h->ComputeDisplayHeight(), -1000.0f) << "outside the window";
  // The ground is a local object, so the scene must let go of it before the test returns.
  scene->Ground = nullptr;
  g_MoveOriginX = g_MoveOriginZ = 0;
}

TEST_F(Human, ClassTierComesFromTheOwnRecord) {
  CharacterRecord& own = objects->OwnCharacter;
  own.Equipment[0].Effects[1].Value = 0;
  EXPECT_EQ(GetLocalPlayerClassTier(), 0);
  own.Equipment[0].Effects[1].Value = 3;
  EXPECT_EQ(GetLocalPlayerClassTier(), 1);
  // The effect value is still 3 here; the learned skill bit is what lifts the tier from 1 to 2.
  own.LearnedSkills = 1u << 30;
  EXPECT_EQ(GetLocalPlayerClassTier(), 2);
}

TEST_F(Human, RemovalForgetsTheCharacterEverywhereAndStopsIt) {
  KNHuman* player = NewHuman(1);
  KNHuman* h = NewHuman(7);
  KNHuman* linked = NewHuman(8);
  scene->Player = player;
  player->QueuedAttackTarget = player->QueuedSkillTarget = h;
  scene->Targets[0] = scene->Targets[1] = h;
  scene->MenuHuman = scene->HuntTarget = h;
  // This link is an id, not a pointer, so it is cleared to 0 and has to be matched against the id
  // the character had before removal.
  scene->autoAttackTarget = h->Id;
  scene->HuntTargetId = 7;
  objects->GetCamera()->SetTarget(h);
  h->LinkedIds[0] = 8;
  linked->LinkedOwnerId = 7;
  h->NameTag->SetVisible(1);
  h->PartyMember = 1;
  // Moves the clock on, so the removal time checked below is not simply the time at which the test
  // began.
  Step(25);
  h->BeginRemoval();
  EXPECT_EQ(h->RemovedTime, timer.GetServerTime());
  EXPECT_EQ(h->RemovedInField, 1);
  EXPECT_EQ(h->Id, -1);
  EXPECT_EQ(h->PartyMember, 0);
  EXPECT_EQ(h->NameTag->visible, 0);
  EXPECT_EQ(player->QueuedAttackTarget, nullptr);
  EXPECT_EQ(player->QueuedSkillTarget, nullptr);
  EXPECT_EQ(scene->Targets[0], nullptr);
  EXPECT_EQ(scene->Targets[1], nullptr);
  EXPECT_EQ(scene->autoAttackTarget, 0);
  EXPECT_EQ(scene->MenuHuman, nullptr);
  EXPECT_EQ(scene->HuntTarget, nullptr);
  EXPECT_EQ(scene->HuntTargetId, 0);
  EXPECT_EQ(objects->GetCamera()->GetTarget(), nullptr);
  EXPECT_EQ(linked->LinkedOwnerId, 0);
  EXPECT_EQ(scene->Player, player);

  // A removed character answers nothing.
  h->SetPosition(9, 9, 9);
  EXPECT_FLOAT_EQ(h->x, 0);
  h->SetWeapons(-1, 5);
  // No log line shows that the call returned before it looked at the weapon numbers.
  EXPECT_EQ(LogCount("Check Weapon"), 0u);
}

TEST_F(Human, DeletingWithoutRemovalLeavesNoPointerBehind) {
  KNHuman* player = NewHuman(1);
  KNHuman* h = NewHuman(7);
  scene->Player = player;
  player->QueuedAttackTarget = player->QueuedSkillTarget = h;
  scene->Targets[0] = scene->Targets[1] = h;
  scene->MenuHuman = scene->HuntTarget = h;
  scene->autoAttackTarget = h->Id;
  objects->GetCamera()->SetTarget(h);
  // Without BeginRemoval the destructor alone has to clear these links; any it missed would point
  // to freed memory.
  delete h;
  EXPECT_EQ(player->QueuedAttackTarget, nullptr);
  EXPECT_EQ(player->QueuedSkillTarget, nullptr);
  EXPECT_EQ(scene->Targets[0], nullptr);
  EXPECT_EQ(scene->Targets[1], nullptr);
  EXPECT_EQ(scene->autoAttackTarget, 0);
  EXPECT_EQ(scene->MenuHuman, nullptr);
  EXPECT_EQ(scene->HuntTarget, nullptr);
  EXPECT_EQ(objects->GetCamera()->GetTarget(), nullptr);
  // The player goes last, since its queued targets are read above.
  delete player;
  EXPECT_EQ(scene->Player, nullptr);
}

TEST_F(Human, ResetStateReturnsToTheInitialState) {
  KNHuman* h = NewHuman();
  std::snprintf(h->Name, sizeof h->Name, "Someone");
  h->LookParts[3] = {4, 5};
  h->Motion = 4, h->MoveSpeed = 5, h->LeaveKind = 2, h->CellX = 9, h->DestCellZ = 3, h->height = 7;
  h->ChatBalloon->SetVisible(1);
  h->ChatBalloonDuration = 10;
  h->x = 5;
  h->ResetState();
  EXPECT_STREQ(h->Name, "");
  EXPECT_EQ(h->LookParts[3].Mesh, 0);
  EXPECT_EQ(h->Motion, -1);
  EXPECT_FLOAT_EQ(h->MoveSpeed, 2.0f);
  EXPECT_EQ(h->LeaveKind, -1);
  // The two kinds of cell reset differently: the current one to 0, the destination to -1, which
  // stands for none.
  EXPECT_EQ(h->CellX, 0);
  EXPECT_EQ(h->DestCellZ, -1);
  EXPECT_FLOAT_EQ(h->x, 0);
  EXPECT_FLOAT_EQ(h->height, 7) << "the height stays";
  EXPECT_EQ(h->ChatBalloon->visible, 0);
  EXPECT_EQ(h->ChatBalloonDuration, 3000);
}

}  // namespace
