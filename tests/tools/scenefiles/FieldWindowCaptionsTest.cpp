// The field layout's windows as a player reads them: every number the game writes into the
// character window has a caption beside it on its row, every text lies inside its window and
// clear of the shop's, the inventory's and the trade window's grids, every caption's words
// are in the interface strings, the skill window keeps each class skill under its tree's
// title, the trade window each side's offer under its owner's name, and the help window its
// captioned tabs and close over its four pages, the message log among them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "DemoFolderArt.h"
#include "SceneFileWriters.h"
#include "TextureFileWriters.h"
#include "game/field/scene/FieldSceneControls.h"

namespace {

using scenefiles::LayoutControl;

constexpr uint32_t kText = 12;
constexpr int kId = 0, kParent = 1, kX = 3, kY = 4, kWidth = 5, kHeight = 6, kAlignment = 11, kCaption = 12;

struct Layout {
  std::map<int32_t, LayoutControl> byId;
  Layout() {
    for (const LayoutControl& c : scenefiles::FieldSceneLayout()) byId.emplace(c.fields[kId], c);
  }
  std::vector<LayoutControl> TextsIn(uint32_t window) const {
    std::vector<LayoutControl> texts;
    for (const auto& [id, c] : byId)
      if (c.type == kText && c.fields[kParent] == static_cast<int32_t>(window)) texts.push_back(c);
    return texts;
  }
};

bool IsCaption(const LayoutControl& c) { return c.type == kText && c.fields[kCaption] > 0; }

TEST(FieldWindowCaptions, EveryValueOfTheCharacterWindowHasACaptionOnItsRow) {
  const Layout layout;
  int values = 0;
  for (const LayoutControl& value : layout.TextsIn(fieldcontrols::kCharacterWindow)) {
    if (IsCaption(value) || value.fields[kAlignment] == 5) continue;  // captions, and the game's own name labels
    if (value.fields[kId] >= static_cast<int32_t>(fieldcontrols::kBuffNameLabels) &&
        value.fields[kId] < static_cast<int32_t>(fieldcontrols::kBuffNameLabels + 32))
      continue;  // the buff list names itself
    if (value.fields[kId] == 65708) continue;  // the second class, beside the first class's value
    if (value.fields[kId] >= 65772 && value.fields[kId] <= 65774) continue;  // the mount's name and "%s %d" rows
    ++values;
    bool captioned = false;
    for (const LayoutControl& other : layout.TextsIn(fieldcontrols::kCharacterWindow))
      captioned |= (IsCaption(other) || other.fields[kAlignment] == 5) && other.fields[kY] == value.fields[kY] &&
                   other.fields[kX] < value.fields[kX] && other.fields[kX] + other.fields[kWidth] <= value.fields[kX] + 8;
    EXPECT_TRUE(captioned) << "value " << value.fields[kId] << " at " << value.fields[kX] << "," << value.fields[kY];
  }
  EXPECT_GT(values, 40);
}

TEST(FieldWindowCaptions, TheWindowsTextsStayInsideTheirWindows) {
  const Layout layout;
  for (const uint32_t window : {fieldcontrols::kCharacterWindow, fieldcontrols::kInventoryWindow, fieldcontrols::kShopWindow,
                                fieldcontrols::kSkillWindow, fieldcontrols::kTradeWindow}) {
    const LayoutControl& frame = layout.byId.at(static_cast<int32_t>(window));
    for (const LayoutControl& text : layout.TextsIn(window)) {
      EXPECT_GE(text.fields[kX], 0) << text.fields[kId];
      EXPECT_GE(text.fields[kY], 0) << text.fields[kId];
      EXPECT_LE(text.fields[kX] + text.fields[kWidth], frame.fields[kWidth]) << "text " << text.fields[kId] << " of " << window;
      EXPECT_LE(text.fields[kY] + text.fields[kHeight], frame.fields[kHeight]) << "text " << text.fields[kId] << " of " << window;
    }
  }
}

// A text over an item grid's cells hides them and is cut by the items drawn over it.
TEST(FieldWindowCaptions, TheShopsTheInventorysAndTheTradesTextsClearTheirGrids) {
  constexpr uint32_t kGrid = 16;
  const Layout layout;
  const auto overlap = [](const LayoutControl& a, const LayoutControl& b) {
    return a.fields[kX] < b.fields[kX] + b.fields[kWidth] && b.fields[kX] < a.fields[kX] + a.fields[kWidth] &&
           a.fields[kY] < b.fields[kY] + b.fields[kHeight] && b.fields[kY] < a.fields[kY] + a.fields[kHeight];
  };
  for (const uint32_t window : {fieldcontrols::kInventoryWindow, fieldcontrols::kShopWindow, fieldcontrols::kTradeWindow})
    for (const auto& [id, grid] : layout.byId) {
      if (grid.type != kGrid || grid.fields[kParent] != static_cast<int32_t>(window)) continue;
      for (const LayoutControl& text : layout.TextsIn(window))
        EXPECT_FALSE(overlap(text, grid)) << "text " << text.fields[kId] << " over grid " << id;
    }
}

TEST(FieldWindowCaptions, EveryCaptionHasItsWords) {
  const Layout layout;
  const std::map<int, std::string> words = scenefiles::FieldWindowCaptions();
  int captions = 0;
  for (const auto& [id, c] : layout.byId) {
    const int text = c.type == kText ? c.fields[kCaption] : c.type == 2 ? c.fields[9] : 0;
    if (text <= 0) continue;
    ++captions;
    EXPECT_TRUE(words.count(text) == 1) << "control " << id << " names string " << text;
  }
  EXPECT_GT(captions, 50);
}

// The skill rules count a class's 24 skills as three trees of eight (skill / 8): each cell
// lies in its tree's column, under the title the game writes the tree's name into, and the
// skill points set-up looks up with the skill window are in it.
TEST(FieldWindowCaptions, TheSkillWindowHoldsEachClassSkillUnderItsTreesTitle) {
  const Layout layout;
  constexpr int32_t kFirstClassCell = 3000, kFirstTreeTitle = 65570, kSkillPoints = 65600;
  const auto window = static_cast<int32_t>(fieldcontrols::kSkillWindow);
  EXPECT_EQ(layout.byId.at(kSkillPoints).fields[kParent], window);
  for (int32_t skill = 0; skill < 24; ++skill) {
    const LayoutControl& cell = layout.byId.at(kFirstClassCell + skill);
    const LayoutControl& title = layout.byId.at(kFirstTreeTitle + skill / 8);
    SCOPED_TRACE(skill);
    EXPECT_EQ(cell.fields[kParent], window);
    EXPECT_EQ(title.fields[kParent], window);
    EXPECT_GE(cell.fields[kX], title.fields[kX]);
    EXPECT_LE(cell.fields[kX] + cell.fields[kWidth], title.fields[kX] + title.fields[kWidth]);
    EXPECT_GE(cell.fields[kY], title.fields[kY] + title.fields[kHeight]);
  }
}

// The trade window's two halves: the partner's offer (the grids from 8192) in cells under the
// partner's name (602) and the player's own (the grids from 8448) under the own name (618),
// each cell showing the empty cell's picture; under them each side's accept switch, with its
// caption on its row, right of it.
TEST(FieldWindowCaptions, TheTradeWindowHoldsEachSidesOfferUnderItsOwnersName) {
  const Layout layout;
  const auto window = static_cast<int32_t>(fieldcontrols::kTradeWindow);
  const int32_t windowHeight = layout.byId.at(window).fields[kHeight];
  struct Side {
    uint32_t name, firstGrid, grids, accept;
  };
  for (const Side side : {Side{602, fieldcontrols::kFirstOfferGrid, fieldcontrols::kOfferGrids, 601},
                          Side{618, fieldcontrols::kFirstDisplayGrid, fieldcontrols::kDisplayGrids, 617}}) {
    SCOPED_TRACE(side.name);
    const LayoutControl& name = layout.byId.at(static_cast<int32_t>(side.name));
    ASSERT_EQ(name.fields[kParent], window);
    const int32_t left = name.fields[kX], right = left + name.fields[kWidth], top = name.fields[kY] + name.fields[kHeight];
    const auto under = [&](const LayoutControl& c) {
      return c.fields[kParent] == window && c.fields[kX] >= left && c.fields[kX] + c.fields[kWidth] <= right &&
             c.fields[kY] >= top && c.fields[kY] + c.fields[kHeight] <= windowHeight;
    };
    int32_t lowest = top;
    for (uint32_t k = 0; k < side.grids; ++k) {
      const LayoutControl& grid = layout.byId.at(static_cast<int32_t>(side.firstGrid + k));
      EXPECT_TRUE(under(grid)) << "grid " << side.firstGrid + k << " at " << grid.fields[kX] << "," << grid.fields[kY];
      EXPECT_EQ(grid.fields[2], texturefiles::kItemGridCellSet) << "grid " << side.firstGrid + k;
      lowest = std::max(lowest, grid.fields[kY] + grid.fields[kHeight]);
    }
    const LayoutControl& accept = layout.byId.at(static_cast<int32_t>(side.accept));
    EXPECT_TRUE(under(accept)) << "accept switch " << side.accept;
    EXPECT_GE(accept.fields[kY], lowest) << "the accept switch under the offer";
    bool captioned = false;
    for (const LayoutControl& caption : layout.TextsIn(fieldcontrols::kTradeWindow))
      captioned |= IsCaption(caption) && under(caption) && caption.fields[kX] > accept.fields[kX] &&
                   std::abs(caption.fields[kY] - accept.fields[kY]) <= 4;
    EXPECT_TRUE(captioned) << "accept switch " << side.accept;
  }
}

// The help window holds its four captioned page tabs and its captioned close, and under the
// tabs the four pages they show (a list each, the message log the last), all inside it. The
// log and its tip are written once each: set-up finds the first control of an id.
TEST(FieldWindowCaptions, TheHelpWindowHoldsItsTabsItsCloseAndItsFourPages) {
  constexpr uint32_t kButton = 2, kList = 6;
  constexpr int kButtonCaption = 9, kListPlace = 2;  // a list's place stands two fields later
  const Layout layout;
  const auto window = static_cast<int32_t>(fieldcontrols::kHelpWindow);
  const LayoutControl& frame = layout.byId.at(window);
  const auto inside = [&](const LayoutControl& c) {
    const int at = c.type == kList ? kListPlace : 0;
    return c.fields[kParent] == window && c.fields[kX + at] >= 0 && c.fields[kY + at] >= 0 &&
           c.fields[kX + at] + c.fields[kWidth + at] <= frame.fields[kWidth] &&
           c.fields[kY + at] + c.fields[kHeight + at] <= frame.fields[kHeight];
  };
  int32_t underTheTabs = 0;
  for (const int32_t id : {867, 869, 871, 873, 866}) {
    SCOPED_TRACE(id);
    const LayoutControl& button = layout.byId.at(id);
    EXPECT_EQ(button.type, kButton);
    EXPECT_TRUE(inside(button));
    EXPECT_GT(button.fields[kButtonCaption], 0) << "its caption";
    if (id != 866) underTheTabs = std::max(underTheTabs, button.fields[kY] + button.fields[kHeight]);
  }
  for (const int32_t id : {868, 870, 872, static_cast<int32_t>(fieldcontrols::kMessageLogList)}) {
    SCOPED_TRACE(id);
    const LayoutControl& page = layout.byId.at(id);
    EXPECT_EQ(page.type, kList);
    EXPECT_TRUE(inside(page));
    EXPECT_GE(page.fields[kY + kListPlace], underTheTabs);
  }
  const std::vector<LayoutControl> all = scenefiles::FieldSceneLayout();
  for (const uint32_t id : {fieldcontrols::kMessageLogList, fieldcontrols::kMessageLogNotice})
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [&](const LayoutControl& c) { return c.fields[kId] == static_cast<int32_t>(id); }), 1)
        << id;
}

}  // namespace
