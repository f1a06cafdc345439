// An NPC's question and a merchant's shop in the field on llvmpipe over the demo folder: a
// click on a priest draws the question box with its text in the middle of the screen; the
// merchant's list draws the shop window with its goods. With RYN_SCREENSHOTS set the
// frames are saved as "npc-dialog.png" and "npc-shop.png".
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../characters/DemoKnightFixture.h"
#include "../render/BackBuffer.h"
#include "SkipWithoutGl.h"
#include "game/core/data/ItemData.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/net/testing/RecordingConnection.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/SMessageBox.h"
#include "game/world/KNCamera.h"
#include "game/world/KNGround.h"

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

}  // namespace
