// The field's HUD over the demo folder's own pictures at 1024 x 768, as the player sees it
// at entry with the inventory open: the money row with its platinum and gold coins, the
// bottom bar in its skin, the greeting page clear of the inventory and of the bar, nothing
// of the hidden board or of the hidden automatic-attack panel along the top edge, and the
// small buttons of the bar and of the money row in their pictures; a merchant's shop with
// its last cell; the character window with its equipment slots and its bonus row; a
// skill's tooltip over the skill window; the party panel's health gauges; the quest
// window's tabs; the text-input box with its label and buttons. At 1024 x 768 and at 800 x
// 600: the message log's tip clear of the rest of the HUD, the help window with its tabs,
// its pages and its close, the log its last page; at those sizes and at 640 x 480, a friend
// request's row and the friends list's button beside the party panel. With RYN_SCREENSHOTS
// set the frames are saved as "demo-hud-art.png", "demo-shop.png", "demo-character.png",
// "demo-skill-tooltip.png", "demo-party.png", "demo-quests.png", the text-input box's as
// "demo-item-text.png", "demo-storage-gold.png", "demo-trade-gold.png" and
// "demo-storage-withdrawal.png", and the help window's as "demo-message-log-W.png",
// "demo-help-W.png" and "demo-help-page-P-W.png" (P the page, W the window's width), the
// friend request's as "demo-friend-request-W.png".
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
#include "game/core/data/GameDataFiles.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/ItemData.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/data/StartupData.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SListBoxItem.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SText.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/layout/UIScale.h"

namespace {

constexpr uint32_t kWidth = 1024, kHeight = 768;
constexpr uint32_t kGoldButton = 65563, kBoardTitles = 823, kInterfacePage = 6064, kGreetingList = 6074, kHudBar = 65628;
constexpr uint32_t kBarFrame = 65641, kFirstMarker = 65637, kAutoAttackPanel = 65648, kFirstPip = 65775;
constexpr uint32_t kFirstBarSwitch = 65646, kSecondBarSwitch = 65647, kAutoAttackSwitch = 312, kExchangeButton = 65562;
constexpr uint32_t kBarExchangeButton = 65794;

struct Box {
  int left, top, width, height;
};

Box ScreenBox(const SControl& c) {
  return {static_cast<int>(ScreenLeft(&c)), static_cast<int>(ScreenTop(&c)), static_cast<int>(c.width),
          static_cast<int>(c.height)};
}

bool Inside(const Box& inner, const Box& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.left + inner.width <= outer.left + outer.width &&
         inner.top + inner.height <= outer.top + outer.height;
}

// Whether the control and every parent of it are shown.
bool ShownWithParents(const SControl& c) {
  for (const TreeNode* n = &c; n != nullptr; n = n->Parent)
    if (const auto* control = dynamic_cast<const SControl*>(n); control != nullptr && control->visible == 0) return false;
  return true;
}

// The demo's field in a window of W x H, at the UI scale the client gives that size: the
// folder's texts and item icons read as the client reads them at start-up.
template <uint32_t W, uint32_t H>
class DemoHudFixture : public character_testing::DemoFieldFixture<W, H> {
protected:
  using Base = character_testing::DemoFieldFixture<W, H>;
  scenefiles::FolderUse FolderKind() const override { return scenefiles::FolderUse::kDemo; }
  void PrepareOwnCharacter(CharacterRecord&) override {
    savedScale = g_UIScale;
    g_UIScale = g_UIScaleX = g_UIScaleY = std::min({1.0f, W / 965.0f, H / 600.0f});
    ASSERT_EQ(LoadStrDef(), 1);
    LoadUIStrings();
    LoadItemIcons();
  }
  void TearDown() override {
    std::memset(g_StrDef, 0, sizeof g_StrDef);
    std::memset(g_UIStrings, 0, sizeof g_UIStrings);
    std::memset(g_ItemIcons, 0, sizeof g_ItemIcons);
    Base::TearDown();
    g_UIScale = g_UIScaleX = g_UIScaleY = savedScale;
  }

  SControl& Find(uint32_t id) { return *testsupport::Found(this->scene->ControlContainer->FindControl(id)); }

  // Pixels of the box within `tolerance` of a colour (`near`), or farther from it.
  static int Count(const std::vector<uint32_t>& pixels, const Box& box, uint32_t colour, int tolerance, bool near = true) {
    int count = 0;
    for (int y = box.top; y < box.top + box.height; ++y)
      for (int x = box.left; x < box.left + box.width; ++x) {
        if (x < 0 || y < 0 || x >= static_cast<int>(W) || y >= static_cast<int>(H)) continue;
        const bool close = static_cast<bool>(
            render_testing::Near(pixels[static_cast<size_t>(y) * W + static_cast<size_t>(x)], colour, tolerance));
        count += close == near ? 1 : 0;
      }
    return count;
  }

  std::vector<uint32_t> Draw(const std::string& shot) {
    this->scene->ControlContainer->BuildDrawLayers();
    return render_testing::DrawUIFrame(*this->device, *this->objects, W, H, (shot + "-" + std::to_string(W) + ".png").c_str());
  }

