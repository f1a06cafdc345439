// The party panel in the left column of the demo field, at the window shapes and interface
// scales a player picks (4:3 from 800 x 600, 16:9 and 5:4; the scale the options allow on
// a window that has room for it): its list stands right under its header, with no strip of
// field between them, and the panel with its list ends above the chat list of the chat's
// first two sizes, wherever the anchoring moves the two; the switches under the status
// frame stay clear of it. Its header bears the panel's title with a party and without one.
// A friend request shows the panel, and the friends list the client hangs under it keeps
// its first row (the requester's name and gauge) clear of every part of it, with or without
// a party, where set-up put the list and where a change of window puts it again. The chat
// list under them shows its last row whole, on its own dark down to the chat row. With
// RYN_SCREENSHOTS set the frames are saved as "party-panel-empty-<width>x<height>.png",
// "party-panel-two-..." and "chat-rows-<size>-<width>x<height>.png".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../../render/BackBuffer.h"
#include "../DemoFieldFixture.h"
#include "../ScreenPlace.h"
#include "Found.h"
#include "SkipWithoutGl.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/data/StartupData.h"
#include "game/field/KNFieldScene.h"
#include "game/field/scene/FieldSceneControls.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SListBoxItem.h"
#include "game/ui/controls/SProgressBar.h"
#include "game/ui/layout/UIScale.h"

