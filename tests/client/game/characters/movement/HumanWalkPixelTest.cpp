// Demo knights walking on the demo field 16/16, drawn by llvmpipe: the walk request becomes
// a move record the knight's own move handling applies, each frame step moves the knight
// along its route in its walking motion, and its round shadow lies on the ground under it;
// and another knight walks the game-server peer's move record (the peer's own bytes for
// "send move 500 0 ..."), handed to the scene tree as the window procedure hands it, beside
// the own knight, which stands. With RYN_SCREENSHOTS set the frames are saved as
// "knight-walk-*.png" and "peer-walk-*.png".
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../../render/BackBuffer.h"
#include "../DemoKnightFixture.h"
#include "SkipWithoutGl.h"
#include "HumanRecords.h"
#include "game/characters/KNHuman.h"
#include "game/core/data/GameDataFiles.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/decals/KNShade.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/world/KNCamera.h"
#include "game/world/terrain/KNGround.h"
#include "game/world/objects/KNObjectContainer.h"

namespace {

constexpr uint32_t kWidth = 320, kHeight = 240;

using gameserver::Plain;

class HumanWalkPixelTest : public character_testing::DemoKnightFixture<kWidth, kHeight> {
protected:
  void SetUp() override {
    DemoKnightFixture::SetUp();
    if (!created || HasFatalFailure()) return;
    savedShadow = g_ShadowLevel;
    g_ShadowLevel = 1;
    scene = new KNScene;
    scene->Kind = kKindDemo;
    objects->SetCurrentScene(scene);
    objects->Root->AddChild(scene);
    ground = new KNGround;
    ASSERT_EQ(ground->LoadField("env\\Field1616.trn"), 1);
    scene->SetCurrentField(ground, new KNObjectContainer(ground), scene->ObjectGroup);
  }
  void TearDown() override {
    if (created) g_ShadowLevel = savedShadow;
    DemoKnightFixture::TearDown();
  }

  KNHuman* Knight(float px, float pz, int32_t id = 7) { return PlaceKnight(scene, *ground, px, pz, id); }

  // One frame step of every knight 250 ms later, then the frame drawn.
  std::vector<uint32_t> Frame(KNHuman& knight, const std::string& name) {
    clock.ms += 250;
    timer.SmoothedTime = timer.GetServerTime();
    for (TreeNode* n = scene->CharacterGroup->FirstChild; n != nullptr; n = n->NextSibling) n->FrameMove(0);
    return Draw(knight, name);
  }
  // Ground, decals and knights drawn from behind and above the knight.
  std::vector<uint32_t> Draw(KNHuman& knight, const std::string& name) {
    KNCamera& camera = *objects->GetCamera();
    camera.lockMode = 1;
    camera.eye[0] = knight.x, camera.eye[1] = knight.height + 5.0f, camera.eye[2] = knight.z - 5.0f;
    camera.viewDir[0] = 0, camera.viewDir[1] = -0.7f, camera.viewDir[2] = 0.7f;
    EXPECT_EQ(device->BeginFrame(true), 1);
    device->SetViewport(0, 0, kWidth, kHeight);
    const float at[3] = {knight.x, knight.height + 0.8f, knight.z};
    device->SetView(camera.eye, at);
    return DrawWorld(*scene, *ground, name);
  }

  int32_t savedShadow = 0;
  KNScene* scene = nullptr;
  KNGround* ground = nullptr;
};

TEST_F(HumanWalkPixelTest, TheKnightWalksItsRouteOverItsShadow) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  const float startX = ground->originX + 40.5f, startZ = ground->originZ + 40.5f;
  KNHuman* knight = Knight(startX, startZ);
  ASSERT_NE(knight->skinMesh, nullptr);
  clock.ms += 5000;  // past the hold after a character's last walk
  knight->WalkTo({static_cast<int32_t>(startX) + 6, static_cast<int32_t>(startZ) + 2, 0, 0, nullptr});
  EXPECT_EQ(knight->DestCellX, static_cast<int32_t>(startX) + 6) << "the walk was planned and taken";

  const std::vector<uint32_t> first = Frame(*knight, "knight-walk-start");
  EXPECT_EQ(knight->Motion, 2) << "walking at 2 cells a second";
  ASSERT_NE(knight->GroundShadow, nullptr);
  const float firstX = knight->x;
  std::vector<uint32_t> frame;
  for (int i = 0; i < 6; ++i) frame = Frame(*knight, "knight-walk-step" + std::to_string(i));
  EXPECT_GT(knight->x, firstX + 1.0f) << "moved east along the route";
  EXPECT_EQ(knight->Motion, 2);
  EXPECT_NEAR(knight->GroundShadow->x, knight->skinMesh->x, 1.5f);

  // The shadow darkens the ground around the knight's feet: the same frame without it is
  // brighter.
  const auto brightness = [](const std::vector<uint32_t>& pixels) {
    long sum = 0;
    for (uint32_t c : pixels) sum += (c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF);
    return sum;
  };
  int drawnBody = 0;
  for (size_t i = 0; i < frame.size(); ++i) drawnBody += frame[i] != first[i];
  EXPECT_GT(drawnBody, 500) << "the walking pose and place change the picture";
  const long shaded = brightness(frame);
  g_ShadowLevel = 0;
  const std::vector<uint32_t> unshaded = Draw(*knight, "knight-walk-noshadow");
  EXPECT_GT(brightness(unshaded), shaded) << "the round shadow under the knight";
}

TEST_F(HumanWalkPixelTest, AnotherKnightWalksThePeersRoute) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  const int cellX = static_cast<int>(ground->originX) + 40, cellZ = static_cast<int>(ground->originZ) + 40;
  KNHuman* own = Knight(static_cast<float>(cellX) + 2.5f, static_cast<float>(cellZ) + 3.5f);
  scene->Player = own;
  KNHuman* walker = Knight(static_cast<float>(cellX) + 0.5f, static_cast<float>(cellZ) + 0.5f, 500);

  // send move 500 0 X Z X+6 Z+2 "996666" 2
  std::vector<uint8_t> move = Plain(gameserver::MoveRecord(
      {500, 0, static_cast<int16_t>(cellX), static_cast<int16_t>(cellZ), static_cast<uint16_t>(cellX + 6),
       static_cast<uint16_t>(cellZ + 2), "996666", 2}));
  timer.SmoothedTime = timer.GetServerTime();
  objects->OnPacketEvent(ReadU16(move.data() + 4), move.data());
  EXPECT_STREQ(walker->RouteDigits, "996666");
  EXPECT_EQ(walker->DestCellX, cellX + 6);
  EXPECT_EQ(own->DestCellX, cellX + 2) << "the record was the other knight's";

  const std::vector<uint32_t> first = Frame(*walker, "peer-walk-start");
  EXPECT_EQ(walker->Motion, 2) << "walking at 2 cells a second";
  EXPECT_NE(own->Motion, 2) << "the own knight stands";
  const float firstX = walker->x;
  std::vector<uint32_t> frame;
  for (int i = 0; i < 6; ++i) frame = Frame(*walker, "peer-walk-step" + std::to_string(i));
  EXPECT_GT(walker->x, firstX + 1.0f) << "moved east along the route";
  EXPECT_GT(walker->z, static_cast<float>(cellZ) + 1.0f) << "after its two steps north-east";
  int changed = 0;
  for (size_t i = 0; i < frame.size(); ++i) changed += frame[i] != first[i];
  EXPECT_GT(changed, 500) << "the walking pose and place change the picture";
}

}  // namespace