  // A left click at the box's middle, as the window passes it to the interface, ten seconds
  // after whatever came before (a button takes a press 100 ms after its last, the field's
  // controls an action 6 s after the stamps of the actions that pause them).
  void Click(const Box& box) {
    this->clock.ms += 10'000;
    const int x = box.left + box.width / 2, y = box.top + box.height / 2;
    SControlContainer& ui = *this->scene->ControlContainer;
    g_LeftPressStarted = 1;
    ui.OnMouseEvent(512, 0, x, y);
    ui.OnMouseEvent(513, 1, x, y);
    g_LeftPressStarted = 0;
    ui.OnMouseEvent(514, 0, x, y);
  }

  // The frame with `kept` (a control of the root) alone of the root's controls shown.
  std::vector<uint32_t> DrawAlone(SControl& kept, const std::string& shot) {
    std::vector<std::pair<SControl*, uint8_t>> others;
    for (TreeNode* n = this->scene->ControlContainer->root->FirstChild; n != nullptr; n = n->NextSibling)
      if (auto* other = dynamic_cast<SControl*>(n); other != nullptr && other != &kept) others.emplace_back(other, other->visible);
    for (const auto& [other, visible] : others) other->visible = 0;
    std::vector<uint32_t> pixels = Draw(shot);
    for (const auto& [other, visible] : others) other->visible = visible;
    return pixels;
  }

  // Pixels of the box that differ between two frames.
  static int Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, const Box& box) {
    int count = 0;
    for (int y = std::max(box.top, 0); y < std::min(box.top + box.height, static_cast<int>(H)); ++y)
      for (int x = std::max(box.left, 0); x < std::min(box.left + box.width, static_cast<int>(W)); ++x)
        count += a[static_cast<size_t>(y) * W + static_cast<size_t>(x)] != b[static_cast<size_t>(y) * W + static_cast<size_t>(x)] ? 1 : 0;
    return count;
  }

  void ExpectTheMessageLogsTipStandsClearAndShows();
  void ExpectTheTipOpensTheLogWithItsNewestRowsReadable();
  void ExpectTheHelpWindowsTabsShowTheirPagesAndItsCloseClosesIt();
  void ExpectAFriendRequestsRowAndTheButtonReadWholeBesideThePartyPanel();

  float savedScale = 1;
};

class DemoHudArtPixelTest : public DemoHudFixture<kWidth, kHeight> {
protected:
  std::vector<uint32_t> DrawWithTheInventoryOpen() {
    testsupport::Found(scene->inventoryWindow)->SetVisible(1);
    scene->ControlContainer->BuildDrawLayers();
    return render_testing::DrawUIFrame(*device, *objects, kWidth, kHeight, "demo-hud-art.png");
  }
};

TEST_F(DemoHudArtPixelTest, TheMoneyRowTheBottomBarAndTheTopEdge) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  const std::vector<uint32_t> pixels = DrawWithTheInventoryOpen();

  // The gold button lies over the coin of the inventory's picture and lets it show.
  const Box gold = ScreenBox(Find(kGoldButton));
  EXPECT_GT(Count(pixels, gold, 0xFFE8C050, 40), 40) << "the coin";
  EXPECT_EQ(Count(pixels, gold, 0xFF8090C0, 24), 0) << "no plain light-blue square";
  // The platinum coin at the left end of the platinum field, 18 x 17 of the window's 227
  // units from (8, 395.5): silver, not the field's dark inset.
  const SControl& inventory = *testsupport::Found(scene->inventoryWindow);
  const float k = inventory.width / 227;
  const Box platinum = {static_cast<int>(ScreenLeft(&inventory) + 8 * k), static_cast<int>(ScreenTop(&inventory) + 395.5f * k),
                        static_cast<int>(18 * k), static_cast<int>(17 * k)};
  EXPECT_GT(Count(pixels, platinum, 0xFFD8E2F0, 30), 60) << "the platinum coin";

  // The bar's frame wears the skin's picture inside the bar, its markers stand in the
  // frame's sockets and show the unlit stud, not a plain yellow square.
  const auto& frame = dynamic_cast<SPanel&>(Find(kBarFrame));
  const Box bar = ScreenBox(Find(kHudBar));
  EXPECT_GE(frame.sprite.textureIndex, 0) << "the skin's bar picture";
  EXPECT_TRUE(Inside(ScreenBox(frame), bar));
  for (uint32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(kFirstMarker + i);
    const Box marker = ScreenBox(Find(kFirstMarker + i));
    EXPECT_TRUE(Inside(marker, ScreenBox(frame)));
    EXPECT_GT(Count(pixels, marker, 0xFF302820, 16), 8) << "the stud's dark middle";
    EXPECT_LT(Count(pixels, marker, 0xFFE0C040, 16), marker.width * marker.height / 2);
  }

  // The board's column titles hide with the board, and the automatic attack's level pips
  // with their panel: nothing of either draws along the top edge, right of the status frame.
  SControl& titles = Find(kBoardTitles);
  EXPECT_FALSE(ShownWithParents(titles));
  const Box beside_status = {340, 0, 300, 60};
  EXPECT_EQ(Count(pixels, beside_status, 0xFF000000, 8, false), 0) << "the empty field's black";
  for (uint32_t i = 0; i < 10; ++i) EXPECT_EQ(Find(kFirstPip + i).Parent, &Find(kAutoAttackPanel)) << kFirstPip + i;
  // Above the status frame (its plate starts 4 down) the edge stays the empty field's.
  EXPECT_EQ(Count(pixels, {0, 0, 200, 4}, 0xFF000000, 8, false), 0) << "the top-left edge";
}

