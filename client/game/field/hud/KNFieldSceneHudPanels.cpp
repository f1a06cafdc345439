// The panels set-up builds in code around the layout's windows: the options entry of the
// system menu, the inventory's platinum bar and the frame of the extra equipment slot.
#include <cstdio>

#include "game/field/KNFieldScene.h"
#include "game/field/hud/HudPanelParts.h"
#include "game/field/scene/FieldScenePlacing.h"
#include "game/render/texture/TextureManager.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SText.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/layout/UILayout.h"
#include "game/ui/layout/UIScale.h"
#include "game/ui/layout/UITextureSets.h"
#include "game/windows/options/AddSettingsPanel.h"
#include "game/windows/trading/ExchangeWindow.h"
#include "platform/Files.h"

using namespace hudparts;

namespace {

// Adds code-built parts to windows the layout has already loaded. BuildOptionsMenu inserts an
// entry into the system menu and has SliceSystemMenuBackground lengthen the menu's picture by one
// row to make room. BuildPlatinumBar rebuilds the foot of the inventory and leaves the number to
// RefreshPlatinumText, which rewrites it only when the balance differs from the one last shown.
// BuildExtraSlotFrame puts a hidden frame behind the extra grid. The order of children matters
// throughout, as later ones draw over earlier ones.
constexpr uint32_t kSystemMenu = 65879, kMenuLabel = 65884, kOptionsEntry = 67020;
constexpr uint32_t kMenuEntries[5] = {65880, 65881, 65882, kOptionsEntry, 65883};
constexpr float kMenuEntryY[5] = {49, 75, 101, 129, 155};
// The menu's picture: the top 95 rows, a copy of the 26 rows above them for the added
// entry, then the rest.
constexpr int kMenuTop = 95, kMenuRow = 26;

constexpr int kUiTexture = 137;
constexpr float kInventoryDesignWidth = 227;
constexpr uint32_t kPlatinumColour = 0xFFDDE6F2;
constexpr const char* kPlatinumFile = "UI\\platinum.rnt";
constexpr uint32_t kExchangeButton = 65562, kPlatinumMark = 65563, kGoldText = 65564;
// In units of an inventory 227 wide: platinum covers x 5 to 93 and gold 96 to 197, which leaves
// the exchange button its place at 200.
constexpr Rect kPlatinumField = {5, 395, 88, 18}, kGoldField = {96, 395, 101, 18};

constexpr uint32_t kExtraSlotGrid = 1048976, kSlotFourteenGrid = 65546;

// The texture set a panel shows, or -1 (plain colour).
int ShownSet(const SPanel& panel) {
  // A set number can be stored as it is or, from -3 down, negated: -5 means set 5. The values -1
  // and -2 both mean that no set is shown.
  const int32_t index = panel.sprite.textureIndex;
  return index >= 0 ? index : index <= -3 ? -index : -1;
}

void Place(SControl* control, float x, float y, float w, float h) {
  if (control == nullptr) return;
  control->SetPos(x, y);
  control->SetSize(w, h);
}

}  // namespace

void KNFieldScene::BuildOptionsMenu() {
  settingsPanel = AddSettingsPanel(ControlContainer);
  SControl* menu = Control(kSystemMenu);
  // The settings panel is made before this test, so it exists even when the menu or its last entry
  // does not.
  if (menu == nullptr || Control(65883) == nullptr) return;
  hudPanelObject = new SButton(-1, 0, 0, 70, 21, 0x77777777, 1, "Opções");
  hudPanelObject->SetControlID(kOptionsEntry);
  hudPanelObject->SetEventListener(ControlContainer);
  menu->AddChild(hudPanelObject);
  for (int i = 0; i < 5; ++i) {
    SControl* entry = i == 3 ? hudPanelObject : Control(kMenuEntries[i]);
    Place(entry, 75 * g_UIScaleX, kMenuEntryY[i] * g_UIScaleY, 104 * g_UIScaleX, 20 * g_UIScaleY);
  }
  if (auto* label = ControlContainer->FindControl(kMenuLabel); dynamic_cast<SText*>(label) != nullptr) {
    const float rect[4] = {47, 12, 163, 19};
    PlaceTrimmedLabel(static_cast<SText*>(label), rect);
  }
  // Comes after the options button is added, so that button is already among the children the
  // slices are put in front of.
  SliceSystemMenuBackground(menu);
}

void KNFieldScene::SliceSystemMenuBackground(SControl* menu) {
  auto* panel = dynamic_cast<SPanel*>(menu);
  const int set = panel != nullptr ? ShownSet(*panel) : -1;
  const UITextureSetEntry* entry = set >= 0 && g_TextureManager != nullptr ? g_TextureManager->SetEntry(set, 0) : nullptr;
  if (panel == nullptr || entry == nullptr) return;
  // A copy, so the values hold while the loop below asks the manager for further texture sets.
  const UITextureSetEntry e = *entry;
  // A colour with zero alpha would make the slices invisible, so opaque white stands in for it.
  const uint32_t colour = (panel->sprite.color >> 24) != 0 ? panel->sprite.color : 0xFFFFFFFF;
  // For a picture 200 rows high starting at row 0, the slices take rows 0-94, 69-94 and 95-199 and
  // stand at 0, 95 and 121, which makes 226 rows in all.
  const struct { int y, h; float top; } slices[3] = {
      {e.y, kMenuTop, 0}, {e.y + kMenuTop - kMenuRow, kMenuRow, kMenuTop}, {e.y + kMenuTop, e.height - kMenuTop, kMenuTop + kMenuRow}};
  // The slices go in front of the menu's children, so the entries draw over them.
  TreeNode* first = panel->FirstChild;
  for (const auto& s : slices) {
    SPanel* slice = NewSpritePanel(panel, FindOrCreateUITextureSet(e.textureIndex, e.x, s.y, e.width, s.h));
    slice->sprite.color = colour;
    Place(slice, 0, s.top * g_UIScaleY, static_cast<float>(e.width) * g_UIScaleX, static_cast<float>(s.h) * g_UIScaleY);
    // Going in before the same original first child, the slices keep their order among themselves.
    // In a menu without children they stay where NewSpritePanel put them.
    if (first != nullptr) slice->Unlink(), slice->LinkBefore(first);
  }
  // The menu's own picture is turned off and its colour made fully transparent, or the unsliced
  // background would still draw beneath the slices.
  panel->SetTextureIndex(-2);
  panel->sprite.color = 0;
  Place(panel, 0, 0, static_cast<float>(e.width) * g_UIScaleX, static_cast<float>(e.height + kMenuRow) * g_UIScaleY);
}

