// The field's mouse end to end on llvmpipe, over loopback TCP to the game-server peer: a
// right press through the input translator and its scripted mouse, ten cells east of the
// demo knight standing on field 16/16, is picked on the terrain, starts the walk and puts
// the click marker there; the frame step then tells the peer the route slice (start, end
// and digits), and nothing while the knight stood. Two left presses on a monster beside
// the knight select it and send the attack record. The arena's show bursts its fireworks
// over the screen and flies its arrows past the knight. The demo folder's cannon, put on the
// ground by the server's record, stands beside the knight and fires. With RYN_SCREENSHOTS
// set the frames are saved as "field-walk-*.png", "field-arena-show.png" and
// "field-cannon*.png".
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../../characters/DemoKnightFixture.h"
#include "../../core/net/PeerLoopback.h"
#include "../../render/BackBuffer.h"
#include "DemoScenery.h"
#include "Script.h"
#include "SkipWithoutGl.h"
#include "game/characters/KNHuman.h"
#include "game/core/app/NewApp.h"
#include "game/core/data/ItemData.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/input/EventTranslator.h"
#include "game/core/data/GameTables.h"
#include "game/effects/meshes/KNEffectMesh.h"
#include "game/effects/skills/KNSkillAimDecal.h"
#include "game/field/KNFieldScene.h"
#include "game/render/MeshManager.h"
#include "game/ui/controls/SCursor.h"
#include "game/world/KNCamera.h"
#include "game/world/objects/KNCannon.h"
#include "game/world/terrain/KNGround.h"
#include "game/world/objects/KNObjectContainer.h"
#include "platform/d3dx/D3DXMath.h"
#include "platform/testing/ScriptedMouse.h"

namespace {

constexpr uint32_t kWidth = 480, kHeight = 360;
constexpr unsigned kLeft = 1, kRight = 2;
constexpr float kStart = 2100.5f;

class FieldWalkPixelTest : public character_testing::DemoKnightFixture<kWidth, kHeight> {
protected:
  void SetUp() override {
    DemoKnightFixture::SetUp();
    if (!created || HasFatalFailure()) return;
    // The click marker: the demo folder's small flame model stands in for mesh 316.
    std::ofstream(folder.Path() / "Mesh/MeshList.txt", std::ios::app) << "316 effect\\brazier.msh\r\n";
    ASSERT_TRUE(g_MeshManager->ReadMeshList());
    loopback = std::make_unique<PeerLoopback>();
    g_TimerManager = &timer;  // the loopback's own clock gives way to the fixture's
    loopback->Connect();
    scene = new KNFieldScene;
    objects->SetCurrentScene(scene);
    objects->Root->AddChild(scene);
    ground = new KNGround;
    ASSERT_EQ(ground->LoadField("env\\Field1616.trn"), 1);
    scene->SetCurrentField(ground, new KNObjectContainer(ground), scene->ObjectGroup);
    scene->groundMarkerMesh = new KNEffectMesh(316, 0xFF111188, 1, 0.0f);
    scene->groundMarkerMesh->enabled = 0;
    scene->EffectGroup->AddChild(scene->groundMarkerMesh);
    objects->OwnObjectId = 77;
    objects->OwnCharacter.Status.Hp = 100;
    knight = Knight(kStart, kStart, 77);
    scene->Player = knight;
    ASSERT_EQ(translator.CreateMouse(), 1);
    clock.ms += 5000;
  }
  void TearDown() override {
    loopback.reset();
    DemoKnightFixture::TearDown();
  }