// A merchant who sells the golden sword, the short sword and the shield, and no potion: his
// shop's last cell holds the client's own store cell, which shows its chest, never the
// potion of the first item icon.
TEST_F(DemoHudArtPixelTest, TheShopsLastCellShowsTheStoreChestNotAPotion) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  std::vector<uint8_t> list(236);
  WriteU16(list.data(), 236), WriteU16(list.data() + 4, 0x17C);
  WriteU32(list.data() + 12, 1);
  const uint16_t goods[] = {210, 1, 7};
  for (size_t i = 0; i < 3; ++i) WriteU16(list.data() + 16 + kItemDataSize * i, goods[i]);
  WriteU32(list.data() + 232, 1500);
  scene->OnPacketEvent(0x17C, list.data());
  const SGridControl& grid = *testsupport::Found(scene->shopGrid);
  ASSERT_EQ(testsupport::Found(scene->shopWindow)->visible, 1);
  scene->ControlContainer->BuildDrawLayers();
  const std::vector<uint32_t> pixels = render_testing::DrawUIFrame(*device, *objects, kWidth, kHeight, "demo-shop.png");
  const int cell = static_cast<int>(grid.width / static_cast<float>(grid.columns));
  const Box last = {static_cast<int>(ScreenLeft(&grid)) + 4 * cell, static_cast<int>(ScreenTop(&grid)) + 7 * cell, cell, cell};
  EXPECT_EQ(Count(pixels, last, 0xFFD03030, 30), 0) << "the potion's red flask";
  EXPECT_GT(Count(pixels, last, 0xFF8A5A2A, 20), 40) << "the chest's brown";
}

// The character window: every equipment slot the window shows, worn or empty, shows the
// empty cell's rim, so the rows of slots under the title read as slots rather than as an
// empty band; the bonus row's value is written from the game's text and drawn.
TEST_F(DemoHudArtPixelTest, TheCharacterWindowShowsEverySlotAndTheBonusRow) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  testsupport::Found(scene->characterWindow)->SetVisible(1);
  scene->RefreshStatusDisplay(0);
  scene->ControlContainer->BuildDrawLayers();
  const std::vector<uint32_t> pixels = render_testing::DrawUIFrame(*device, *objects, kWidth, kHeight, "demo-character.png");
  int shown = 0;
  for (const SGridControl* grid : scene->equipmentGrids) {
    if (grid == nullptr || !ShownWithParents(*grid)) continue;
    ++shown;
    SCOPED_TRACE(grid->controlID);
    EXPECT_GT(Count(pixels, ScreenBox(*grid), 0xFF807060, 16), static_cast<int>(grid->width)) << "the slot's rim";
  }
  EXPECT_GE(shown, 16);
  const SText& bonus = *testsupport::Found(scene->As<SText>(65767));
  EXPECT_STRNE(bonus.GetText(), "");
  EXPECT_GT(Count(pixels, ScreenBox(bonus), 0xFFFFFFFF, 60), 10) << "its letters";
}

// The skill window's lower rows: the tooltip of a hovered skill stands above the pointer,
// its bottom edge 10 units over it, and where it meets the icon it lies over the icon.
TEST_F(DemoHudArtPixelTest, TheSkillTooltipLiesOverTheHoveredIconsEdge) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  testsupport::Found(scene->skillWindow)->SetVisible(1);
  auto& grid = dynamic_cast<SGridControl&>(Find(3031));  // the second row of special skills
  auto* skill = new ItemData;
  skill->ItemIndex = 5026;  // the shield bash, on its red plate
  auto* icon = new SGridControlItem(0, 0, skill);
  grid.PlaceItemAsIcon(icon, 0, 0);
  const int x = static_cast<int>(ScreenLeft(&grid) + icon->width / 2);
  const int y = static_cast<int>(ScreenTop(&grid) + icon->height * 3 / 4);
  ASSERT_GE(y, static_cast<int>(kHeight / 2) - 30) << "the lower half";
  scene->ControlContainer->OnMouseEvent(512, 0, x, y);
  const SPanel& tooltip = *testsupport::Found(scene->TooltipPanel);
  ASSERT_EQ(tooltip.visible, 1);
  EXPECT_FLOAT_EQ(tooltip.y + tooltip.height, static_cast<float>(y) - 10 * g_UIScaleY);
  scene->ControlContainer->BuildDrawLayers();
  const std::vector<uint32_t> pixels = render_testing::DrawUIFrame(*device, *objects, kWidth, kHeight, "demo-skill-tooltip.png");
  const Box under = {static_cast<int>(ScreenLeft(&grid)), static_cast<int>(ScreenTop(&grid)), static_cast<int>(icon->width),
                     static_cast<int>(tooltip.y + tooltip.height) - static_cast<int>(ScreenTop(&grid))};
  ASSERT_GT(under.height, 2) << "they meet";
  EXPECT_EQ(Count(pixels, under, 0xFF602018, 24), 0) << "the icon's plate over the tooltip";
  const Box below = {under.left, under.top + under.height + 1, under.width, 4};
  EXPECT_GT(Count(pixels, below, 0xFF602018, 24), 0) << "the icon under it";
}

