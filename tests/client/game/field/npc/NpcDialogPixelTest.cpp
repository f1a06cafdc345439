// An NPC's question and a merchant's shop in the field on llvmpipe over the demo folder: a
// click on a priest draws the question box with its text in the middle of the screen; the
// merchant's list draws the shop window with its goods; a daily mission draws the quest
// window's daily page and, once accepted, the tracker; a market list draws the market
// window. With RYN_SCREENSHOTS set the frames are saved as "npc-dialog.png",
// "npc-shop.png", "daily-mission.png", "daily-tracker.png" and "market.png".
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../../characters/DemoKnightFixture.h"
#include "../../render/BackBuffer.h"
#include "SkipWithoutGl.h"
#include "game/core/data/ItemData.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/net/testing/RecordingConnection.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SMessageBox.h"
#include "game/world/KNCamera.h"
#include "game/world/terrain/KNGround.h"

namespace {

constexpr uint32_t kWidth = 800, kHeight = 600;
constexpr float kStart = 2100.5f;

class NpcDialogPixelTest : public character_testing::DemoKnightFixture<kWidth, kHeight> {
protected:
  void SetUp() override {
    DemoKnightFixture::SetUp();
    if (!created || HasFatalFailure()) return;
    std::snprintf(g_StrDef[152], kStrDefEntrySize, "%s", "Deseja falar com o sacerdote?");
    g_PacketSocket = &socket;
    CharacterRecord& own = objects->OwnCharacter;
    own.TileX = own.TileY = 2100;
    own.Status.Hp = own.Status.MaxHp = 100;
    const EquipLook look = KnightLook();
    for (int slot = 0; slot < 3; ++slot) own.Equipment[slot].ItemIndex = static_cast<int16_t>(look.Words[slot]);
    objects->OwnObjectId = 77;
    objects->ChangeScene(kSceneField);
    scene = dynamic_cast<KNFieldScene*>(g_CurrentScene);
    ASSERT_NE(scene, nullptr);
    clock.ms += 5000;
  }
  void TearDown() override {
    std::memset(g_StrDef[152], 0, kStrDefEntrySize);
    g_PacketSocket = nullptr;
    DemoKnightFixture::TearDown();
  }

  // The knight's field behind the interface, read back and saved as `name`.png.
  std::vector<uint32_t> Draw(const std::string& name) { return DrawFieldAndInterface(*scene, kStart, kStart, name); }

  // Pixels of the control's rectangle that differ between two frames.
  static int Changed(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, const SControl& c) {
    int count = 0;
    for (int y = std::max(0, static_cast<int>(c.y)); y < std::min<int>(kHeight, static_cast<int>(c.y + c.height)); ++y)
      for (int x = std::max(0, static_cast<int>(c.x)); x < std::min<int>(kWidth, static_cast<int>(c.x + c.width)); ++x)
        count += a[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)] != b[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
    return count;
  }

  RecordingConnection socket;
  KNFieldScene* scene = nullptr;
};

TEST_F(NpcDialogPixelTest, APriestsQuestionAndAMerchantsShopAreDrawn) {
  if (!created) GTEST_SKIP();
  const std::vector<uint32_t> before = Draw("npc-none");
  KNHuman* priest = PlaceKnight(scene, *scene->Ground, kStart + 2, kStart, 1600);
  priest->Status.KindByte = 10;
  scene->OnNpcStatusClick(clock.ms, priest);
  ASSERT_EQ(scene->QuestionBox->visible, 1);
  const std::vector<uint32_t> dialog = Draw("npc-dialog");
  EXPECT_GT(Changed(before, dialog, *scene->QuestionBox), 5000) << "the box is drawn over the field";
  scene->QuestionBox->SetVisible(0);

  // The merchant's list: three goods and the store's cell.
  std::vector<uint8_t> list(236);
  WriteU16(list.data(), 236), WriteU16(list.data() + 4, 0x17C);
  WriteU32(list.data() + 12, 1);
  for (int i = 0; i < 3; ++i) WriteU16(list.data() + 16 + kItemDataSize * i, static_cast<uint16_t>(1 + i));
  WriteU32(list.data() + 232, 1500);
  scene->OnPacketEvent(0x17C, list.data());
  ASSERT_NE(scene->shopWindow, nullptr);
  ASSERT_EQ(scene->shopWindow->visible, 1);
  const std::vector<uint32_t> shop = Draw("npc-shop");
  EXPECT_GT(Changed(before, shop, *scene->shopWindow), 5000) << "the shop window is drawn";
}

TEST_F(NpcDialogPixelTest, TheDailyMissionPageItsTrackerAndTheMarketAreDrawn) {
  if (!created) GTEST_SKIP();
  const std::vector<uint32_t> before = Draw("services-none");
  std::vector<uint8_t> mission(384);
  WriteU16(mission.data(), 384), WriteU16(mission.data() + 4, 0x347);
  std::memcpy(mission.data() + 13, "Lobos do Vale", 13);
  std::memcpy(mission.data() + 48, "Lobo Cinzento", 13);
  WriteU32(mission.data() + 64, 10), WriteU32(mission.data() + 68, 4);
  std::memcpy(mission.data() + 72, "Javali", 6);
  WriteU32(mission.data() + 88, 5), WriteU32(mission.data() + 92, 5);
  WriteU32(mission.data() + 324, 2500), WriteU32(mission.data() + 328, 90000);
  scene->OnPacketEvent(0x347, mission.data());
  scene->OnControlEvent(65793, 0);  // the quest window opens on its daily page
  ASSERT_NE(scene->questWindow, nullptr);
  ASSERT_EQ(scene->questWindow->visible, 1);
  const std::vector<uint32_t> page = Draw("daily-mission");
  EXPECT_GT(Changed(before, page, *scene->questWindow), 5000) << "the daily page is drawn";
  scene->OnControlEvent(65793, 0);
  mission[12] = 1;
  scene->OnPacketEvent(0x347, mission.data());
  ASSERT_EQ(scene->dailyMissionText->visible, 1);
  const std::vector<uint32_t> tracker = Draw("daily-tracker");
  EXPECT_GT(Changed(before, tracker, *scene->dailyMissionText), 50) << "the tracker's title is drawn";

  // A market list of two stalls, the first with twelve items.
  std::vector<uint8_t> market(16 + 2 * 540);
  WriteU16(market.data(), static_cast<uint16_t>(market.size())), WriteU16(market.data() + 4, 0xA08);
  WriteU32(market.data() + 12, 2);
  std::memcpy(market.data() + 16, "Bazar da Ana", 12);
  WriteU16(market.data() + 32, 2101), WriteU16(market.data() + 34, 2099);
  WriteU32(market.data() + 36, 3), WriteU32(market.data() + 40, 15000);
  for (int i = 0; i < 12; ++i) WriteU16(market.data() + 44 + kItemDataSize * i, static_cast<uint16_t>(1 + i));
  std::memcpy(market.data() + 16 + 540, "Loja do Bob", 11);
  scene->OnControlEvent(656434, 0);
  scene->OnPacketEvent(0xA08, market.data());
  SControl* window = scene->FindLayoutControl(478471);
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->visible, 1);
  const std::vector<uint32_t> shown = Draw("market");
  EXPECT_GT(Changed(before, shown, *window), 5000) << "the market window is drawn";
}

}  // namespace
