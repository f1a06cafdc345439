// The bottom bar's skin from "NUI\skillbar.rnt" (or the built-in bar picture), and the HUD
// menu: a toggle button in the top right corner and the column of menu buttons under it,
// sized to fit the screen's height.
#include <algorithm>
#include <array>

#include "game/field/KNFieldScene.h"
#include "game/field/scene/FieldSceneControls.h"
#include "game/field/scene/FieldScenePlacing.h"
#include "game/render/texture/TextureManager.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/UIControlType.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SProgressBar.h"
#include "game/ui/controls/SText.h"
#include "game/ui/layout/UIScale.h"
#include "game/ui/layout/UITextureSets.h"
#include "platform/Files.h"

using namespace fieldplacing;

namespace {

// Dresses the bottom bar and builds the toggle with the column of menu buttons under it.
// BuildSkillBarSkin takes its texture sets from Sets(), which caches them per texture manager,
// narrows the bar's frame to fit the picture, creates the toggle, and calls LayoutHudMenu when the
// button panel exists. LayoutHudMenu derives one side length from the screen's height and gives it
// to the toggle and to the buttons it finds. It can be run again, since it computes places afresh,
// while BuildSkillBarSkin scales the frame from its current size and makes a new toggle, so it
// suits one run per loaded layout.
constexpr const char* kSkillBarFile = "NUI\\skillbar.rnt";
constexpr int kHudTexture = 305, kMenuIconTexture = 238;
// The kFirst ids each start a run of consecutive ids: ten segments from 65655, three markers from
// 65637 and ten pips from 65775.
constexpr uint32_t kBarFrame = 65641, kFirstSegment = 65655, kFirstMarker = 65637, kFirstPip = 65775;
constexpr uint32_t kToggleId = 67022;
// The seven menu buttons with a built-in framed icon, and that icon's x in texture 238.
constexpr uint32_t kFramedIconButtons[7] = {65790, 65791, 65793, 65794, 65795, 65796, 73729};
// Paired by index with kFramedIconButtons, so 65793 takes x 778; a change to one array needs the
// same change in the other.
constexpr int kFramedIconX[7] = {663, 721, 778, 828, 877, 925, 970};
// The menu column's buttons in their order, with their icon atlas cells.
constexpr uint32_t kMenuButtons[9] = {65790, 65791, 65793, 65794, 656434, 656433, 65795, 65796, 73729};
// Paired by index with kMenuButtons, so 656434 takes cell 13. LayoutHudMenu's local arrays hold
// nine entries as well and must grow with these.
constexpr int kMenuCells[9] = {1, 0, 9, 12, 13, 14, 15, 16, 11};
constexpr uint32_t kFriendsButton = 73729;
// The toggle's picture in the atlas: a cell no menu button uses.
constexpr int kToggleCell = 10;
constexpr float kButtonSide = 31.3625f, kEdge = 12.0625f, kGap = 2.4125f, kTipWidth = 241.25f, kToggleInset = 4.825f;
constexpr float kSmallestButton = 16;

// The sets made once for the texture manager that holds them (told apart by its serial).
struct SkinSets {
  uint64_t owner = 0;
  int fallbackBar = -1, toggle = -1;
  std::array<int, 7> menuIcons{};
  bool skinLooked = false;
  int bar = -1, segment = -1, marker = -1, pip = -1;  // -1 without the skin file
};

// A new serial throws the whole cache away, because set numbers belong to the manager that made
// them. Without a manager the test stays true and the cache is refilled on the next call too.
SkinSets& Sets() {
  static SkinSets sets;
  if (g_TextureManager == nullptr || sets.owner != g_TextureManager->serial) {
    sets = SkinSets{};
    sets.owner = g_TextureManager != nullptr ? g_TextureManager->serial : 0;
    sets.fallbackBar = FindOrCreateUITextureSet(kHudTexture, 64, 25, 489, 69);
    sets.toggle = FindOrCreateFramedUITextureSet(kHudTexture, 12, 37, 47, 47);
    for (size_t i = 0; i < sets.menuIcons.size(); ++i)
      sets.menuIcons[i] = FindOrCreateFramedUITextureSet(kMenuIconTexture, kFramedIconX[i], 12, 54, 48);
  }
  if (!sets.skinLooked && g_TextureManager != nullptr) {
    // Set before the file is looked for, so a missing skin file is checked once per manager and
    // the skin sets then stay at -1.
    sets.skinLooked = true;
    if (platform::FileExists(kSkillBarFile)) {
      const int t = g_TextureManager->FindOrAddUITexture(kSkillBarFile, 'A');
      sets.bar = FindOrCreateUITextureSet(t, 1, 1, 489, 69);
      sets.segment = FindOrCreateUITextureSet(t, 1, 72, 45, 4);
      // The marker set holds two 12 by 12 entries from the skin file, so one set carries both
      // pictures of a marker.
      const UITextureSetEntry markers[2] = {{t, 48, 72, 12, 12, 0, 0}, {t, 62, 72, 12, 12, 0, 0}};
      sets.marker = g_TextureManager->AddUITextureSet(markers, 2);
      sets.pip = FindOrCreateUITextureSet(t, 76, 72, 23, 5);
    }
  }
  return sets;
}

// Gives -1 for ids outside the framed list, such as 656434 and 656433, which are menu buttons
// without a framed icon.
int FramedIconOf(uint32_t id) {
  for (size_t i = 0; i < std::size(kFramedIconButtons); ++i)
    if (kFramedIconButtons[i] == id) return Sets().menuIcons[i];
  return -1;
}

// The tip of a menu button opens to the button's left, centred on it.
void PlaceTip(SButton* button, float side) {
  SText* tip = button->captionTip;
  if (tip == nullptr) return;
  tip->alignment = 5;
  tip->SetSize(kTipWidth * g_UIScaleX, tip->height);
  // The position counts from the button's corner: the tip's width plus two gaps to the left leaves
  // 4.825 scaled units between them. A tip taller than the button gets a negative y and so stays
  // centred.
  tip->SetPos(-kTipWidth * g_UIScaleX - 2 * kGap * g_UIScaleX, (side - tip->height) / 2);
}

}  // namespace