// The bottom bar's switches (skill bars 1 and 2, the automatic attack) and the exchange's
// buttons (the inventory's and the bar's) wear their pictures: a light mark on a plate,
// gold arrows on the exchange's, never a plain dark square. A switch that is on is lit gold.
TEST_F(DemoHudArtPixelTest, TheBarsSwitchesAndTheExchangeButtonWearTheirPictures) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  scene->OnControlEvent(kSecondBarSwitch, 0);
  const std::vector<uint32_t> pixels = DrawWithTheInventoryOpen();
  const uint32_t kMark = 0xFFE8E0D0, kLitPlate = 0xFFD0A040, kArrowGold = 0xFFE8C050;
  for (uint32_t id : {kFirstBarSwitch, kSecondBarSwitch, kAutoAttackSwitch, kExchangeButton}) {
    SCOPED_TRACE(id);
    const Box box = ScreenBox(Find(id));
    EXPECT_LT(Count(pixels, box, 0xFF000000, 24), box.width * box.height / 4) << "no black square";
  }
  EXPECT_GT(Count(pixels, ScreenBox(Find(kFirstBarSwitch)), kMark, 40), 8) << "its light mark";
  // The shown bar's switch is lit, and so is the automatic attack's, which set-up turned on.
  for (uint32_t id : {kSecondBarSwitch, kAutoAttackSwitch}) {
    const Box lit = ScreenBox(Find(id));
    EXPECT_GT(Count(pixels, lit, kLitPlate, 40), lit.width * lit.height / 4) << id << " lit";
  }
  EXPECT_EQ(Count(pixels, ScreenBox(Find(kFirstBarSwitch)), kLitPlate, 40), 0) << "the other one not";
  // The inventory's exchange button, and the bar's beside the automatic attack's switch.
  const SControl* barExchange = nullptr;
  for (const TreeNode* n = Find(kHudBar).FirstChild; n != nullptr; n = n->NextSibling)
    if (const auto* c = dynamic_cast<const SControl*>(n); c != nullptr && c->controlID == kBarExchangeButton) barExchange = c;
  for (const SControl* button : std::initializer_list<const SControl*>{&Find(kExchangeButton), testsupport::Found(barExchange)}) {
    const Box exchange = ScreenBox(*button);
    EXPECT_GT(Count(pixels, exchange, kArrowGold, 48), 8) << "gold rim and arrows";
  }
}

// Two members at 80 and 25 of 100 HP: under each name the row's gauge shows a red fill over
// that share of a dark track, both with sharp ends, never a stretched picture of something
// else.
TEST_F(DemoHudArtPixelTest, EachPartyRowShowsItsMembersHealthInRed) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  const auto member = [this](uint16_t id, const char* name, int16_t index, int16_t hp) {
    std::vector<uint8_t> p(44);
    WriteU16(p.data(), 44), WriteU16(p.data() + 4, 0x37D);
    p[13] = 1;
    WriteU16(p.data() + 14, static_cast<uint16_t>(index));
    WriteU16(p.data() + 16, 100), WriteU16(p.data() + 18, static_cast<uint16_t>(hp));
    WriteU16(p.data() + 20, id);
    std::memcpy(p.data() + 22, name, std::strlen(name));
    scene->OnPacketEvent(0x37D, p.data());
  };
  member(500, "Bia", 0, 80);
  member(77, "Cavaleiro", 1, 25);
  scene->ControlContainer->BuildDrawLayers();
  const std::vector<uint32_t> pixels = render_testing::DrawUIFrame(*device, *objects, kWidth, kHeight, "demo-party.png");
  const SListBox& list = *testsupport::Found(scene->partyList);
  ASSERT_EQ(list.rowCount, 2);
  const uint32_t kHealth = 0xFFD04038, kTrack = 0xFF303848;
  for (int32_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const SProgressBar& gauge = *dynamic_cast<SListBoxPartyItem&>(*list.GetItem(i)).hpGauge;
    // The fill's middle line from its left end; the track past it, short of the list's
    // scroll bar, which covers the gauge's right end.
    const Box fill = {static_cast<int>(gauge.fillSprite.x), static_cast<int>(gauge.fillSprite.y + gauge.fillSprite.height / 2),
                      static_cast<int>(gauge.fillSprite.width), 1};
    EXPECT_GE(Count(pixels, fill, kHealth, 24), fill.width - 4) << "the red share, but for its ends' blend";
    const Box track = {fill.left + fill.width + 1, fill.top, 8, 1};
    EXPECT_EQ(Count(pixels, track, kTrack, 16), track.width) << "the track past the fill";
    EXPECT_EQ(Count(pixels, {fill.left - 2, fill.top - 3, fill.width + 4, 8}, 0xFFF0F0F0, 40), 0) << "nothing white";
  }
}

