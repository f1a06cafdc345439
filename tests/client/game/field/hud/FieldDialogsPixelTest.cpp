// The text-input box and the channel window in the field on llvmpipe over the demo folder:
// the gold button opens the box over the open storage with its label and the typed
// amount, and the channel button lists the own group's channels. With RYN_SCREENSHOTS set
// the frames are saved as "text-input-box.png" and "channel-window.png".
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../../characters/DemoKnightFixture.h"
#include "../../render/BackBuffer.h"
#include "ChannelWindowRows.h"
#include "Found.h"
#include "SkipWithoutGl.h"
#include "TableWriters.h"
#include "game/core/net/testing/RecordingConnection.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SEditableText.h"
#include "game/ui/controls/SListBox.h"
#include "game/world/KNCamera.h"
#include "game/world/terrain/KNGround.h"

using testsupport::Found;

namespace {

// The size also sets the fixture's device, and Count steps through the pixels kWidth to a row, so
// the picture read back has to be exactly this large.
constexpr uint32_t kWidth = 800, kHeight = 600;
constexpr float kStart = 2100.5f;
constexpr uint32_t kWindowColour = 0xFF202838;

class FieldDialogsPixelTest : public character_testing::DemoKnightFixture<kWidth, kHeight> {
protected:
  void SetUp() override {
    DemoKnightFixture::SetUp();
    // Without a device the base set-up leaves created at 0 and scene stays null. The test checks
    // the same flag first and skips, so nothing touches the null scene.
    if (!created || HasFatalFailure()) return;
    std::snprintf(g_StrDef[136], kStrDefEntrySize, "%s", "Quanto ouro guardar?");
    std::snprintf(g_StrDef[23], kStrDefEntrySize, "%s", "Lendo os canais...");
    std::memset(g_ServerGroupNames, 0, sizeof g_ServerGroupNames);
    std::snprintf(g_ServerGroupNames[0], kServerGroupNameSize, "%s", "Rynhallow");
    // The status address refuses: every count stays 0.
    folder.Write("serverlist.txt", tables::WriteServerListText({{0, 0, "http://127.0.0.1:9/status.txt"},
                                                                {0, 1, "127.0.0.1"},
                                                                {0, 2, "127.0.0.1"},
                                                                {0, 4, "127.0.0.1"}}));
    g_PacketSocket = &socket;
    // The tile is the whole part of kStart (2100.5), so the own character stands where Draw aims
    // the camera. The record is filled before ChangeScene, which makes the field scene.
    CharacterRecord& own = objects->OwnCharacter;
    own.TileX = own.TileY = 2100;
    std::memcpy(own.Name, "Ana", 3);
    own.Status.Hp = own.Status.MaxHp = 100;
    own.Gold = 12500;
    const EquipLook look = KnightLook();
    for (int slot = 0; slot < 3; ++slot) own.Equipment[slot].ItemIndex = static_cast<int16_t>(look.Words[slot]);
    objects->OwnObjectId = 77;
    objects->ServerGroup = 0;
    objects->ChangeScene(kSceneField);
    scene = dynamic_cast<KNFieldScene*>(g_CurrentScene);
    ASSERT_NE(scene, nullptr);
    clock.ms += 5000;
  }
  // The tables and the socket pointer are globals that outlive this fixture, while the socket
  // itself is a member. The pointer is dropped here, before the member is destroyed.
  void TearDown() override {
    for (int entry : {23, 136}) std::memset(g_StrDef[entry], 0, kStrDefEntrySize);
    std::memset(g_ServerGroupNames, 0, sizeof g_ServerGroupNames);
    g_PacketSocket = nullptr;
    DemoKnightFixture::TearDown();
  }

  std::vector<uint32_t> Draw(const std::string& name) {
    EXPECT_EQ(device->BeginFrame(true), 1);
    KNGround& ground = *scene->Ground;
    const float h = ground.GetHeight(kStart, kStart);
    // The eye stands 6 above the ground and 8 behind the start, looking at a point half a unit
    // above the ground. Both heights are added to the terrain's own height, so the view holds on a
    // hill too.
    const float eye[3] = {kStart, h + 6.0f, kStart - 8.0f}, at[3] = {kStart, h + 0.5f, kStart + 1.0f};
    LookFrom(*objects->GetCamera(), eye, at);
    device->SetLighting(1);
    ground.Render();
    for (TreeNode* n = scene->CharacterGroup->FirstChild; n != nullptr; n = n->NextSibling) n->FrameMove(0), n->Render();
    // The layers are built for each frame, after the test's show and hide calls, and the interface
    // is then drawn over the ground and characters.
    scene->ControlContainer->BuildDrawLayers();
    objects->RenderUI();
    // The pixels are copied out before DrawFPS, so nothing that call does reaches the picture that
    // is returned and saved.
    std::vector<uint32_t> pixels = render_testing::ReadBackBuffer(*device, kWidth, kHeight);
    device->DrawFPS(0);
    render_testing::SaveScreenshot(pixels, kWidth, kHeight, (name + ".png").c_str());
    return pixels;
  }