  KNHuman* Knight(float px, float pz, int32_t id) {
    KNHuman* placed = PlaceKnight(scene, *ground, px, pz, id);
    placed->SetAnimation(0, 0);
    return placed;
  }
  // The camera south of the walk's middle and above it, looking north: the knight's
  // start and the point ten cells east both in view.
  void LookAtKnight() {
    const float h = ground->GetHeight(kStart + 5, kStart);
    const float eye[3] = {kStart + 5, h + 8.0f, kStart - 11.0f}, at[3] = {kStart + 5, h + 0.5f, kStart + 1.0f};
    LookFrom(*objects->GetCamera(), eye, at);
  }
  // Puts the cursor where the terrain under it is the ground point: from the projection,
  // then a few Newton steps on the scene's own ground pick.
  void CursorOn(float px, float pz) {
    const float p[4] = {px, ground->GetHeight(px, pz), pz, 1};
    float v[4] = {}, c[4] = {};
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 4; ++i) v[j] += p[i] * device->view.Data()[i * 4 + j];
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 4; ++i) c[j] += v[i] * device->projection.Data()[i * 4 + j];
    const auto w = static_cast<float>(device->width), h = static_cast<float>(device->height);
    float sx = (c[0] / c[3] + 1) * 0.5f * w, sy = (1 - c[1] / c[3]) * 0.5f * h;
    auto pick = [&](float x, float y) {
      g_SCursor->SetPos(x, y);
      D3DXVECTOR3 hit{};
      scene->PickGround(&hit);
      return hit;
    };
    for (int step = 0; step < 6; ++step) {
      const D3DXVECTOR3 at = pick(sx, sy), dx = pick(sx + 1, sy), dy = pick(sx, sy + 1);
      const float a = dx.x - at.x, b = dy.x - at.x, cc = dx.z - at.z, d = dy.z - at.z;
      const float det = a * d - b * cc;
      if (det == 0) break;
      const float ex = px - at.x, ez = pz - at.z;
      sx += (d * ex - b * ez) / det, sy += (a * ez - cc * ex) / det;
    }
    g_SCursor->SetPos(sx, sy);
  }
  // One frame 100 ms later: the scene's step (which sends the route), the characters'
  // steps, then the picture.
  std::vector<uint32_t> Frame(const std::string& name) {
    clock.ms += 100;
    timer.SmoothedTime = timer.GetServerTime();
    scene->FrameMove(0);
    for (TreeNode* n = scene->CharacterGroup->FirstChild; n != nullptr; n = n->NextSibling) n->FrameMove(0);
    return Draw(name);
  }
  std::vector<uint32_t> Draw(const std::string& name) {
    EXPECT_EQ(device->BeginFrame(true), 1);
    LookAtKnight();
    return DrawWorld(*scene, *ground, name);
  }
  void Poll(unsigned buttons) {
    mouse.Queue(0, 0, 0, buttons);
    translator.PollMouse();
  }
  void Expect(const std::string& script) {
    const auto result = gameserver::RunScript(loopback->peer, gameserver::ParseScript(script));
    EXPECT_TRUE(result.ok) << (result.failures.empty() ? "" : result.failures[0]);
  }

  std::unique_ptr<PeerLoopback> loopback;
  platform::testing::ScriptedMouse mouse;
  EventTranslator translator{nullptr};
  KNFieldScene* scene = nullptr;
  KNGround* ground = nullptr;
  KNHuman* knight = nullptr;
};

TEST_F(FieldWalkPixelTest, ARightClickTenCellsEastWalksThereAndThePeerHearsTheSlice) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  for (int i = 0; i < 10; ++i) Frame("field-walk-standing");
  Expect("expect-none 0x36C 1000\n");  // nothing while the knight stood

  LookAtKnight();
  CursorOn(kStart + 10, kStart);
  Poll(kRight);
  Poll(0);
  EXPECT_EQ(scene->groundClickFlag, 1) << "the press was taken as a ground click";
  EXPECT_EQ(scene->moveTargetX, 2110);
  EXPECT_EQ(scene->moveTargetY, 2100);
  ASSERT_NE(scene->groundMarkerMesh, nullptr);
  EXPECT_EQ(scene->groundMarkerMesh->enabled, 1);
  EXPECT_NEAR(scene->groundMarkerMesh->x, kStart + 10, 0.5f);

  std::vector<uint32_t> first = Frame("field-walk-start");
  EXPECT_EQ(knight->Motion, 2) << "walking";
  std::vector<uint32_t> frame;
  for (int i = 0; i < 15; ++i) frame = Frame("field-walk-step" + std::to_string(i));
  Expect("expect-move \"2100 2100 2110 2100 6666666666\" 10000 id=77\n");
  EXPECT_GT(knight->x, kStart + 2.5f) << "on its way east";
  EXPECT_LT(knight->x, kStart + 10);
  int changed = 0;
  for (size_t i = 0; i < frame.size(); ++i) changed += frame[i] != first[i];
  EXPECT_GT(changed, 500) << "the walk shows";
}