// A friend request shows the party panel; with the friends list opened too, the requester's
// row reads whole, also once a change of window hung the list anew under the panel's
// header: its gauge red along its whole length, under no part of the party panel. The
// panel's button reads whole beside the list's scroll bar, which covers none of its
// caption's letters. The frame alone has no rim down its right edge beside the list, where
// the rows, the scroll bar and the button's caption reach past it.
template <uint32_t W, uint32_t H>
void DemoHudFixture<W, H>::ExpectAFriendRequestsRowAndTheButtonReadWholeBesideThePartyPanel() {
  constexpr uint32_t kPartyPanel = 475136, kFrameGold = 0xFFC8A040, kCaption = 0xFFFFFFFF;
  constexpr int32_t kFriendsFrameSet = 226;
  KNFieldScene& field = *this->scene;
  std::vector<uint8_t> request(36);
  WriteU16(request.data(), 36), WriteU16(request.data() + 4, 0x90C);
  WriteU32(request.data() + 12, 500);
  std::memcpy(request.data() + 16, "Bia", 3);
  field.OnPacketEvent(0x90C, request.data());
  ASSERT_TRUE(ShownWithParents(Find(kPartyPanel)));
  field.ToggleFriendsPanel();
  field.RefreshPartyBuffIcons();
  field.LoadFriendPanelPosition(0);
  const std::vector<uint32_t> pixels = Draw("demo-friend-request");
  SListBox& list = *testsupport::Found(field.friendList);
  ASSERT_EQ(list.rowCount, 1);
  const SProgressBar& gauge = *dynamic_cast<SListBoxPartyItem&>(*list.GetItem(0)).hpGauge;
  // The fill's middle line, short of the list's scroll bar, which covers the gauge's right end.
  const int scrollBar = static_cast<int>(ScreenLeft(&list) + list.width - 14 * g_UIScale);
  const Box fill = {static_cast<int>(gauge.fillSprite.x), static_cast<int>(gauge.fillSprite.y + gauge.fillSprite.height / 2),
                    scrollBar - static_cast<int>(gauge.fillSprite.x), 1};
  EXPECT_GE(this->Count(pixels, fill, 0xFFD04038, 24), fill.width - 4) << "the gauge's red, but for its ends' blend";

  SButton& button = *testsupport::Found(field.friendAcceptButton);
  ASSERT_TRUE(ShownWithParents(button));
  const Box buttonBox = ScreenBox(button);
  const int caption = this->Count(pixels, buttonBox, kCaption, 60);
  EXPECT_GT(caption, 20) << "the button's caption";
  list.SetVisible(0);
  EXPECT_EQ(this->Count(Draw("demo-friend-button"), buttonBox, kCaption, 60), caption) << "letters under the scroll bar";

  button.SetVisible(0);
  const std::vector<uint32_t> frameAlone = Draw("demo-friends-frame");
  const SPanel* picture = nullptr;
  for (const TreeNode* n = testsupport::Found(field.friendsPanel)->FirstChild; n != nullptr; n = n->NextSibling)
    if (const auto* panel = dynamic_cast<const SPanel*>(n); panel != nullptr && panel->sprite.textureIndex == kFriendsFrameSet)
      picture = panel;
  const SPanel& frame = *testsupport::Found(picture);
  const int left = static_cast<int>(ScreenLeft(&frame)), half = static_cast<int>(frame.width / 2);
  const int top = static_cast<int>(ScreenTop(&list)), height = static_cast<int>(list.height - 16 * g_UIScale);
  EXPECT_EQ(this->Count(frameAlone, {left + half, top, half + 8, height}, kFrameGold, 40), 0) << "a gold rim across the rows";
  EXPECT_GT(this->Count(frameAlone, {left, top, half, height}, kFrameGold, 40), height) << "its left rim";
}

TEST_F(DemoHudArtPixelTest, AFriendRequestsRowAndTheButtonReadWholeBesideThePartyPanel) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  ExpectAFriendRequestsRowAndTheButtonReadWholeBesideThePartyPanel();
}

// The quest window under its title, with its five tabs, whose names fill their width: each
// stands on a plate of its own, and the window shows between two plates, so the names read
// apart.
TEST_F(DemoHudArtPixelTest, TheQuestTabsStandApartOnTheirPlatesUnderTheTitle) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  SControl& window = *testsupport::Found(scene->questWindow);
  window.SetVisible(1);
  scene->ControlContainer->BuildDrawLayers();
  const std::vector<uint32_t> pixels = render_testing::DrawUIFrame(*device, *objects, kWidth, kHeight, "demo-quests.png");
  const Box title = {static_cast<int>(ScreenLeft(&window)), static_cast<int>(ScreenTop(&window)), static_cast<int>(window.width),
                     static_cast<int>(24 * g_UIScaleY)};
  EXPECT_GT(Count(pixels, title, 0xFFFFE8A0, 60), 20) << "the title's letters";
  const uint32_t kPlate = 0xFF34405A;
  const uint32_t tabs[] = {1054259, 1054262, 1054265, 1054268, 1054278};
  for (size_t i = 0; i < std::size(tabs); ++i) {
    SCOPED_TRACE(tabs[i]);
    const Box tab = ScreenBox(Find(tabs[i]));
    EXPECT_GT(Count(pixels, {tab.left, tab.top + 1, 3, tab.height - 2}, kPlate, 6), 3 * (tab.height - 2) / 2) << "its plate";
    if (i + 1 == std::size(tabs)) break;
    const Box next = ScreenBox(Find(tabs[i + 1]));
    const Box gap = {tab.left + tab.width + 1, tab.top + 1, next.left - tab.left - tab.width - 2, tab.height - 2};
    ASSERT_GT(gap.width, 0);
    EXPECT_EQ(Count(pixels, gap, kPlate, 6), 0) << "the window between it and the next";
  }
}