namespace {

template <class Size>
class PartyPanelPlace : public character_testing::DemoFieldFixture<Size::kWidth, Size::kHeight> {
protected:
  // The interface scale the client takes from the options and the window before set-up.
  // The layout's words, which start-up reads, are read before set-up as well.
  void PrepareOwnCharacter(CharacterRecord&) override {
    g_UIScale = g_UIScaleX = g_UIScaleY = static_cast<float>(Size::kScalePercent) / 100.0f;
    LoadUIStrings();
  }
  void TearDown() override {
    character_testing::DemoFieldFixture<Size::kWidth, Size::kHeight>::TearDown();
    g_UIScale = g_UIScaleX = g_UIScaleY = 1.0f;
    std::memset(g_UIStrings, 0, sizeof g_UIStrings);
  }
  SControl& Control(uint32_t id) const { return *testsupport::Found(this->scene->ControlContainer->FindControl(id)); }
  void AddMember(const char* name, int32_t id) {
    this->scene->partyList->AddItem(new SListBoxPartyItem(name, 0xFFFFFFFF, 0, 0, 114, 20, id, 0, 0, 80, 100));
    this->scene->RefreshPartyBuffIcons();
  }
  static float Bottom(const SControl& c) { return ScreenTop(&c) + c.height; }
};

template <uint32_t W, uint32_t H, int Percent>
struct WindowSize {
  static constexpr uint32_t kWidth = W, kHeight = H;
  static constexpr int kScalePercent = Percent;
};
using Shapes = ::testing::Types<WindowSize<800, 600, 83>, WindowSize<1024, 768, 100>, WindowSize<1280, 720, 100>, WindowSize<1280, 720, 120>,
                                WindowSize<1920, 1080, 150>, WindowSize<1280, 1024, 100>>;
TYPED_TEST_SUITE(PartyPanelPlace, Shapes);

TYPED_TEST(PartyPanelPlace, TheListStandsUnderItsHeaderAndClearOfTheChatList) {
  if (!this->created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  KNFieldScene& field = *this->scene;
  SControl& panel = this->Control(475136);
  SListBox& list = *testsupport::Found(field.partyList);
  panel.SetVisible(1);
  this->AddMember("Bia", 500);
  EXPECT_NEAR(ScreenTop(&list), this->Bottom(panel), 0.5f) << "one member: no field between header and list";
  this->AddMember("Caio", 600);
  EXPECT_LE(ScreenTop(&list), this->Bottom(panel)) << "two members: the list under the header's rows";
  // The chat as set-up leaves it and one size up ("+", as the demo plays it).
  const SListBox& chat = *testsupport::Found(field.chatList);
  for (int step = 0; step < 2; ++step) {
    SCOPED_TRACE(field.chatSizeStep);
    EXPECT_LT(this->Bottom(list), ScreenTop(&chat)) << "the party list over the chat list";
    EXPECT_LT(this->Bottom(panel), ScreenTop(&chat));
    field.CycleChatSize('+');
  }
  for (uint32_t id : {316u, 307u, 306u, 298u, 299u, fieldcontrols::kPkCheckBox, 5742u}) {
    const SControl& sw = this->Control(id);
    EXPECT_LE(this->Bottom(sw), ScreenTop(&panel)) << "switch " << id << " under the party panel's top";
  }
}

// The title's gold in the header strip (the panel's top 20 units), with no member and with
// two; the pixels of the strip counted before the list's rows begin.
TYPED_TEST(PartyPanelPlace, TheHeaderBearsTheTitleWithOrWithoutAParty) {
  if (!this->created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  constexpr uint32_t kTitleGold = 0xFFFFE8A0;
  SControl& panel = this->Control(475136);
  panel.SetVisible(1);
  const auto titlePixels = [&](const std::string& state) {
    this->scene->ControlContainer->BuildDrawLayers();
    const std::string shot = "party-panel-" + state + "-" + std::to_string(TypeParam::kWidth) + "x" +
                             std::to_string(TypeParam::kHeight) + ".png";
    const std::vector<uint32_t> pixels =
        render_testing::DrawUIFrame(*this->device, *this->objects, TypeParam::kWidth, TypeParam::kHeight, shot.c_str());
    const int left = static_cast<int>(ScreenLeft(&panel)), top = static_cast<int>(ScreenTop(&panel));
    int count = 0;
    for (int y = top; y < top + static_cast<int>(20 * g_UIScale); ++y)
      for (int x = left; x < left + static_cast<int>(panel.width); ++x)
        count += render_testing::Near(pixels[static_cast<size_t>(y) * TypeParam::kWidth + static_cast<size_t>(x)], kTitleGold, 40)
                     ? 1
                     : 0;
    return count;
  };
  this->scene->RefreshPartyBuffIcons();
  EXPECT_GT(titlePixels("empty"), 10) << "no party";
  this->AddMember("Bia", 500);
  this->AddMember("Caio", 600);
  EXPECT_GT(titlePixels("two"), 10) << "two members";
}

// The chat list, fuller than it shows, at each of the sizes "+" gives it: from its top down
// to the chat row only its own dark and its letters show, no bare field (the fixture's
// black), so that its last row stands whole above the row. The band leaves out the scroll
// bar and the pixel rows and columns the list's edges cross.
TYPED_TEST(PartyPanelPlace, TheChatListsLastRowStandsOnItsDarkAboveTheChatRow) {
  if (!this->created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  constexpr uint32_t W = TypeParam::kWidth, H = TypeParam::kHeight;
  KNFieldScene& field = *this->scene;
  for (int i = 0; i < 30; ++i)
    field.AddChatListRow("[Bia]> Linha " + std::to_string(i) + " de Bia: a última linha, embaixo.", 0xFFFFFFFF, 300);
  const SListBox& list = *testsupport::Found(field.chatList);
  const SControl& chatRow = this->Control(fieldcontrols::kChatPanel);
  for (int size = 0; size < 3; ++size, field.CycleChatSize('+')) {
    SCOPED_TRACE(size);
    field.ControlContainer->BuildDrawLayers();
    const std::string shot = "chat-rows-" + std::to_string(size) + "-" + std::to_string(W) + "x" + std::to_string(H) + ".png";
    const std::vector<uint32_t> pixels = render_testing::DrawUIFrame(*this->device, *this->objects, W, H, shot.c_str());
    const int left = static_cast<int>(ScreenLeft(&list)) + 1, right = left + static_cast<int>(list.width * 0.8f);
    const int top = static_cast<int>(ScreenTop(&list)) + 1, bottom = static_cast<int>(ScreenTop(&chatRow));
    int bare = 0, lowest = -1;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        if (render_testing::Near(pixels[static_cast<size_t>(y) * W + static_cast<size_t>(x)], 0xFF000000, 6) != 0)
          ++bare, lowest = y;
    EXPECT_EQ(bare, 0) << "bare field between the list's top " << top << " and the chat row's " << bottom << ", the lowest at "
                       << lowest;
  }
}

// The shown parts of a control's subtree, the control's own box left out.
void ShownPartsOf(const SControl& control, std::vector<const SControl*>& parts) {
  for (const TreeNode* n = control.FirstChild; n != nullptr; n = n->NextSibling)
    if (const auto* part = dynamic_cast<const SControl*>(n); part != nullptr && part->visible != 0) {
      parts.push_back(part);
      ShownPartsOf(*part, parts);
    }
}

TYPED_TEST(PartyPanelPlace, AFriendRequestsRowStaysClearOfThePartyPanel) {
  if (!this->created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  KNFieldScene& field = *this->scene;
  std::vector<uint8_t> request(36);
  WriteU16(request.data(), 36), WriteU16(request.data() + 4, 0x90C);
  WriteU32(request.data() + 12, 500);
  std::memcpy(request.data() + 16, "Bia", 3);
  field.OnPacketEvent(0x90C, request.data());
  const SControl& panel = this->Control(475136);
  ASSERT_EQ(panel.visible, 1) << "the request shows the party panel";
  field.ToggleFriendsPanel();
  const SListBox& friends = *testsupport::Found(field.friendList);
  ASSERT_EQ(friends.rowCount, 1);
  const auto& row = dynamic_cast<const SListBoxPartyItem&>(*friends.GetItem(0));
  const auto overlapping = [&](const char* state) {
    SCOPED_TRACE(state);
    const float left = ScreenLeft(&friends), top = ScreenTop(&friends);
    const float right = std::max(left + friends.width, left + row.x + row.hpGauge->x + row.hpGauge->width);
    const float bottom = top + friends.height / static_cast<float>(friends.visibleRows);
    std::vector<const SControl*> parts;
    ShownPartsOf(panel, parts);
    for (const SControl* part : parts) {
      const float partLeft = ScreenLeft(part), partTop = ScreenTop(part);
      EXPECT_FALSE(partLeft < right && left < partLeft + part->width && partTop < bottom && top < partTop + part->height)
          << "part " << part->controlID << " at (" << partLeft << ", " << partTop << ") " << part->width << " x "
          << part->height << " over the row at (" << left << ", " << top << ") to (" << right << ", " << bottom << ")";
    }
  };
  overlapping("where set-up put the friends list");
  // The periodic refresh sizes the panel to its header, and a change of window hangs the
  // friends list anew under the panel's height of the moment.
  field.RefreshPartyBuffIcons();
  field.LoadFriendPanelPosition(0);
  overlapping("no party, after a change of window");
  this->AddMember("Bia", 500);
  this->AddMember("Caio", 600);
  field.LoadFriendPanelPosition(0);
  overlapping("two members, after a change of window");
}

}  // namespace