void KNFieldScene::BuildPlatinumBar() {
  SControl* inventory = inventoryWindow;
  // platinumText doubles as the mark that the bar is built, so a second call adds nothing.
  if (inventory == nullptr || platinumText != nullptr) return;
  // The width alone sets the scale for both directions: an inventory 454 wide gives k = 2 and puts
  // the platinum field at 10, 790 with a size of 176 by 36.
  const float k = inventory->width / kInventoryDesignWidth;
  SPanel* back = NewSpritePanel(inventory, FindOrCreateUITextureSet(kUiTexture, 196, 390, 18, 24));
  Place(back, 4 * k, 390 * k, 216 * k, 24 * k);
  // Two 4-pixel ends and a 40-pixel middle serve both fields, although these differ in width (88
  // and 101).
  const Slices field = {FindOrCreateUITextureSet(kUiTexture, 78, 395, 4, 18),
                        FindOrCreateUITextureSet(kUiTexture, 120, 395, 40, 18),
                        FindOrCreateUITextureSet(kUiTexture, 185, 395, 4, 18)};
  NewThreeSlicePanels(inventory, kPlatinumField, k, field);
  NewThreeSlicePanels(inventory, kGoldField, k, field);
  if (g_TextureManager != nullptr && platform::FileExists(kPlatinumFile)) {
    const int texture = g_TextureManager->FindOrAddUITexture(kPlatinumFile, 'A');
    Place(NewSpritePanel(inventory, FindOrCreateUITextureSet(texture, 0, 0, 18, 17)), 8 * k, 395.5f * k, 18 * k, 17 * k);
  }
  Place(NewSpritePanel(inventory, FindOrCreateUITextureSet(kUiTexture, 81, 396, 17, 17)), 99 * k, 395.5f * k, 17 * k, 17 * k);
  platinumText = new SText(-2, "", kPlatinumColour, 0, 0, 1, 1, 0, 0, 0, 0);
  platinumText->acceptsMouse = 0;
  AppendChildLast(inventory, platinumText);
  PlaceTextInRect(k, platinumText, kPlatinumField);
  // The mark, the gold text and the exchange button existed before the new panels, so they move to
  // the end of the child list; otherwise the bar would cover them.
  if (SControl* mark = Control(kPlatinumMark)) AppendChildLast(inventory, mark), Place(mark, 99 * k, 395.5f * k, 17 * k, 17 * k);
  if (auto* gold = As<SText>(kGoldText)) AppendChildLast(inventory, gold), PlaceTextInRect(k, gold, kGoldField);
  if (SControl* exchange = Control(kExchangeButton))
    AppendChildLast(inventory, exchange), Place(exchange, 200 * k, 393.5f * k, 19 * k, 17 * k);
  // Makes the refresh below see a change, so a balance of 0 is written too and the text does not
  // stay empty.
  hudPanelState[1] = -1;
  RefreshPlatinumText();
}

void KNFieldScene::RefreshPlatinumText() {
  if (platinumText == nullptr || g_PlatinumBalance == hudPanelState[1]) return;
  hudPanelState[1] = g_PlatinumBalance;
  // The longest value, -2147483648, needs 12 characters with its terminator.
  char text[16];
  std::snprintf(text, sizeof text, "%d", g_PlatinumBalance);
  platinumText->alignment = 1;
  platinumText->SetText(text);
}

// The frame sits around the extra slot's grid, 37 pixels of picture to the grid's 32.
void KNFieldScene::BuildExtraSlotFrame() {
  SControl* grid = Control(kExtraSlotGrid);
  // An existing frame stops a second build, and both grids must be present, though only the extra
  // one is used below.
  if (inventoryWindow == nullptr || grid == nullptr || Control(kSlotFourteenGrid) == nullptr || extraSlotFrame != nullptr)
    return;
  extraSlotFrame = NewSpritePanel(inventoryWindow, FindOrCreateUITextureSet(kUiTexture, 138, 118, 37, 37));
  // The picture has 2.5 pixels to spare on each side of 32, so a grid 64 wide gets a margin of 5
  // and a frame 74 wide.
  const float margin = grid->width * (37.0f - 32.0f) / 64.0f;
  Place(extraSlotFrame, grid->x - margin, grid->y - margin, grid->width + 2 * margin, grid->height + 2 * margin);
  // The frame was added after the grid, so the grid moves behind it in the list to draw on top;
  // this applies only when both have the same parent.
  if (grid->Parent == inventoryWindow) AppendChildLast(inventoryWindow, grid);
  extraSlotFrame->SetVisible(0);
  grid->SetVisible(0);
}