// The quest window opened from the HUD lists the demo's quests on its first tab, one past
// the knight's level in grey; a click on a quest shows its text in the box beside the list.
TEST_F(DemoHudArtPixelTest, AQuestClickedShowsItsTextBesideTheList) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  scene->OnControlEvent(65793, 0);
  ASSERT_TRUE(ShownWithParents(*testsupport::Found(scene->questWindow)));
  const SListBox& quests = *testsupport::Found(scene->questLists[0]);
  ASSERT_TRUE(ShownWithParents(quests));
  ASSERT_EQ(quests.rowCount, 4);
  EXPECT_STREQ(dynamic_cast<SText&>(*quests.GetItem(0)).GetText(), " Os golens da colina");
  EXPECT_NE(dynamic_cast<SText&>(*quests.GetItem(3)).TextColor(), dynamic_cast<SText&>(*quests.GetItem(0)).TextColor())
      << "the quest past the knight's level greyed";
  scene->OnControlEvent(1054260, 1);
  const auto& text = dynamic_cast<SListBox&>(Find(1054261));
  ASSERT_TRUE(ShownWithParents(text));
  ASSERT_EQ(text.rowCount, 5) << "the title and its four lines, none of the padding";
  EXPECT_STREQ(dynamic_cast<SText&>(*text.GetItem(0)).GetText(), " A espada do mercador");
  scene->ControlContainer->BuildDrawLayers();
  const std::vector<uint32_t> pixels = render_testing::DrawUIFrame(*device, *objects, kWidth, kHeight, "demo-quest-text.png");
  const Box box = ScreenBox(text);
  EXPECT_GT(Count(pixels, box, 0xFFFFFFFF, 40), 100) << "its letters";
  EXPECT_EQ(Count(pixels, {box.left + box.width - 24, box.top, 24, box.height}, 0xFFFFFFFF, 40), 0)
      << "no line under the scroll bar";
  EXPECT_TRUE(Inside(ScreenBox(text), ScreenBox(*scene->questWindow)));
  EXPECT_LE(ScreenTop(scene->questWindow) + scene->questWindow->height, ScreenTop(&Find(kInterfacePage)))
      << "above the greeting page";
}

// The text-input box as each of its askers opens it: an item that needs a typed text, the
// gold button over the storage and over the trade window, the storage's own gold button.
// Its label says what to type, its OK and Cancel buttons show their captions (without them
// only Enter would answer), and it draws over the window that opened it.
TEST_F(DemoHudArtPixelTest, TheTextInputBoxShowsItsLabelAndItsButtonsOverTheWindowThatAsks) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  constexpr uint32_t kLabel = 65888, kOk = 65886, kCancel = 65887, kStorageGoldButton = 65688;
  constexpr uint32_t kLabelGold = 0xFFFFE8A0, kCaptionWhite = 0xFFFFFFFF;
  // The pointer waits at the window's left edge, off the box: its pale arrow is no letter.
  scene->ControlContainer->OnMouseEvent(512, 0, 4, static_cast<int>(kHeight / 2));
  const struct {
    const char* asker;
    SControl* window;
    uint32_t button;  // 0: the item's prompt
    const char* shot;
  } askers[] = {{"an item's text", nullptr, 0, "demo-item-text.png"},
                {"the gold for the storage", scene->storageWindow, kGoldButton, "demo-storage-gold.png"},
                {"the gold for the trade", scene->tradeWindow, kGoldButton, "demo-trade-gold.png"},
                {"the gold out of the storage", scene->storageWindow, kStorageGoldButton, "demo-storage-withdrawal.png"}};
  for (const auto& asker : askers) {
    SCOPED_TRACE(asker.asker);
    if (asker.window != nullptr) asker.window->SetVisible(1);
    if (asker.button != 0) scene->OnControlEvent(asker.button, 0);
    else scene->PromptItemTextInput(nullptr, 0, 0);
    ASSERT_TRUE(ShownWithParents(*testsupport::Found(scene->textInputBox)));
    scene->ControlContainer->BuildDrawLayers();
    const std::vector<uint32_t> pixels = render_testing::DrawUIFrame(*device, *objects, kWidth, kHeight, asker.shot);
    EXPECT_GT(Count(pixels, ScreenBox(Find(kLabel)), kLabelGold, 60), 20) << "the label's letters";
    for (uint32_t button : {kOk, kCancel})
      EXPECT_GT(Count(pixels, ScreenBox(Find(button)), kCaptionWhite, 60), 10) << "the caption of " << button;
    scene->OnControlEvent(kCancel, 0);
    if (asker.window != nullptr) asker.window->SetVisible(0);
  }
}