  // Pixels of a control's rectangle near a colour, and those far from it (text, bars).
  static int Count(const std::vector<uint32_t>& pixels, const SControl& c, uint32_t colour, bool near) {
    // A control's place is relative to its parent, so the places along the whole parent chain are
    // added up. A node that is no control adds nothing, but the climb goes on past it.
    float left = 0, top = 0;
    for (const TreeNode* n = &c; n != nullptr; n = n->Parent)
      if (const auto* control = dynamic_cast<const SControl*>(n)) left += control->x, top += control->y;
    int count = 0;
    for (int y = static_cast<int>(top); y < static_cast<int>(top + c.height); ++y)
      for (int x = static_cast<int>(left); x < static_cast<int>(left + c.width); ++x) {
        // A control may reach over the screen's edge; only its pixels on the screen are counted.
        if (x < 0 || y < 0 || x >= static_cast<int>(kWidth) || y >= static_cast<int>(kHeight)) continue;
        const uint32_t p = pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
        // Near means that each of the three low bytes is at most 24 away; the alpha byte is
        // ignored. For a byte of 0x38 (56) the values 32 to 80 pass. One byte further off makes
        // the pixel far.
        bool close = true;
        for (int shift : {0, 8, 16})
          close = close && std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((colour >> shift) & 0xFF)) <= 24;
        count += close == near ? 1 : 0;
      }
    return count;
  }

  RecordingConnection socket;
  KNFieldScene* scene = nullptr;
};

TEST_F(FieldDialogsPixelTest, TheGoldBoxOverTheStorageAndTheChannelWindow) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  scene->storageWindow->SetVisible(1);
  EXPECT_EQ(scene->OnControlEvent(65563, 0), 0);
  SControl& box = *Found(scene->textInputBox);
  ASSERT_EQ(box.visible, 1);
  // The test layout puts the box under the storage window, which draws over it: it is
  // moved beside it, and the interface page behind the storage is put away.
  box.SetPos(8, 300);
  if (SControl* page = scene->ControlContainer->FindControl(6064)) page->SetVisible(0);
  auto& edit = *Found(dynamic_cast<SEditableText*>(scene->ControlContainer->FindControl(65889)));
  edit.SetEditText("2500");
  // The first frame's pixels are dropped and the counts use the second, so the box is measured
  // after it has been through one full frame.
  Draw("dialogs-first");
  const std::vector<uint32_t> boxShot = Draw("text-input-box");
  EXPECT_GT(Count(boxShot, box, kWindowColour, true), static_cast<int>(box.width * box.height) / 3)
      << "the box's panel";
  const SControl& label = *Found(scene->ControlContainer->FindControl(65888));
  EXPECT_GT(Count(boxShot, label, kWindowColour, false), 30) << "the label's letters";
  // Around 0x10 (16) every channel value from 0 to 40 counts as background, so only brighter
  // pixels are counted here.
  EXPECT_GT(Count(boxShot, edit, 0xFF101010, false), 20) << "the typed amount";
  scene->OnControlEvent(65887, 0);
  EXPECT_EQ(box.visible, 0);

  scene->storageWindow->SetVisible(0);
  scene->OnControlEvent(65880, 0);
  SControl& window = *Found(scene->ControlContainer->FindControl(12288));
  ASSERT_EQ(window.visible, 1);
  auto& list = *Found(dynamic_cast<SListBox*>(scene->ControlContainer->FindControl(12289)));
  // The rows do not have to be there when the window opens, so the test waits for them. The server
  // list gives entry 0 as the status address and 1, 2 and 4 as channels. That makes three rows,
  // and the last one is named after channel 4, not after its row number.
  ASSERT_TRUE(field_testing::WaitForChannelRows(*scene, 3));
  EXPECT_STREQ(list.rows[2]->GetText(), "Rynhallow-4");
  const std::vector<uint32_t> listShot = Draw("channel-window");
  EXPECT_GT(Count(listShot, list, kWindowColour, false), 200) << "three rows with their bars";
}

}  // namespace
