// The field scene's layout "UI\FieldScene2.bin": the HUD the player sees (status frame
// with its bars, the bottom bar with the skill bars and item-hotkey cells, the chat and
// the message log's tip), the windows set-up hides with their item grids (the help window
// holding the message log), and every further control set-up looks up as an invisible panel.
#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "SceneFileWriters.h"
#include "TextureFileWriters.h"
#include "game/field/scene/FieldSceneControls.h"
#include "game/field/scene/FieldSetUpValues.h"

namespace scenefiles {

namespace {

using namespace fieldcontrols;

// Plain (untextured, unblended) plates are opaque: the client's alpha test, left on from the
// world, drops a plain quad whose alpha is below its reference, 221 at 32 bits a pixel.
constexpr int32_t kFrameColour = static_cast<int32_t>(0xFF1A1C24);
constexpr int32_t kWindowColour = static_cast<int32_t>(0xEE202838);
constexpr int32_t kInvisible = 0;
constexpr int32_t kTabColour = static_cast<int32_t>(0xFF34405A);
// The texture index of a button that is its caption alone: its plain quad blends away.
constexpr int32_t kSeeThroughText = -2;
// The chat's row (its panel, input line and channel button) in the 965 x 600 design the
// client anchors to the window: in the lower third, it keeps its distance from the bottom
// edge and stands just above the bottom bar (70 high), so the chat list that grows upward
// from it stays clear of the bar and of the frame-rate text in the corner.
constexpr int32_t kChatRowY = 600 - 70 - 20;
// The chat's width (its panel, line and list): the client cuts a chat line into rows by
// bytes, never by pixels, so the list is as wide as its longest rows need: a 12-letter
// name with 43 bytes of text ("[name]> " first) stands left of the list's scroll bar.
constexpr int32_t kChatWidth = 440;
constexpr int32_t kChatBackdrop = static_cast<int32_t>(0xFF101420);
// The channel button's panel, right of the chat row.
constexpr int32_t kChannelX = 4 + kChatWidth + 2;
constexpr uint32_t kStatusBox = 69632;  // the status frame's box; no code looks it up
constexpr uint32_t kPortrait = 69636;   // the class's portrait the status display picks
constexpr uint32_t kBoardWindow = 819, kBarFrame = 65641, kFirstPip = 65775;
// The windows' captions and the plates under tabs: parts no code looks up, numbered from
// here, and the captions' texts' entries in "UI\UIString.txt".
constexpr uint32_t kFirstCaption = 4100000;
constexpr int32_t kCaptionCharacter = 300, kCaptionInventory = 360, kCaptionSkills = 366, kCaptionQuests = 368,
                  kCaptionMenu = 370, kCaptionDestinationGo = 390, kCaptionClose = 391,
                  kCaptionMinimap = 392, kCaptionTextInputOk = 393, kCaptionTextInputCancel = 394,
                  kCaptionTrade = 384, kCaptionAccept = 385, kCaptionAccepted = 386, kCaptionHelp = 395,
                  kCaptionHelpPages = 396, kCaptionMessages = kCaptionHelpPages + 3;
// Label alignments: text from the box's left edge, text ending at its right edge.
constexpr int32_t kLeftAligned = 3, kRightAligned = 5;

LayoutControl PanelOf(uint32_t id, uint32_t parent, int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour) {
  return {1, {static_cast<int32_t>(id), static_cast<int32_t>(parent), -1, x, y, w, h, colour, 4, 0}, {}};
}

// The minimap panel draws the texture set that frames the player's part of the map
// composed from the fields' tiles; without it the panel is a white sheet.
LayoutControl MinimapPanel() {
  constexpr int32_t kMinimapViewSet = 11;  // "Minimap view", written with the UI textures
  LayoutControl panel = PanelOf(kMinimapPanel, 0, 880, 4, 140, 140, kWindowColour);
  panel.fields[2] = kMinimapViewSet;
  return panel;
}

LayoutControl TextOf(uint32_t id, uint32_t parent, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
  return {12, {static_cast<int32_t>(id), static_cast<int32_t>(parent), -2, x, y, w, h, static_cast<int32_t>(colour), 0, 0, 1, 1, 0}, {}};
}

// A plain button; its caption, when it has one, is a "UI\UIString.txt" entry.
LayoutControl ButtonOf(uint32_t id, uint32_t parent, int32_t x, int32_t y, int32_t w, int32_t h, int32_t caption = 0) {
  return {2, {static_cast<int32_t>(id), static_cast<int32_t>(parent), -1, x, y, w, h, static_cast<int32_t>(0xFF505868), 0, caption}, {}};
}

// A button whose plain quad blends away: its caption alone, or nothing, shows. (A plain
// button's quad is drawn opaque, a dark plate, whenever the picture drawn before it left the
// alpha test off.)
LayoutControl SeeThroughButtonOf(uint32_t id, uint32_t parent, int32_t x, int32_t y, int32_t w, int32_t h,
                                 int32_t caption = 0) {
  LayoutControl button = ButtonOf(id, parent, x, y, w, h, caption);
  button.fields[2] = kSeeThroughText;
  return button;
}

// A button drawn from a set of its own, a picture for each of its five states, untinted.
LayoutControl PictureButtonOf(uint32_t id, uint32_t parent, int32_t x, int32_t y, int32_t w, int32_t h, int32_t set) {
  LayoutControl button = ButtonOf(id, parent, x, y, w, h);
  button.fields[2] = set;
  button.fields[7] = static_cast<int32_t>(0xFFFFFFFF);
  return button;
}

LayoutControl BarOf(uint32_t id, uint32_t parent, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t fill) {
  return {10, {static_cast<int32_t>(id), static_cast<int32_t>(parent), -1, 60, 100, x, y, w, h,
               static_cast<int32_t>(0xFF101010), static_cast<int32_t>(fill), 1}, {}};
}

LayoutControl ListOf(uint32_t id, uint32_t parent, int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour) {
  return {6, {static_cast<int32_t>(id), static_cast<int32_t>(parent), -1, 100, h / 16, x, y, w, h, colour, 4, 1, 2}, {}};
}

// The chat list: set-up sizes it to 60 units, the size key's first step, at which the key
// shows 5 rows; it starts with those 5 too. One row per 16 units of its 140 here would
// crowd 8 rows into the 60, each half a line of text high, and run them into one another.
LayoutControl ChatList() {
  constexpr int32_t kFirstStepRows = 5;
  LayoutControl list = ListOf(kChatList, 0, 4, 600, kChatWidth, 140, static_cast<int32_t>(0x00000000));
  list.fields[4] = kFirstStepRows;
  return list;
}

// The backdrop's foot: set-up leaves 4 units of field between the chat list and the chat
// row, and the list's rows, 16 units high at 12 apart at its first size, put the last
// row's letters below the list, on the bare field, cut off to the eye. The foot lies in the
// backdrop's colour under the list's lowest rows down to the chat row (anchored to the
// bottom edge as that row is), as wide as set-up makes the backdrop (the list's width and
// 10 units), so the list's dark runs on to the row.
LayoutControl ChatListFoot() {
  constexpr int32_t kHeight = 8, kBackdropMargin = 10;
  return PanelOf(kFirstCaption + 920, 0, 4, kChatRowY - kHeight, kChatWidth + kBackdropMargin, kHeight, kChatBackdrop);
}

LayoutControl CheckOf(uint32_t id, int32_t x, int32_t y, uint32_t parent = 0, uint32_t offColour = 0xFF404040) {
  return {3, {static_cast<int32_t>(id), static_cast<int32_t>(parent), -1, x, y, 14, 14, static_cast<int32_t>(offColour)}, {}};
}

// A HUD switch the keys tick: it draws its own set (in the demo folder a plate marked with
// what it turns on, lit while on) or the switch set, an unlit lamp while off and a lit one
// while on (a plain check box is a grey square in either state, and one that drew nothing
// while off was a spot of field that took clicks).
LayoutControl SwitchOf(uint32_t id, int32_t x, int32_t y) {
  LayoutControl check = CheckOf(id, x, y);
  check.fields[2] = texturefiles::SwitchSetOf(id);
  return check;
}

// A check button the game enables only at times (the R key's display switch): the switch
// set's five button pictures, the socket while disabled. Without a picture the player never
// saw it, in any state.
LayoutControl SwitchButtonOf(uint32_t id, int32_t x, int32_t y) {
  LayoutControl button = ButtonOf(id, 0, x, y, 14, 14);
  button.fields[2] = texturefiles::SwitchSetOf(id);
  return button;
}

LayoutControl GridOf(const GridSpec& g, int32_t x, int32_t y) {
  constexpr int32_t kCell = 32;
  return {16, {static_cast<int32_t>(g.id), static_cast<int32_t>(g.parent), -1, x, y, g.columns * kCell, g.rows * kCell,
               g.rows, g.columns, g.equipSlotBit}, {}};
}

// The x set-up gives a control of the fixed-x table, at the design size's UI scale.
int32_t FixedXOf(uint32_t id) {
  constexpr float kDesignScale = 1.20625f;
  for (const fieldlayout::FixedX& place : fieldlayout::kFixedX)
    if (place.id == id) return static_cast<int32_t>(std::lround(place.x * kDesignScale));
  return 0;
}

LayoutControl CellOf(uint32_t id, uint32_t parent, int32_t x, int32_t y) {
  return {16, {static_cast<int32_t>(id), static_cast<int32_t>(parent), -1, x, y, 32, 32, 1, 1, 0}, {}};
}

// The item-mixing window: 24 recipe cells, eight ingredient rows of a cell, a name and an
// amount, the price and the mix button.
void AddItemMixWindow(std::vector<LayoutControl>& c) {
  constexpr uint32_t kMix = 81921;
  c.push_back(PanelOf(kMix, 0, 295, 35, 340, 470, kWindowColour));
  for (uint32_t i = 0; i < 24; ++i)
    c.push_back(CellOf(81924 + i, kMix, 20 + 50 * static_cast<int32_t>(i % 6), 12 + 36 * static_cast<int32_t>(i / 6)));
  for (uint32_t i = 0; i < 8; ++i) {
    const int32_t y = 162 + 34 * static_cast<int32_t>(i);
    c.push_back(CellOf(81981 + i, kMix, 20, y));
    c.push_back(TextOf(81959 + i, kMix, 60, y + 8, 170, 16, 0xFFFFFFFF));
    c.push_back(TextOf(81951 + i, kMix, 240, y + 8, 80, 16, 0xFFFFFFFF));
  }
  c.push_back(TextOf(81948, kMix, 20, 440, 40, 16, 0xFFFFFFFF));
  c.push_back(TextOf(81949, kMix, 60, 440, 140, 16, 0xFFFFE8A0));
  c.push_back(ButtonOf(81923, kMix, 240, 436, 80, 22));
}

// The chat's channel parts: the line panel with its frame, the channel button in its panel,
// the channel list with its eight buttons (above the chat list) and the channel filters.
void AddChatChannels(std::vector<LayoutControl>& c) {
  // The chat line: its panel (Enter shows it), the edit line and, under it, the frame that
  // carries the hint, so that what is typed shows where the player looks. A control listed
  // earlier draws over those after it: the clear edit line over the frame and its hint, and
  // the whole line over the chat panel that shares its row.
  const std::vector<LayoutControl> line = {
      PanelOf(kChatLinePanel, 0, 4, kChatRowY, kChatWidth, 20, kInvisible),
      {13, {static_cast<int32_t>(kChatInput), static_cast<int32_t>(kChatLinePanel), -2, 4, 2, 290, 17,
            static_cast<int32_t>(0xFFFFFFFF), 0, static_cast<int32_t>(0xFF101010), 1, 0, 250, 0}, ""},
      PanelOf(73729, kChatLinePanel, 0, 0, 266, 20, kFrameColour)};
  const auto panel = std::find_if(c.begin(), c.end(), [](const LayoutControl& l) {
    return l.fields[0] == static_cast<int32_t>(kChatPanel);
  });
  c.insert(panel, line.begin(), line.end());
  c.push_back(PanelOf(90113, 0, kChannelX, kChatRowY, 84, 20, kFrameColour));
  c.push_back(ButtonOf(90114, 90113, 5, 2, 63, 16));
  c.push_back(PanelOf(90128, 0, kChannelX, kChatRowY - 154, 132, 154, kWindowColour));
  for (uint32_t i = 0; i < 8; ++i) c.push_back(ButtonOf(90129 + i, 90128, 3, 5 + 18 * static_cast<int32_t>(i), 126, 18));
  // The chat window's channel filters, switched by set-up; clear, as the test HUD has no chat window.
  // Each switch that passes a channel's lines (65677 to 65680) has a twin that shows the
  // opposite mark (65673 to 65676); the kingdom's switch (131074) stands alone.
  for (uint32_t id : {65677u, 65678u, 65679u, 65680u, 65673u, 65674u, 65675u, 65676u, 131074u})
    c.push_back({2, {static_cast<int32_t>(id), 0, -1, kChannelX + 84, kChatRowY + 2, 14, 14, kInvisible, 0, 0}, {}});
}

// A value the game writes, from the left edge of its box, after its caption.
LayoutControl ValueOf(uint32_t id, uint32_t parent, int32_t x, int32_t y, int32_t w, uint32_t colour) {
  LayoutControl value = TextOf(id, parent, x, y, w, 12, colour);
  value.fields[11] = kLeftAligned;
  return value;
}

// A caption: a label of the window's own words (a "UI\UIString.txt" entry), which no code
// looks up, beside the value it names.
LayoutControl CaptionOf(uint32_t id, uint32_t parent, int32_t x, int32_t y, int32_t w, uint32_t colour, int32_t text,
                        int32_t alignment = kRightAligned) {
  return {12, {static_cast<int32_t>(id), static_cast<int32_t>(parent), -2, x, y, w, 14, static_cast<int32_t>(colour), 0, 0, 1,
               alignment, text}, {}};
}

// The character window (680 x 520): its title, the equipment grids under it (placed with the
// other grids), the mount panel beside them, then two columns of captioned values, the
// sixteen captioned percentages in four columns and the buff list down the right edge.
void AddCharacterWindowTexts(std::vector<LayoutControl>& c) {
  constexpr uint32_t kWhite = 0xFFFFFFFF, kCaption = 0xFFC8B890, kGold = 0xFFFFE8A0;
  c.push_back(CaptionOf(kFirstCaption, kCharacterWindow, 0, 6, 680, kGold, kCaptionCharacter, 1));
  c.push_back(PanelOf(65768, kCharacterWindow, 262, 34, 40, 40, kFrameColour));
  for (uint32_t id = 65772; id <= 65774; ++id)
    c.push_back(TextOf(id, kCharacterWindow, 310, 34 + 14 * static_cast<int32_t>(id - 65772), 230, 12, kWhite));
  // The class badges, all at one place: the game shows them with its class's entry.
  for (uint32_t id : {1923u, 1924u, 1925u, 1157u}) {
    c.push_back(PanelOf(id, kCharacterWindow, 650, 4, 24, 24, kFrameColour));
    c.back().fields[2] = texturefiles::kClassBadgeSet;
  }
  // {value id, caption}: a caption of 0 is the game's own (the attribute names it writes
  // into the label just before the value).
  constexpr int32_t kRowHeight = 15, kTop = 172;
  const auto column = [&](const std::vector<std::pair<uint32_t, int32_t>>& rows, int32_t x, int32_t captionWidth,
                          int32_t valueWidth, uint32_t& caption) {
    int32_t y = kTop;
    for (const auto& [value, text] : rows) {
      if (text > 0) c.push_back(CaptionOf(caption++, kCharacterWindow, x, y, captionWidth, kCaption, text));
      c.push_back(ValueOf(value, kCharacterWindow, x + captionWidth + 4, y, valueWidth, kWhite));
      y += kRowHeight;
    }
  };
  uint32_t caption = kFirstCaption + 1;
  column({{65703, 310}, {65707, 311}, {65713, 312}, {65710, 313}, {65711, 314}, {65729, 315}, {65731, 316},
          {65767, 317}, {65705, 318}, {65715, 319}, {65718, 320}, {65721, 321}, {65724, 322}},
         12, 112, 140, caption);
  c.push_back(ValueOf(65708, kCharacterWindow, 200, kTop + kRowHeight, 70, kWhite));
  // The four attributes: the game writes each one's name into the label before its value.
  for (int32_t i = 0; i < 4; ++i) {
    const int32_t y = kTop + kRowHeight * (13 + i);
    LayoutControl name = TextOf(static_cast<uint32_t>(65755 + 3 * i), kCharacterWindow, 12, y, 112, 12, kCaption);
    name.fields[11] = kRightAligned;
    c.push_back(name);
    c.push_back(ValueOf(static_cast<uint32_t>(65753 + 3 * i), kCharacterWindow, 128, y, 140, kWhite));
  }
  column({{65733, 323}, {65735, 324}, {65737, 325}, {65739, 326}, {65741, 327}, {65743, 328}, {65745, 329},
          {65747, 330}, {65749, 331}, {65751, 332}, {65727, 333}, {65765, 334}, {3000069, 336},
          {65689, 337}},
         290, 130, 110, caption);
  for (uint32_t i = 0; i < 16; ++i) {
    const int32_t x = 12 + 132 * static_cast<int32_t>(i % 4), y = 440 + kRowHeight * static_cast<int32_t>(i / 4);
    c.push_back(CaptionOf(caption++, kCharacterWindow, x, y, 78, kCaption, 340 + static_cast<int32_t>(i)));
    c.push_back(ValueOf(67768 + i, kCharacterWindow, x + 80, y, 50, kWhite));
  }
  // The buff list: a name label per affect slot down the right edge.
  for (uint32_t i = 0; i < 32; ++i)
    c.push_back(TextOf(kBuffNameLabels + i, kCharacterWindow, 548, 34 + 14 * static_cast<int32_t>(i), 128, 12, kWhite));
}

// The titles of the inventory and the shop, and the captions of their gold rows (the
// inventory's platinum and gold fields lie at 395 of its 420 units, on the money bar's band
// from 390: the captions end above it).
void AddWindowTitles(std::vector<LayoutControl>& c) {
  constexpr uint32_t kTitle = 0xFFFFE8A0, kCaption = 0xFFC8B890;
  uint32_t id = kFirstCaption + 100;
  c.push_back(CaptionOf(id++, kInventoryWindow, 0, 8, 227, kTitle, kCaptionInventory, 1));
  c.push_back(CaptionOf(id++, kInventoryWindow, 4, 251, 56, kCaption, kCaptionInventory + 7));
  c.push_back(CaptionOf(id++, kInventoryWindow, 5, 372, 88, kCaption, kCaptionInventory + 2, 1));
  c.push_back(CaptionOf(id++, kInventoryWindow, 96, 372, 101, kCaption, kCaptionInventory + 1, 1));
  c.push_back(CaptionOf(id++, kShopWindow, 0, 8, 220, kTitle, kCaptionInventory + 3, 1));
  // Under the shop's grid (eight rows from 30): the hint, then the gold row.
  c.push_back(CaptionOf(id++, kShopWindow, 10, 310, 96, kCaption, kCaptionInventory + 5));
  c.push_back(CaptionOf(id++, kShopWindow, 0, 290, 220, kCaption, kCaptionInventory + 4, 1));
}

// The skill window (270 x 396): its title; the class's three skill trees side by side, each
// in a box under the tree's name (which the game writes by class), its eight skills in two
// columns in skill order; the twelve special skills and the common grid, each row captioned;
// and the skill points. The boxes are listed after the cells they hold so they draw under.
void AddSkillWindow(std::vector<LayoutControl>& c) {
  constexpr uint32_t kTitle = 0xFFFFE8A0, kCaption = 0xFFC8B890, kWhite = 0xFFFFFFFF;
  constexpr int32_t kSlotColour = static_cast<int32_t>(0xFF12151C), kGridType = 16;
  constexpr int32_t kWidth = 270, kTreeWidth = 82, kTreeStep = 88, kTreeTop = 22, kCellStep = 36;
  constexpr uint32_t kFirstClassCell = 3000, kFirstSpecialCell = 3024, kCommonGrid = 65598;
  constexpr uint32_t kFirstTreeTitle = 65570, kSkillPoints = 65600;
  uint32_t id = kFirstCaption + 200;
  c.push_back(CaptionOf(id++, kSkillWindow, 0, 4, kWidth, kTitle, kCaptionSkills, 1));
  for (int32_t tree = 0; tree < 3; ++tree) {
    const int32_t left = 6 + kTreeStep * tree;
    LayoutControl title = TextOf(kFirstTreeTitle + static_cast<uint32_t>(tree), kSkillWindow, left, kTreeTop + 2, kTreeWidth, 14, kTitle);
    title.fields[11] = 1;  // centred over its box
    c.push_back(title);
    for (int32_t k = 0; k < 8; ++k)
      c.push_back(GridOf({kFirstClassCell + static_cast<uint32_t>(8 * tree + k), kSkillWindow, 1, 1, 0},
                         left + 6 + 38 * (k % 2), kTreeTop + 20 + kCellStep * (k / 2)));
  }
  c.push_back(CaptionOf(id++, kSkillWindow, 0, 192, kWidth, kCaption, kCaptionSkills + 9, 1));
  for (int32_t j = 0; j < 12; ++j)
    c.push_back(GridOf({kFirstSpecialCell + static_cast<uint32_t>(j), kSkillWindow, 1, 1, 0}, 12 + 42 * (j % 6), 210 + kCellStep * (j / 6)));
  c.push_back(CaptionOf(id++, kSkillWindow, 0, 284, kWidth, kCaption, kCaptionSkills + 10, 1));
  c.push_back(GridOf({kCommonGrid, kSkillWindow, 6, 2, 0}, 39, 300));
  c.push_back(CaptionOf(id++, kSkillWindow, 10, 374, 170, kCaption, kCaptionSkills + 11));
  c.push_back(ValueOf(kSkillPoints, kSkillWindow, 184, 374, 60, kWhite));
  // Under every cell its dark slot, so that a skill not learned shows as an empty place.
  std::vector<LayoutControl> slots;
  for (const LayoutControl& cell : c)
    if (cell.type == kGridType && cell.fields[1] == static_cast<int32_t>(kSkillWindow))
      for (int32_t row = 0; row < cell.fields[7]; ++row)
        for (int32_t column = 0; column < cell.fields[8]; ++column)
          slots.push_back(PanelOf(id++, kSkillWindow, cell.fields[3] + 32 * column + 1, cell.fields[4] + 32 * row + 1, 30, 30,
                                  kSlotColour));
  c.insert(c.end(), slots.begin(), slots.end());
  for (int32_t tree = 0; tree < 3; ++tree)
    c.push_back(PanelOf(id++, kSkillWindow, 6 + kTreeStep * tree, kTreeTop, kTreeWidth, 166, kFrameColour));
}

// The status display's texts in the status frame and the character window, the skill
// window's icon grids and the experience bar's markers and segments.
void AddStatusDisplay(std::vector<LayoutControl>& c) {
  constexpr uint32_t kWhite = 0xFFFFFFFF, kGold = 0xFFFFE8A0;
  c.push_back(TextOf(69635, kStatusBox, 80, 6, 160, 16, kGold));
  c.push_back(TextOf(65613, kStatusBox, 250, 6, 60, 16, kWhite));
  AddCharacterWindowTexts(c);
  c.push_back(PanelOf(65636, kStatusBox, 240, 60, 8, 8, kFrameColour));
  // Gold: the inventory's and the storage's texts, the second value and the reel stake.
  c.push_back(TextOf(65564, kInventoryWindow, 110, 250, 100, 16, kGold));
  c.push_back(TextOf(94221, kInventoryWindow, 60, 250, 45, 16, kWhite));
  c.push_back(TextOf(1041, kShopWindow, 110, 310, 100, 16, kGold));
  AddWindowTitles(c);
  c.push_back(TextOf(6408, kReelParent, 10, 190, 100, 16, kGold));
  // The experience bar in the bottom bar: three quarter markers and ten segments.
  for (uint32_t i = 0; i < 3; ++i) c.push_back(PanelOf(65637 + i, kHudBar, 0, 56, 10, 10, static_cast<int32_t>(0xFFE0C040)));
  for (uint32_t i = 0; i < 10; ++i) c.push_back(BarOf(65655 + i, kHudBar, 0, 60 + static_cast<int32_t>(i % 2), 40, 4, 0xFFE0C040));
  AddSkillWindow(c);
  // The inventory's third and fourth page tabs and their labels.
  c.push_back(ButtonOf(67078, kInventoryWindow, 120, 4, 40, 16));
  c.push_back(ButtonOf(67079, kInventoryWindow, 165, 4, 40, 16));
  c.push_back(TextOf(77834, kInventoryWindow, 120, 18, 40, 12, kWhite));
  c.push_back(TextOf(77835, kInventoryWindow, 165, 18, 40, 12, kWhite));
  // The slot cells of the two NPC item windows.
  c.push_back(PanelOf(65857, 0, 300, 150, 340, 60, kWindowColour));
  for (uint32_t i = 0; i < 8; ++i) c.push_back(GridOf({65861 + i, 65857, 1, 1, 0}, 10 + 40 * static_cast<int32_t>(i), 10));
  for (uint32_t i = 0; i < 3; ++i) c.push_back(GridOf({6436 + i, 6432, 1, 1, 0}, 10 + 40 * static_cast<int32_t>(i), 10));
  // Check buttons of the K key and the R key.
  c.push_back(SwitchOf(306, 94, 90));
  c.push_back(SwitchButtonOf(298, 112, 90));
}

// The trade window (400 x 300): its title, then a half for each side under its owner's
// name, the player's own on the left and the partner's on the right, parted by a rule:
// the offer's cells (placed with the other grids), the offered gold with its caption and
// the accept switch with its caption. The player's own switch (617) is the one a click
// turns; the partner's (601) only shows the mark the partner's offer carries.
constexpr int32_t kTradeHalf = 200, kTradeCellsTop = 48, kTradeCellStep = 36;

void AddTradeWindow(std::vector<LayoutControl>& c) {
  constexpr uint32_t kWhite = 0xFFFFFFFF, kGold = 0xFFFFE8A0, kCaption = 0xFFC8B890;
  uint32_t id = kFirstCaption + 300;
  c.push_back(CaptionOf(id++, kTradeWindow, 0, 6, 2 * kTradeHalf, kGold, kCaptionTrade, 1));
  struct Side {
    int32_t left;
    uint32_t name, gold, accept;
    int32_t set, caption;
  };
  for (const Side& side : {Side{0, 618, 619, 617, texturefiles::kSwitchSet, kCaptionAccept},
                           Side{kTradeHalf, 602, 603, 601, texturefiles::kPartnerMarkSet, kCaptionAccepted}}) {
    c.push_back(TextOf(side.name, kTradeWindow, side.left + 10, 26, 180, 16, kWhite));
    c.push_back(CaptionOf(id++, kTradeWindow, side.left + 10, 238, 40, kCaption, kCaptionInventory + 1));
    c.push_back(TextOf(side.gold, kTradeWindow, side.left + 54, 236, 120, 16, kGold));
    c.push_back(PictureButtonOf(side.accept, kTradeWindow, side.left + 10, 264, 18, 18, side.set));
    c.push_back(CaptionOf(id++, kTradeWindow, side.left + 34, 266, 140, kCaption, side.caption, kLeftAligned));
  }
  c.push_back(PanelOf(id, kTradeWindow, kTradeHalf - 1, 26, 2, 262, kFrameColour));
}

// Offer cell k of its side, in rows of five under the side's name, with the empty cell's
// picture (the client draws no free cells of these grids). The partner's cells are the
// grids from 8192, the player's own those from 8448.
LayoutControl TradeOfferGrid(const GridSpec& g) {
  const bool partners = g.id < kFirstDisplayGrid;
  const auto k = static_cast<int32_t>(g.id - (partners ? kFirstOfferGrid : kFirstDisplayGrid));
  LayoutControl grid =
      GridOf(g, (partners ? kTradeHalf : 0) + 10 + kTradeCellStep * (k % 5), kTradeCellsTop + kTradeCellStep * (k / 5));
  grid.fields[2] = texturefiles::kItemGridCellSet;
  return grid;
}

// The destination window: its title, the captions over the list's three columns (a row
// reads "x y", the place, the cost), the list, and the buttons under it. "Ir" is a control
// the game's event table leaves to the destination confirmation, which takes the selected
// row; "Fechar" (12549) closes the window.
void AddDestinationWindow(std::vector<LayoutControl>& c) {
  constexpr uint32_t kWindow = 12544, kGo = 12547, kClose = 12549;
  c.push_back(PanelOf(kWindow, 0, 340, 160, 360, 240, kWindowColour));
  c.push_back(TextOf(12551, kWindow, 10, 6, 340, 16, 0xFFFFFFFF));
  constexpr int32_t kColumns[3][2] = {{14, 90}, {110, 150}, {270, 80}};
  const uint32_t captions[3] = {12552, 12553, 12560};
  for (int i = 0; i < 3; ++i) {
    LayoutControl caption = TextOf(captions[i], kWindow, kColumns[i][0], 24, kColumns[i][1], 14, 0xFFC8B890);
    caption.fields[11] = kLeftAligned;
    c.push_back(caption);
  }
  c.push_back(ListOf(12545, kWindow, 10, 40, 340, 160, 0));
  for (const auto& [id, x, text] : {std::tuple{kGo, 196, kCaptionDestinationGo}, std::tuple{kClose, 276, kCaptionClose}}) {
    LayoutControl button = ButtonOf(id, kWindow, x, 208, 74, 22);
    button.fields[9] = text;
    c.push_back(button);
  }
}

// The HUD menu column's buttons (set-up stacks them and adds Drop and Store), the system
// menu with its entries and title, and the inventory's platinum exchange button and mark.
void AddHudMenus(std::vector<LayoutControl>& c) {
  for (uint32_t id : {65790u, 65791u, 65793u, 65794u, 65795u, 65796u, 73729u}) c.push_back(ButtonOf(id, kHudButtonPanel, 0, 0, 26, 26));
  // The exchange has a second button on the bottom bar, right of the automatic attack's
  // switch, in the exchange's picture (the menu column's icons are not in the folder).
  c.push_back(PictureButtonOf(65794, kHudBar, 22, 44, 16, 16, texturefiles::kExchangeButtonSet));
  constexpr uint32_t kSystemMenu = 65879;
  c.push_back(PanelOf(kSystemMenu, 0, 370, 180, 230, 190, kWindowColour));
  // The menu's entries (channel, leave the shops, quit, back) and its title, captioned.
  for (uint32_t id = 65880; id <= 65883; ++id) {
    LayoutControl entry = ButtonOf(id, kSystemMenu, 0, 0, 100, 20);
    entry.fields[9] = kCaptionMenu + 1 + static_cast<int32_t>(id - 65880);
    c.push_back(entry);
  }
  LayoutControl title = TextOf(65884, kSystemMenu, 0, 0, 100, 16, 0xFFFFE8A0);
  title.fields[12] = kCaptionMenu;
  c.push_back(title);
  // The exchange button, which set-up places at the money row's right end.
  c.push_back(PictureButtonOf(65562, kInventoryWindow, 0, 0, 16, 16, texturefiles::kExchangeButtonSet));
  // The gold button: set-up lays it over the coin it draws from the inventory's picture, so
  // it is see-through itself.
  c.push_back(SeeThroughButtonOf(65563, kInventoryWindow, 0, 0, 16, 16));
}

// The help window, which set-up centres: its title, four page tabs, each on its plate over
// the page it shows (the key lists of "UI\interface.txt", "UI\command.txt" and
// "UI\etc.txt", and the message log the server's notices and the kill log fill), and the
// close button. Every page fills the window under the tabs: the log, a page of the window,
// shows and hides with it, and its newest rows stand inside it at every window size.
// Listed before the HUD, the window draws over it (on a small screen it reaches the list of
// experience rows at the right edge).
void AddHelpWindow(std::vector<LayoutControl>& c) {
  constexpr int32_t kWidth = 420, kHeight = 358, kTabTop = 26, kTabWidth = 94, kTabHeight = 18, kTabStep = 100;
  constexpr int32_t kPageTop = 50, kPageHeight = 17 * 16, kMargin = 10;
  constexpr uint32_t kFirstTab = 867, kClose = 866;
  c.push_back(PanelOf(kHelpWindow, 0, 300, 150, kWidth, kHeight, kWindowColour));
  c.push_back(CaptionOf(kFirstCaption + 970, kHelpWindow, 0, 6, kWidth, 0xFFFFE8A0, kCaptionHelp, 1));
  for (uint32_t i = 0; i < 4; ++i) {
    const uint32_t tab = kFirstTab + 2 * i;
    const int32_t x = kMargin + kTabStep * static_cast<int32_t>(i);
    c.push_back(ButtonOf(tab, kHelpWindow, x, kTabTop, kTabWidth, kTabHeight, kCaptionHelpPages + static_cast<int32_t>(i)));
    c.push_back(PanelOf(kFirstCaption + 971 + i, kHelpWindow, x, kTabTop, kTabWidth, kTabHeight, kTabColour));
    c.push_back(ListOf(tab + 1, kHelpWindow, kMargin, kPageTop, kWidth - 2 * kMargin, kPageHeight, 0));
  }
  c.push_back(ButtonOf(kClose, kHelpWindow, kWidth - kMargin - 74, kHeight - 28, 74, 22, kCaptionClose));
}

// The message log's tip, a letter that blinks when a notice comes; a click on it opens the
// log. Set-up places it above the bottom bar's right end, where nothing else of the HUD
// lies; listed first, it draws over every other control, so a window opened there leaves it
// seen. Under the pointer it names what it opens.
LayoutControl MessageLogTip() {
  LayoutControl tip = PictureButtonOf(kMessageLogNotice, 0, 858, 425, 24, 24, texturefiles::kMessageTipSet);
  tip.fields[9] = kCaptionMessages;
  return tip;
}

// The message log's tip and the help window over the HUD and the windows, parents first.
std::vector<LayoutControl> VisibleControls() {
  std::vector<LayoutControl> c = {MessageLogTip()};
  AddHelpWindow(c);
  const std::vector<LayoutControl> hud = {
      // The status frame at the top left, in a clear box of its own as the skin expects: the
      // HP and MP bars with their text pairs, then the frame's picture, which a parent lists
      // first and so draws under them.
      PanelOf(kStatusBox, 0, 4, 4, 330, 80, kInvisible),
      // The portrait's box: clear, so that the label set-up writes into it stands over the
      // portrait listed next, which stands over the frame.
      PanelOf(kHpTextParent, kStatusBox, 4, 4, 72, 72, kInvisible),
      PanelOf(kPortrait, kStatusBox, 4, 4, 72, 72, kInvisible),
      BarOf(kStatusBar1, kStatusBox, 78, 29, 245, 20, 0xFFC02020),
      BarOf(kStatusBar2, kStatusBox, 78, 52, 245, 20, 0xFF2050D0),
      TextOf(65614, kStatusBox, 0, 0, 40, 16, 0xFFFFFFFF), TextOf(65615, kStatusBox, 0, 0, 60, 16, 0xFFFFFFFF),
      TextOf(65616, kStatusBox, 0, 0, 40, 16, 0xFFFFFFFF), TextOf(65617, kStatusBox, 0, 0, 60, 16, 0xFFFFFFFF),
      TextOf(65611, kStatusBox, 80, 6, 160, 16, 0xFFFFE8A0),
      PanelOf(kStatusFrame, kStatusBox, 0, 0, 330, 80, kFrameColour),
      // The character window: the tallest of the windows, it reaches down past the chat's
      // row, so it is listed before the chat, the bottom bar and the panels at the screen's
      // edges to draw over them whole.
      PanelOf(kCharacterWindow, 0, 20, 40, 680, 520, kWindowColour),
      // The bottom bar: the two skill bars' switches (a "1" and a "2", the shown bar's lit)
      // and the automatic attack's switch (crossed swords, lit while it attacks).
      PanelOf(kHudBar, 0, 222, 698, 580, 70, kFrameColour),
      PictureButtonOf(65646, kHudBar, 4, 4, 16, 16, texturefiles::kSkillBarSwitchSets[0]),
      PictureButtonOf(65647, kHudBar, 4, 22, 16, 16, texturefiles::kSkillBarSwitchSets[1]),
      PictureButtonOf(kAutoAttackButton, kHudBar, 4, 44, 16, 16, texturefiles::kAutoAttackSwitchSet),
      PanelOf(kAutoAttackPanel, 0, 420, 660, 180, 30, kFrameColour),
      // The chat: its panel with the input line and the list above it.
      PanelOf(kChatPanel, 0, 4, kChatRowY, kChatWidth, 20, kFrameColour),
      ChatList(),
      // The chat list's backdrop, which set-up sizes with the list; listed after it, it
      // draws under it.
      PanelOf(kChatFrame, 0, 4, 600, kChatWidth, 140, kChatBackdrop),
      ChatListFoot(),
      ListOf(65944, 0, 720, 120, 300, 96, static_cast<int32_t>(0x00000000)),
      SwitchOf(kPkCheckBox, 215, 90),
      // The HUD's switches the keys tick: automatic running, the N option, the character,
      // inventory and help windows.
      SwitchOf(316, 4, 90), SwitchOf(307, 22, 90),
      // The text-input box, listed before the windows whose gold it asks for (the storage's
      // and the trade's) so that it draws over them.
      PanelOf(kTextInputBox, 0, 340, 300, 300, 100, kWindowColour),
      // The windows set-up hides, holding their grids.
      PanelOf(kInventoryWindow, 0, 700, 35, 227, 420, kWindowColour),
      PanelOf(kStorageWindow, 0, 380, 150, 220, 320, kWindowColour),
      PanelOf(kShopWindow, 0, 380, 150, 220, 328, kWindowColour),
      PanelOf(kSkillShopWindow, 0, 380, 150, 220, 320, kWindowColour),
      PanelOf(kTradeWindow, 0, 300, 150, 400, 300, kWindowColour),
      PanelOf(6185, 0, 300, 150, 200, 120, kWindowColour),
      PanelOf(90624, 0, 300, 150, 60, 60, kWindowColour),
      PanelOf(kSkillWindow, 0, 380, 150, 270, 396, kWindowColour),
      PanelOf(kItemButtonPanel, 0, 380, 200, 256, 256, kWindowColour),
      PanelOf(kDestinationPanel, 0, 380, 200, 256, 256, kWindowColour),
      PanelOf(kReelParent, 0, 380, 200, 400, 220, kWindowColour),
      PanelOf(kHudButtonPanel, 0, 820, 700, 60, 30, kFrameColour),
      MinimapPanel(),
      // The mixing descriptions' window and the skill master's description list.
      PanelOf(6432, 0, 300, 150, 420, 300, kWindowColour),
      ListOf(kMixDescriptionList, 6432, 10, 10, 400, 280, static_cast<int32_t>(0x00000000)),
      ListOf(kSkillMasterList, kSkillShopWindow, 10, 290, 200, 16, static_cast<int32_t>(0x00000000)),
  };
  c.insert(c.end(), hud.begin(), hud.end());
  AddItemMixWindow(c);
  AddStatusDisplay(c);
  AddTradeWindow(c);
  AddHudMenus(c);
  AddChatChannels(c);
  // Grids: the bottom bar's cells in a row, the others in their windows.
  int skillBar = 0, equipment = 0, other = 0;
  for (const GridSpec& g : Grids()) {
    if (g.parent == kHudBar && g.columns == 10) {
      c.push_back(GridOf(g, FixedXOf(g.id), 4 + 34 * skillBar++));
    } else if (g.parent == kHudBar) {
      c.push_back(GridOf(g, FixedXOf(g.id), 19));
    } else if (g.parent == kCharacterWindow) {
      // An equipment slot draws the empty cell's picture under its item: the client draws
      // no free cells of these grids, and a slot with nothing in it was a hole in the window.
      // The extra slot (16) starts hidden: it takes the last place, so that no hole shows
      // before slot 17.
      const int place = g.id == kEquipmentSlotGrid[16] ? 16 : g.id == kEquipmentSlotGrid[17] ? 15 : equipment;
      c.push_back(GridOf(g, 10 + 40 * (place % 6), 40 + 40 * (place / 6)));
      c.back().fields[2] = texturefiles::kItemGridCellSet;
      ++equipment;
    } else if (g.parent == kTradeWindow) {
      c.push_back(TradeOfferGrid(g));
    } else {
      c.push_back(GridOf(g, 10 + (other++ % 2) * 4, 30));
    }
  }
  return c;
}

// The minimap's caption and frame parts, which the client moves with the map's states. The
// big map's box (the turned map stands in it, its corners out) carries the caption at its top
// left, "Mapa" on a dark plate readable over the field the map leaves bare there. The client
// shows its zoom-out part 5715 at the box's top right in that state, but no click on it does
// anything and M alone closes the map: it is a see-through button, for an empty plate there
// read as a missing picture. The small map's parts, 5714 above its box's top right corner
// and 6136 at its bottom left one, are buttons no click does anything with either, and both
// lie beside the turned map, on the field: see-through as well, where plain buttons showed
// as dark squares at the map's corners.
void AddMinimapCaptionAndFrame(std::vector<LayoutControl>& c) {
  LayoutControl caption = CaptionOf(771, kMinimapPanel, 0, 0, 120, 0xFFFFE8A0, kCaptionMinimap, 1);
  caption.fields[6] = 16;
  caption.fields[8] = 1, caption.fields[9] = kFrameColour;  // the text's own plate
  c.push_back(caption);
  for (uint32_t part : {5714u, 6136u}) c.push_back(SeeThroughButtonOf(part, kMinimapPanel, 0, 0, 16, 16));
  c.push_back(SeeThroughButtonOf(5715, kMinimapPanel, 0, 0, 40, 16));
}

}  // namespace

// The windows of the text lists, hidden by set-up: the blinking button of the named offer,
// the interface pages, the quest window with its tabs, lists and panes, the destination
// window with its list, title and captions, and the minimap's parts.
void AddListWindows(std::vector<LayoutControl>& c) {
  c.push_back(ButtonOf(878, 0, 860, 600, 24, 24));
  // The bulletin board, with the panel set-up puts its column titles and buttons in: they
  // hide with the board.
  c.push_back(PanelOf(kBoardWindow, 0, 250, 120, 508, 345, kWindowColour));
  c.push_back(PanelOf(823, kBoardWindow, 0, 0, 508, 345, kInvisible));
  c.push_back(PanelOf(kQuestWindow, 0, 300, 150, 800, 340, kWindowColour));
  c.push_back(CaptionOf(kFirstCaption + 960, kQuestWindow, 0, 6, 800, 0xFFFFE8A0, kCaptionQuests, 1));
  for (uint32_t tab : {1054259u, 1054262u, 1054265u, 1054268u, 1054278u}) c.push_back(ButtonOf(tab, kQuestWindow, 0, 0, 60, 16));
  // Each tab's plate, where set-up puts the tab (30 units down): the tabs' names fill their
  // width, and only the gaps between the plates keep them apart. Listed after the tabs, the
  // plates lie under them.
  constexpr int32_t kQuestTabPlates[5][2] = {{32, 82}, {118, 82}, {204, 72}, {280, 110}, {396, 70}};
  for (uint32_t i = 0; i < 5; ++i)
    c.push_back(PanelOf(kFirstCaption + 950 + i, kQuestWindow, kQuestTabPlates[i][0], 30, kQuestTabPlates[i][1], 16,
                        kTabColour));
  // Beside each tab's list of quests (which set-up sizes to 460 x 280), the text of the
  // quest clicked in it.
  for (uint32_t list : {1054260u, 1054263u, 1054266u, 1054269u}) c.push_back(ListOf(list, kQuestWindow, 10, 50, 460, 280, 0));
  for (uint32_t text : {1054261u, 1054264u, 1054267u, 1054271u}) c.push_back(ListOf(text, kQuestWindow, 476, 50, 314, 280, kFrameColour));
  AddDestinationWindow(c);
  AddMinimapCaptionAndFrame(c);
  c.push_back(PanelOf(12841, 0, 0, 0, 4, 4, kInvisible));
  c.push_back(ButtonOf(296, 0, 990, 150, 24, 24));
  // The interface pages greet the player at entry: low, right of the middle, clear of the
  // party list and of the chat on the left, and on a 768-high screen under the inventory's
  // money row. Centred with the bottom bar, they end left of the places set-up gives the
  // message log's tip and the named offer's button beside the bar's right end, whatever the
  // window's width, and they end where the chat's row begins (its channel button reaches
  // under them). While the chat line is open, the typing mode's badge, which the client
  // places by the chat row's widths at the chat row's height, stands under their last
  // line. Listed last, they lie under the windows listed before them (on a small screen the
  // quest window reaches over them).
  for (uint32_t i = 0; i < 3; ++i) {
    c.push_back(PanelOf(6064 + i, 0, 468, 373, 340, kChatRowY - 373, kWindowColour));
    c.push_back(ListOf(6074 + i, 6064 + i, 20, 4, 300, 130, 0));
  }
}

// The party panel (hidden by set-up until a party record comes; "P" and the party check
// box show it) with its title, list and leave button, and the party check box. The header
// bears the title on the left; without a party the panel, 50 units high, says at the
// header's right that it is empty and holds the automatic answer's caption and switch (a
// check box, light grey while off, dark while on, left of the caption and clear of the
// list's scroll bar), drawn over the empty list; the first member's row hides them.
// Set-up sizes the panel to its header or to its members' rows, never to the list: the
// list carries a box of its own, so that its scroll bar and rows never stand on the bare
// field; it starts where one member's header (20 units) ends, so no strip of field shows
// between them. Its rows stand as far apart as the party records make them high (20
// units), so that none covers the next. The leave button, which set-up puts under the last
// row, is its caption alone, clear of the scroll bar. A plate listed last lies under them.
// The panel hangs from the top of the left column, under the HUD switches (so its place
// keeps to the top edge whatever the window's shape): with its list it ends above the chat
// list of the chat's first two sizes, which grows up from the bottom edge.
// The client hangs the friends list under the panel's left end, 8 units below the panel's
// height of the moment, and a friend request shows the panel too. So the panel's own box
// is a bare label, which draws nothing and takes no click, as wide as two columns: the
// friends list hangs in the left one, the panel's parts stand in the right one, and
// neither list lies over the other, whatever the party's size when the window last
// changed. The left column holds the friends list's 115 units, its accept button's 126 and
// its rows' health gauges, 110 pixels long from 7 units in at any scale (the right column
// starts past them down to the scale of an 800 x 600 window). Its height here is the one
// set-up gives it without a party, so the friends list starts at the same place before
// and after.
void AddPartyPanel(std::vector<LayoutControl>& c) {
  constexpr uint32_t kPartyPanel = 475136;
  constexpr int32_t kHeader = 20, kRow = 20, kListHeight = 7 * kRow, kNoPartyHeight = 50;
  // The right column's left edge in the panel, and its width.
  constexpr int32_t kColumn = 148, kWidth = 124;
  c.push_back(TextOf(kPartyPanel, 0, 4, 112, kColumn + kWidth, kNoPartyHeight, 0));
  c.push_back(CaptionOf(kFirstCaption + 900, kPartyPanel, kColumn + 6, 3, 60, 0xFFFFE8A0, kPartyTitleText, kLeftAligned));
  LayoutControl leave = SeeThroughButtonOf(475139, kPartyPanel, kColumn + 64, 4, 40, 16);
  leave.fields[9] = kLeavePartyText;
  c.push_back(leave);
  c.push_back(TextOf(kPartyEmptyHint, kPartyPanel, kColumn + 58, 4, 60, 16, 0xFFC8B890));
  c.back().fields[11] = kRightAligned;
  c.back().fields[12] = kNoPartyText;
  c.push_back(CheckOf(kPartyPanelParts[1], kColumn + 6, 29, kPartyPanel, 0xFFB8C0C8));
  c.push_back(TextOf(kPartyPanelParts[0], kPartyPanel, kColumn + 24, 28, 84, 16, 0xFFFFFFFF));
  c.back().fields[11] = kLeftAligned;
  c.back().fields[12] = kAutoAnswerText;
  c.push_back(ListOf(475138, kPartyPanel, kColumn + 5, kHeader, 114, kListHeight, kWindowColour));
  c.back().fields[4] = kListHeight / kRow;
  // The panel's plate, under its header and the parts shown without a party.
  c.push_back(PanelOf(kFirstCaption + 910, kPartyPanel, kColumn, 0, kWidth, kNoPartyHeight, kWindowColour));
  // The switch that shows and hides the panel stands in the row of the other HUD switches.
  c.push_back(SwitchOf(5742, 148, 90));
}

// The notice panel at the top of the view (hidden by set-up until the server's notice
// texts come): its title and four lines.
void AddNoticePanel(std::vector<LayoutControl>& c) {
  constexpr uint32_t kNoticePanel = 880;
  c.push_back(PanelOf(kNoticePanel, 0, 312, 96, 400, 104, kWindowColour));
  c.push_back(TextOf(6108, kNoticePanel, 10, 6, 380, 16, 0xFFFFE8A0));
  for (uint32_t i = 0; i < 4; ++i)
    c.push_back(TextOf(881 + i, kNoticePanel, 10, 28 + 18 * static_cast<int32_t>(i), 380, 16, 0xFFFFFFFF));
}

// The text-input box's label, edit line and two buttons, the channel window with its list,
// the guild chat switch and the automatic-hunting panel.
void AddFieldDialogs(std::vector<LayoutControl>& c) {
  c.push_back(TextOf(65888, kTextInputBox, 12, 10, 276, 16, 0xFFFFE8A0));
  c.push_back({13, {65889, static_cast<int32_t>(kTextInputBox), -2, 12, 36, 276, 17, static_cast<int32_t>(0xFFFFFFFF), 1,
                    static_cast<int32_t>(0xFF101010), 1, 0, 20, 0}, ""});
  c.push_back(SeeThroughButtonOf(65886, kTextInputBox, 60, 68, 80, 22, kCaptionTextInputOk));
  c.push_back(SeeThroughButtonOf(65887, kTextInputBox, 160, 68, 80, 22, kCaptionTextInputCancel));
  c.push_back(PanelOf(12288, 0, 380, 200, 280, 240, kWindowColour));
  c.push_back(ListOf(12289, 12288, 10, 10, 260, 220, 0));
  // The guild chat switch and the automatic-hunting panel with its buttons and percentages.
  c.push_back(SwitchOf(299, 130, 90));
  c.push_back(PanelOf(66817, 0, 820, 560, 180, 110, kWindowColour));
  c.push_back(ButtonOf(66818, 66817, 10, 10, 50, 24));
  c.push_back(ButtonOf(65803, 66817, 65, 10, 50, 24));
  c.push_back(ButtonOf(66821, 66817, 120, 10, 50, 24));
  c.push_back(ButtonOf(66820, 66817, 10, 44, 24, 24));
  c.push_back(ButtonOf(66819, 66817, 10, 76, 24, 24));
  c.push_back(TextOf(66824, 66817, 40, 48, 60, 16, 0xFFFFFFFF));
  c.push_back(TextOf(66823, 66817, 40, 80, 60, 16, 0xFFFFFFFF));
}

// The market window (its stall list, the stall's items and texts, two tabs, the refresh and
// close buttons), the donate shop window (close, three pages, four categories, twelve slots
// of a cell, a price, a quantity and a buy button, and the purchase panel) and the quest
// window's daily page (actions and details lists).
void AddShopWindows(std::vector<LayoutControl>& c) {
  constexpr uint32_t kMarket = 478471, kDonate = 3000011, kPurchase = 3000080;
  c.push_back(PanelOf(kMarket, 0, 250, 120, 420, 330, kWindowColour));
  c.push_back(ButtonOf(478484, kMarket, 10, 8, 60, 20));
  c.push_back(ButtonOf(478485, kMarket, 75, 8, 60, 20));
  c.push_back(ButtonOf(478480, kMarket, 300, 8, 50, 20));
  c.push_back(ButtonOf(478486, kMarket, 390, 8, 20, 20));
  c.push_back(ListOf(478472, kMarket, 10, 40, 110, 280, 0));
  c.push_back(TextOf(478487, kMarket, 130, 36, 160, 16, 0xFFFFE8A0));
  c.push_back(TextOf(478477, kMarket, 130, 54, 160, 16, 0xFFFFFFFF));
  c.push_back(TextOf(478489, kMarket, 300, 36, 100, 16, 0xFFFFFFFF));
  c.push_back(TextOf(478490, kMarket, 300, 54, 100, 16, 0xFFFFFFFF));
  c.push_back(GridOf({478473, kMarket, 5, 7, 0}, 130, 76));
  c.push_back(PanelOf(kDonate, 0, 270, 90, 420, 420, kWindowColour));
  c.push_back(ButtonOf(3000060, kDonate, 390, 8, 20, 20));
  for (uint32_t i = 0; i < 4; ++i) c.push_back(ButtonOf(3000064 + i, kDonate, 10 + 70 * static_cast<int32_t>(i), 8, 64, 20));
  for (uint32_t i = 0; i < 3; ++i) c.push_back(ButtonOf(3000061 + i, kDonate, 150 + 40 * static_cast<int32_t>(i), 390, 34, 20));
  for (uint32_t k = 1; k <= 12; ++k) {
    const int32_t x = 10 + 100 * static_cast<int32_t>((k - 1) % 4), y = 40 + 115 * static_cast<int32_t>((k - 1) / 4);
    c.push_back(CellOf(3000008 + 4 * k, kDonate, x + 26, y));
    c.push_back(TextOf(3000009 + 4 * k, kDonate, x, y + 38, 90, 16, 0xFFFFE8A0));
    c.push_back(TextOf(3000010 + 4 * k, kDonate, x, y + 56, 90, 16, 0xFFFFFFFF));
    c.push_back(ButtonOf(3000011 + 4 * k, kDonate, x + 10, y + 76, 64, 20));
  }
  c.push_back(PanelOf(kPurchase, 0, 380, 300, 240, 90, kWindowColour));
  c.push_back(TextOf(3000083, kPurchase, 10, 12, 220, 16, 0xFFFFFFFF));
  c.push_back(ButtonOf(3000081, kPurchase, 30, 50, 80, 22));
  c.push_back(ButtonOf(3000082, kPurchase, 130, 50, 80, 22));
  c.push_back(ListOf(1054276, kQuestWindow, 10, 50, 150, 280, 0));
  c.push_back(ListOf(1054277, kQuestWindow, 170, 50, 300, 280, 0));
}

std::vector<LayoutControl> FieldSceneLayout() {
  std::vector<LayoutControl> c = VisibleControls();
  AddListWindows(c);
  AddPartyPanel(c);
  AddNoticePanel(c);
  AddFieldDialogs(c);
  AddShopWindows(c);
  // The bottom bar's frame, which its skin draws in when the folder has one: white over a
  // clear picture until then. The skin's picture takes 489/614 of the frame from 62/614 in,
  // so the frame reaches past the bar's left edge for the picture to span the whole bar.
  // Listed last, it is the bar's first child and draws under the bar's cells and markers.
  LayoutControl frame = PanelOf(kBarFrame, kHudBar, -73, 0, 728, 70, static_cast<int32_t>(0xFFFFFFFF));
  frame.fields[2] = texturefiles::kSwitchSet;  // its first entry is the clear cell
  c.push_back(frame);
  // The automatic attack's ten level pips, in its level panel (set-up sets their x).
  for (uint32_t i = 0; i < 10; ++i) c.push_back(PanelOf(kFirstPip + i, kAutoAttackPanel, 0, 12, 12, 6, kInvisible));
  std::set<int32_t> written;
  for (const LayoutControl& control : c) written.insert(control.fields[0]);
  for (const IdRun& run : kLookedUp)
    for (uint32_t id = run.first; id <= run.last; id += run.step)
      if (written.insert(static_cast<int32_t>(id)).second) c.push_back(PanelOf(id, 0, 0, 0, 4, 4, kInvisible));
  for (uint32_t id : {kHelpWindow, kQuestWindow})
    if (written.insert(static_cast<int32_t>(id)).second) c.push_back(PanelOf(id, 0, 0, 0, 4, 4, kInvisible));
  return c;
}

}  // namespace scenefiles