// While the chat line is open its typing mode's badge shows over the greeting page's
// margin, clear of its lines: left of them, or under the last of them.
::testing::AssertionResult TheBadgeLeavesTheGreetingLinesClear(const KNFieldScene& scene) {
  const Box badge = ScreenBox(*testsupport::Found(scene.ImeModeText));
  const Box lines = ScreenBox(*testsupport::Found(scene.ControlContainer->FindControl(kGreetingList)));
  if (lines.left >= badge.left + badge.width || lines.top + lines.height <= badge.top)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "badge at (" << badge.left << ", " << badge.top << ") " << badge.width << " x "
                                       << badge.height << ", lines at (" << lines.left << ", " << lines.top << ") "
                                       << lines.width << " x " << lines.height;
}

TEST_F(DemoHudArtPixelTest, TheTypingModeBadgeLeavesTheGreetingLinesClear) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  EXPECT_TRUE(TheBadgeLeavesTheGreetingLinesClear(*scene));
}

// The demo's HUD in an 800 x 600 window, narrower than the HUD's design (965 units): the
// client draws it at the scale that fits the window.
class DemoHudSmallWindowTest : public DemoHudFixture<800, 600> {};
// The smallest window, at the smallest interface scale.
class DemoHudSmallestWindowTest : public DemoHudFixture<640, 480> {};

TEST_F(DemoHudSmallWindowTest, TheTypingModeBadgeLeavesTheGreetingLinesClear) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  EXPECT_TRUE(TheBadgeLeavesTheGreetingLinesClear(*scene));
}

TEST_F(DemoHudArtPixelTest, TheGreetingPageStandsBetweenTheInventoryAndTheBottomBar) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  SControl& page = Find(kInterfacePage);
  ASSERT_TRUE(ShownWithParents(page));
  const Box pageBox = ScreenBox(page), inventory = ScreenBox(*testsupport::Found(scene->inventoryWindow));
  const Box bar = ScreenBox(Find(kHudBar));
  EXPECT_GE(pageBox.top, inventory.top + inventory.height) << "under the inventory's money row";
  EXPECT_LE(pageBox.top + pageBox.height, bar.top) << "above the bottom bar";
  EXPECT_LE(pageBox.left + pageBox.width, static_cast<int>(kWidth));
}

// The message log's tip, shown as a notice comes, where set-up puts it: inside the window,
// drawn (the frame without it differs over most of its box) and clear of the rest of the
// HUD (nothing else draws in its box, over it or under it, but at its rounded corners).
template <uint32_t W, uint32_t H>
void DemoHudFixture<W, H>::ExpectTheMessageLogsTipStandsClearAndShows() {
  KNFieldScene& field = *this->scene;
  field.ShowServerNotice("Servidor", "Manutenção às 22h");
  SControl& tip = *testsupport::Found(field.messageLogNotice);
  ASSERT_TRUE(ShownWithParents(tip));
  const Box box = ScreenBox(tip);
  const int area = box.width * box.height;
  EXPECT_TRUE(Inside(box, {0, 0, static_cast<int>(W), static_cast<int>(H)}));
  const std::vector<uint32_t> hud = Draw("demo-message-tip");
  EXPECT_LE(Differing(hud, DrawAlone(tip, "demo-message-tip-alone"), box), area / 10) << "the HUD in the tip's box";
  tip.SetVisible(0);
  EXPECT_GT(Differing(hud, Draw("demo-no-message-tip"), box), area / 2) << "the tip's picture";
}

// Thirty notices, then a click on the tip: the help window opens on its last page, the log,
// which lies inside the window (and so inside the screen) with nothing of the HUD drawn over
// it; it shows its newest rows, the last notice's letters in its last row. Closed, the
// window takes the log with it.
template <uint32_t W, uint32_t H>
void DemoHudFixture<W, H>::ExpectTheTipOpensTheLogWithItsNewestRowsReadable() {
  constexpr uint32_t kNoticeText = 0xFFFFFFCC, kClose = 866;
  KNFieldScene& field = *this->scene;
  for (int i = 1; i <= 30; ++i) field.ShowServerNotice("Servidor", "Carta " + std::to_string(i) + ": a caravana chegou");
  SControl& tip = *testsupport::Found(field.messageLogNotice);
  this->Click(ScreenBox(tip));
  SControl& window = *testsupport::Found(field.helpWindow);
  SListBox& log = *testsupport::Found(field.messageLogList);
  ASSERT_TRUE(ShownWithParents(window));
  ASSERT_TRUE(ShownWithParents(log)) << "the log's page";
  EXPECT_FALSE(ShownWithParents(Find(868))) << "the first page gives way";
  EXPECT_FALSE(ShownWithParents(tip));
  const Box logBox = ScreenBox(log), windowBox = ScreenBox(window);
  EXPECT_TRUE(Inside(logBox, windowBox));
  EXPECT_TRUE(Inside(windowBox, {0, 0, static_cast<int>(W), static_cast<int>(H)}));
  EXPECT_EQ(log.topRow + log.visibleRows, log.rowCount) << "the newest rows";
  const std::vector<uint32_t> pixels = Draw("demo-message-log");
  EXPECT_EQ(Differing(pixels, DrawAlone(window, "demo-message-log-alone"), logBox), 0) << "the HUD over the log";
  const int rowHeight = logBox.height / log.visibleRows;
  const Box lastRow = {logBox.left, logBox.top + logBox.height - rowHeight, logBox.width, rowHeight};
  EXPECT_GT(Count(pixels, lastRow, kNoticeText, 40), 20) << "the last notice's letters";
  ASSERT_NE(field.ControlContainer->FindControl(kClose), nullptr) << "the close";
  this->Click(ScreenBox(Find(kClose)));
  EXPECT_FALSE(ShownWithParents(window));
  EXPECT_FALSE(ShownWithParents(log));
}

