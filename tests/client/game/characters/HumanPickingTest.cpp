// Cursor picking of characters with a fixed camera looking north along x = 100.5 and the
// cursor in the middle of the view: the nearer of two characters keeps the hovered place
// whatever the order of the tests, a player wins over a nearer summoned monster, nothing
// within 1.5 of the eye is picked, the dead are picked only for the revival skill, and a
// ray grazing the inside of a character's box still hits it.
#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "game/characters/drawing/HumanSizeTable.h"
#include "game/ui/controls/SCursor.h"
#include "game/world/KNCamera.h"

namespace {

using character_testing::CharacterFixture;

class Picking : public CharacterFixture {
protected:
  void SetUp() override {
    CharacterFixture::SetUp();
    g_SCursor = &cursor;
    cursor.x = 400, cursor.y = 300;
    const float eye[3] = {100.5f, 1.0f, 90.0f}, at[3] = {100.5f, 1.0f, 110.0f};
    device->SetView(eye, at);
    KNCamera* camera = objects->GetCamera();
    for (int i = 0; i < 3; ++i) camera->eye[i] = eye[i];
  }
  void TearDown() override {
    g_SCursor = nullptr;
    CharacterFixture::TearDown();
  }
  KNHuman* At(float pz, int32_t id) {
    KNHuman* h = NewHuman(id);
    h->SetPositionAlias(100.5f, 0, pz);
    return h;
  }
  KNHuman* Hover() const { return scene->Targets[0]; }
  // The local player, standing off the ray (without one the last hit takes the place).
  void AddPlayer() {
    scene->Player = NewHuman(1);
    scene->Player->SetPositionAlias(120.5f, 0, 100);
  }
  SCursor cursor;
};

TEST_F(Picking, TheNearerCharacterKeepsTheHoveredPlace) {
  AddPlayer();
  KNHuman* nearer = At(100, 2000);
  KNHuman* farther = At(105, 2001);
  for (bool nearFirst : {true, false}) {
    scene->Targets[0] = nullptr;
    KNHuman* order[2] = {nearFirst ? nearer : farther, nearFirst ? farther : nearer};
    for (KNHuman* h : order) h->HitTestCursor(0, 0);
    EXPECT_EQ(Hover(), nearer) << nearFirst;
    EXPECT_EQ(nearer->CursorOver, 1);
    EXPECT_EQ(farther->CursorOver, nearFirst ? 1 : 0) << "a hit that did not take the place";
  }
}

TEST_F(Picking, APlayerWinsOverANearerSummonedMonster) {
  AddPlayer();
  KNHuman* monster = At(100, 2000);
  monster->NameColorFlag = 1;
  KNHuman* player = At(105, 5);
  monster->HitTestCursor(0, 0);
  player->HitTestCursor(0, 0);
  EXPECT_EQ(Hover(), player);
  EXPECT_EQ(monster->CursorOver, 0);
}

TEST_F(Picking, NothingCloseToTheEyeIsPicked) {
  KNHuman* close = At(91, 2000);
  EXPECT_EQ(close->HitTestCursor(0, 0), 0);
  EXPECT_EQ(Hover(), nullptr);
  KNHuman* aside = NewHuman(2001);
  aside->SetPositionAlias(110.5f, 0, 100);
  EXPECT_EQ(aside->HitTestCursor(0, 0), 0) << "off the ray";
}

TEST_F(Picking, TheDeadArePickedOnlyForTheRevivalSkill) {
  KNHuman* dead = At(100, 5);
  dead->Motion = 12;
  KNHuman* living = At(104, 6);
  EXPECT_EQ(dead->HitTestCursor(0, 0), 0);
  EXPECT_EQ(living->HitTestCursor(0, 0), 1);
  scene->Targets[0] = nullptr;
  objects->SelectedSkillBarSlot = 0;
  objects->SkillBar[0] = 31;
  EXPECT_EQ(living->HitTestCursor(0, 0), 0);
  EXPECT_EQ(dead->HitTestCursor(0, 0), 1);
  EXPECT_EQ(Hover(), dead);
  objects->SkillBar[0] = 255;
}

// The ray runs along z at x = 100.5, height 1. A character moved sideways (or down) so
// that the ray passes just inside or just outside the side (or top) of its box: inside
// hits, outside misses, as the box's faces decide.
TEST_F(Picking, TheBoxIsHitUpToItsEdges) {
  KNHuman* h = At(100, 2000);
  const float r = SkinSizeOf(h->skinType).Radius * h->scale, top = SkinSizeOf(h->skinType).Height * h->scale;
  ASSERT_GT(r, 0.05f);
  ASSERT_GT(top, 1.1f);
  const struct {
    float dx, y;
    int hit;
  } cases[] = {
      {0.95f * r, 0, 1},     {1.05f * r, 0, 0},     {-0.95f * r, 0, 1},          {-1.05f * r, 0, 0},
      {0, 1.05f - top, 1},   {0, 0.95f - top, 0},   {0.95f * r, 1.05f - top, 1}, {0, 0.95f, 1},
      {0, 1.05f, 0},
  };
  for (const auto& c : cases) {
    h->SetPositionAlias(100.5f + c.dx, c.y, 100);
    EXPECT_EQ(h->HitTestCursor(0, 0), c.hit) << "dx " << c.dx << " y " << c.y;
  }
}

}  // namespace