TEST_F(FieldWalkPixelTest, TwoLeftClicksOnAMonsterBesideTheKnightSendAnAttack) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  // The peer would announce the monster; the test places it as the announcement would.
  KNHuman* monster = Knight(kStart + 1, kStart, 1001);
  objects->OwnCharacter.LearnedSkills = 1u << 29;  // skill 101: a reach of one cell
  Frame("field-attack-standing");
  LookAtKnight();
  const float aim[3] = {monster->x, monster->height + 1.0f, monster->z};
  CursorOn(aim[0], aim[2]);
  g_SCursor->SetPos(g_SCursor->x, g_SCursor->y - 20);  // up its body
  Frame("field-attack-hover");
  ASSERT_EQ(scene->Targets[0], monster) << "the monster is under the cursor";
  Poll(kLeft);
  Poll(0);
  EXPECT_EQ(scene->selectedTargetId, 1001);
  Frame("field-attack-selected");
  Poll(kLeft);
  Poll(0);
  Expect("expect-attack \"AttackerId=77 Target0=1001 Damage0=-2 AttackerMp=-1\" 10000 id=77 size=72\n");
}

TEST_F(FieldWalkPixelTest, TheArenaShowBurstsFiveFireworksOverTheScreen) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  const std::vector<uint32_t> before = Frame("field-arena-before");
  scene->FireArenaShow(422, timer.GetServerTime());
  scene->ShootArrowVolley();
  std::vector<uint32_t> show;
  for (int i = 0; i < 15; ++i) show = Frame("field-arena-show");
  // The demo's highland firework is an orange spark: orange bursts across the upper half.
  const auto bursts = [](const std::vector<uint32_t>& pixels) {
    int n = 0;
    for (size_t i = 0; i < pixels.size() / 2; ++i) {
      const uint32_t r = pixels[i] >> 16 & 0xFF, g = pixels[i] >> 8 & 0xFF, b = pixels[i] & 0xFF;
      n += r > 0xB0 && g > 0x60 && g < r && b < 0x80 ? 1 : 0;
    }
    return n;
  };
  EXPECT_LT(bursts(before), 50);
  EXPECT_GT(bursts(show), 500) << "the fireworks show";
  EXPECT_EQ(scene->frameTimerC, 1);
}