// The help window, opened by its HUD switch, under its title: each of its four tabs shows
// its caption and, clicked, its page alone (the screen, the keys, the rest, then the log),
// filled, each under a title of its own, and inside the window; its close shows "Fechar" and
// closes it.
template <uint32_t W, uint32_t H>
void DemoHudFixture<W, H>::ExpectTheHelpWindowsTabsShowTheirPagesAndItsCloseClosesIt() {
  constexpr uint32_t kHelpSwitch = 65795, kClose = 866, kLogPage = 874, kWhite = 0xFFFFFFFF;
  KNFieldScene& field = *this->scene;
  field.ShowServerNotice("Servidor", "Manutenção às 22h");
  field.OnControlEvent(kHelpSwitch, 0);
  SControl& window = *testsupport::Found(field.helpWindow);
  ASSERT_TRUE(ShownWithParents(window));
  const Box windowBox = ScreenBox(window);
  std::vector<uint32_t> pixels = Draw("demo-help");
  const Box title = {windowBox.left, windowBox.top, windowBox.width, static_cast<int>(24 * g_UIScaleY)};
  EXPECT_GT(Count(pixels, title, 0xFFFFE8A0, 60), 20) << "the title's letters";
  const struct {
    uint32_t tab, page;
  } pages[] = {{867, 868}, {869, 870}, {871, 872}, {873, kLogPage}};
  std::vector<std::string> titles;
  for (const auto& [tab, page] : pages) {
    SCOPED_TRACE(tab);
    ASSERT_NE(field.ControlContainer->FindControl(tab), nullptr) << "the tab";
    EXPECT_GT(Count(pixels, ScreenBox(Find(tab)), kWhite, 60), 10) << "its caption";
    this->Click(ScreenBox(Find(tab)));
    for (const auto& other : pages) EXPECT_EQ(ShownWithParents(Find(other.page)), other.page == page) << other.page;
    const auto& list = dynamic_cast<SListBox&>(Find(page));
    ASSERT_GT(list.rowCount, 0);
    if (page != kLogPage) {
      titles.emplace_back(dynamic_cast<SText&>(*list.GetItem(0)).GetText());
      EXPECT_EQ(std::count(titles.begin(), titles.end(), titles.back()), 1) << titles.back();
    }
    EXPECT_TRUE(Inside(ScreenBox(list), windowBox));
    pixels = Draw("demo-help-page-" + std::to_string(page));
    EXPECT_GT(Count(pixels, ScreenBox(list), kWhite, 60), 50) << "its letters";
  }
  ASSERT_NE(field.ControlContainer->FindControl(kClose), nullptr) << "the close";
  EXPECT_GT(Count(pixels, ScreenBox(Find(kClose)), kWhite, 60), 10) << "the close's caption";
  this->Click(ScreenBox(Find(kClose)));
  EXPECT_FALSE(ShownWithParents(window));
}

TEST_F(DemoHudArtPixelTest, TheMessageLogsTipStandsClearAndShows) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  ExpectTheMessageLogsTipStandsClearAndShows();
}

TEST_F(DemoHudSmallWindowTest, TheMessageLogsTipStandsClearAndShows) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  ExpectTheMessageLogsTipStandsClearAndShows();
}

TEST_F(DemoHudArtPixelTest, TheTipOpensTheLogWithItsNewestRowsReadable) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  ExpectTheTipOpensTheLogWithItsNewestRowsReadable();
}

TEST_F(DemoHudSmallWindowTest, TheTipOpensTheLogWithItsNewestRowsReadable) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  ExpectTheTipOpensTheLogWithItsNewestRowsReadable();
}

TEST_F(DemoHudArtPixelTest, TheHelpWindowsTabsShowTheirPagesAndItsCloseClosesIt) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  ExpectTheHelpWindowsTabsShowTheirPagesAndItsCloseClosesIt();
}

TEST_F(DemoHudSmallWindowTest, TheHelpWindowsTabsShowTheirPagesAndItsCloseClosesIt) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  ExpectTheHelpWindowsTabsShowTheirPagesAndItsCloseClosesIt();
}

TEST_F(DemoHudSmallWindowTest, AFriendRequestsRowAndTheButtonReadWholeBesideThePartyPanel) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  ExpectAFriendRequestsRowAndTheButtonReadWholeBesideThePartyPanel();
}

TEST_F(DemoHudSmallestWindowTest, AFriendRequestsRowAndTheButtonReadWholeBesideThePartyPanel) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  ExpectAFriendRequestsRowAndTheButtonReadWholeBesideThePartyPanel();
}

}  // namespace