void KNFieldScene::BuildSkillBarSkin() {
  const SkinSets& sets = Sets();
  const bool skinned = sets.bar >= 0;
  if (skinned) {
    for (uint32_t i = 0; i < 10; ++i) UseTextureSet(As<SProgressBar>(kFirstSegment + i), sets.segment, 45, 0);
    for (uint32_t i = 0; i < 3; ++i)
      if (auto* marker = As<SPanel>(kFirstMarker + i)) marker->SetTextureIndex(sets.marker);
    for (uint32_t i = 0; i < 10; ++i)
      if (auto* pip = As<SPanel>(kFirstPip + i)) pip->SetTextureIndex(sets.pip);
  }
  if (auto* frame = As<SPanel>(kBarFrame); frame != nullptr && (skinned || sets.fallbackBar >= 0)) {
    // q and r are the size of one design unit in a frame of 614 by 69. At a width of 614 the frame
    // moves right by 62 and shrinks to 489, the width of the bar picture.
    const float q = frame->width / 614.0f, r = frame->height / 69.0f;
    frame->SetPos(frame->x + 62 * q, frame->y);
    frame->SetSize(489 * q, frame->height);
    frame->SetTextureIndex(skinned ? sets.bar : sets.fallbackBar);
    const float markerY[3] = {28.06f, 40.94f, 53.82f};
    for (uint32_t i = 0; skinned && i < 3; ++i)
      if (SControl* marker = Control(kFirstMarker + i)) {
        // Reads frame->x after the move above, so 459.5 counts from the narrowed bar's left edge.
        marker->SetPos(frame->x + 459.5f * q, frame->y + markerY[i] * r);
        marker->SetSize(12 * q, 11.04f * r);
      }
  }
  Hide(Control(66570));
  Hide(ControlContainer->FindControl(65787));
  const float side = kButtonSide * g_UIScaleX, inset = kToggleInset * g_UIScaleX;
  // A first place only: LayoutHudMenu moves and resizes the toggle when the button panel exists,
  // otherwise it stays here with the framed picture.
  hudToggleButton = new SButton(sets.toggle, ScreenWidth() - g_UIOffsetX - side - inset, inset, side, side, 0xFFFFFFFF, 1, "");
  hudToggleButton->SetControlID(kToggleId);
  hudToggleButton->SetEventListener(ControlContainer);
  hudToggleButton->fixedPlacement = 1;
  ControlContainer->AddControl(hudToggleButton);
  if (Control(fieldcontrols::kHudButtonPanel) != nullptr) {
    Hide(ControlContainer->FindControl(65800));
    LayoutHudMenu();
  }
}

void KNFieldScene::LayoutHudMenu() {
  SControl* column = Control(fieldcontrols::kHudButtonPanel);
  if (hudToggleButton == nullptr || column == nullptr) return;
  SButton* found[9] = {};
  int cells[9] = {};
  int n = 0;
  // The outer loop runs over kMenuButtons, so the column follows that order and not the order of
  // the children. A button that is absent is skipped and leaves no hole.
  for (size_t i = 0; i < std::size(kMenuButtons); ++i)
    for (TreeNode* child = column->FirstChild; child != nullptr; child = child->NextSibling)
      if (auto* button = dynamic_cast<SButton*>(child);
          button != nullptr && button->controlType == kControlButton && button->controlID == kMenuButtons[i]) {
        found[n] = button, cells[n++] = kMenuCells[i];
        break;
      }
  const float e = kEdge * g_UIScaleX, d = kGap * g_UIScaleX;
  // Shares the height between the margins among the toggle and n buttons, less one gap apiece.
  // With no offsets, scale 1, a height of 300 and n = 9: (300 - 24.125) / 10 - 2.4125 = 25.175.
  const float available = (ScreenHeight() - g_UIOffsetY - (g_UIOffsetY + e) - e) / static_cast<float>(n + 1) - d;
  // The design size caps the side and 16 is its floor. The floor wins over the fit, so on a very
  // low screen the column may reach into the bottom margin.
  const float l = std::max(std::min(kButtonSide * g_UIScaleX, available), kSmallestButton);
  hudToggleButton->SetPos(ScreenWidth() - g_UIOffsetX - e - l, g_UIOffsetY + e);
  hudToggleButton->SetSize(l, l);
  SetAtlasIcon(hudToggleButton, kToggleCell);
  PlaceTip(hudToggleButton, l);
  // The column starts one gap below the toggle, and the buttons below are placed relative to it,
  // which is why their x is 0.
  column->SetPos(hudToggleButton->x, g_UIOffsetY + e + l + d);
  column->SetSize(l, static_cast<float>(n) * (l + d));
  for (int i = 0; i < n; ++i) {
    SButton* button = found[i];
    button->SetPos(0, static_cast<float>(i) * (l + d));
    button->SetSize(l, l);
    if (button->controlID == kFriendsButton) button->SetTipText("Amigos");
    PlaceTip(button, l);
    // The atlas cell is tried first, then the framed icon; a button with neither keeps the picture
    // it had.
    if (!SetAtlasIcon(button, cells[i]))
      if (const int framed = FramedIconOf(button->controlID); framed >= 0) button->SetTextureIndex(framed);
  }
}