TEST_F(FieldWalkPixelTest, ASkillFromTheBarStrikesTheSelectedMonsterAndAnAimedSkillShowsItsDecal) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  const auto savedSkills = g_SkillData;
  // Slot 0: a learned one-target skill of reach 5; slot 1: a circle skill aimed on the ground.
  objects->OwnCharacter.Status.Mp = 100;
  objects->OwnCharacter.LearnedSkills = 1u << 5 | 1u << 7;
  for (const int skill : {5, 7}) {
    SkillDataEntry& row = g_SkillData[static_cast<size_t>(skill)];
    row = SkillDataEntry{};
    row.TargetKind = skill == 5 ? 0 : 4, row.MaxTargets = skill == 5 ? 1 : 5, row.Range = skill == 5 ? 5 : 12;
    row.Aggressive = 1, row.Delay = 1;
  }
  std::fill(std::begin(objects->SkillBar), std::end(objects->SkillBar), 255);
  objects->SkillBar[0] = 5, objects->SkillBar[1] = 7;
  scene->skillAimDecal = new KNSkillAimDecal;
  scene->EffectGroup->AddChild(scene->skillAimDecal);
  // The peer would announce the monster three cells east; the test places it as the
  // announcement would.
  KNHuman* monster = Knight(kStart + 3, kStart, 1001);
  Frame("field-skill-standing");
  LookAtKnight();
  CursorOn(monster->x, monster->z);
  g_SCursor->SetPos(g_SCursor->x, g_SCursor->y - 20);  // up its body
  Frame("field-skill-hover");
  ASSERT_EQ(scene->Targets[0], monster);
  Poll(kLeft);
  Poll(0);
  ASSERT_EQ(scene->selectedTargetId, 1001);
  EXPECT_EQ(scene->OnCharEvent('1', 0), 1);
  Expect("expect-attack \"AttackerId=77 SkillIndex=5 Motion=-1 Target0=1001 Damage0=-1\" 10000 id=77 size=72\n");

  const std::vector<uint32_t> before = Frame("field-skill-before-aim");
  CursorOn(kStart + 10, kStart);
  EXPECT_EQ(scene->OnCharEvent('2', 0), 1);
  EXPECT_EQ(scene->skillCastState[10], 1) << "aiming slot 1";
  std::vector<uint32_t> aimed;
  for (int i = 0; i < 3; ++i) aimed = Frame("field-skill-aim");
  EXPECT_EQ(scene->skillCastState[13], 1) << "a valid aim";
  EXPECT_EQ(scene->skillCastState[11], 2110);
  int changed = 0;
  for (size_t i = 0; i < aimed.size(); ++i) changed += aimed[i] != before[i];
  EXPECT_GT(changed, 300) << "the decal shows on the ground";
  g_SkillData = savedSkills;
}

TEST_F(FieldWalkPixelTest, TheServersCannonStandsBesideTheKnightAndFires) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  scene->ThirdGroup = new TreeNode(0);
  scene->AddChild(scene->ThirdGroup);
  Frame("field-cannon-before");  // the knight's first step
  const std::vector<uint32_t> before = Frame("field-cannon-before");
  // The server's ground record: the demo cannon item three cells east of the knight.
  std::vector<uint8_t> record(30);
  WriteU16(record.data(), 30);
  WriteU16(record.data() + 4, 0x26E);
  WriteU16(record.data() + 12, 2103);
  WriteU16(record.data() + 14, 2101);
  WriteU16(record.data() + 16, 4001);
  ItemData item;
  item.ItemIndex = scenefiles::kDemoCannonItem;
  EncodeItemData(item, record.data() + 18);
  EXPECT_EQ(scene->OnCreateGate(record.data()), 1);
  auto* cannon = dynamic_cast<KNCannon*>(objects->FindNodeInGroup3(4001));
  ASSERT_NE(cannon, nullptr) << "an item whose model is mesh 1607 is a cannon";
  ASSERT_NE(cannon->Mesh(), nullptr) << "the folder's mesh 1607";
  Frame("field-cannon");  // its first step lights its material
  const std::vector<uint32_t> standing = Frame("field-cannon");
  int changed = 0;
  for (size_t i = 0; i < standing.size(); ++i) changed += standing[i] != before[i];
  EXPECT_GT(changed, 400) << "the cannon shows";
  // Fired: 30 ms into the shot, a yellow flash at its mouth.
  cannon->fireOnce = 1;
  Frame("field-cannon-fire");
  clock.ms += 30;
  const std::vector<uint32_t> shot = Draw("field-cannon-shot");
  const auto bright = [](const std::vector<uint32_t>& pixels) {
    int n = 0;
    for (const uint32_t p : pixels) n += (p >> 16 & 0xFF) > 0xD0 && (p >> 8 & 0xFF) > 0xB0 ? 1 : 0;
    return n;
  };
  EXPECT_GT(bright(shot), bright(standing) + 30) << "the muzzle flash";
}

}  // namespace
