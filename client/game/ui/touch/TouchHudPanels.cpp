// The touch HUD's panels: the aim marker, the bottom bar and the chat parts that only show
// when they are wanted, the experience bar, the shortcut-assignment bar with its clear
// switch, and the target-picking bar.
#include <algorithm>
#include <cstring>
#include <string>

#include "game/characters/KNHuman.h"
#include "game/core/data/CharacterRecord.h"
#include "game/core/data/ExperienceTables.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/ItemListEntry.h"
#include "game/field/KNFieldScene.h"
#include "game/field/scene/FieldSceneControls.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SScrollBar.h"
#include "game/ui/controls/SText.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/grids/SGridControlItem.h"
#include "game/ui/touch/TouchHud.h"

namespace {

// Marks the entry of buttons whose background serves as the aim marker.
constexpr int kAimMarker = 15;
// Highest levels UpdateExperienceBar keeps after clamping. It also asks the tables for level + 1,
// so they must answer up to 401 for normal characters and 399 for tier two.
constexpr int kLastNormalLevel = 400, kLastTierTwoLevel = 398;
constexpr size_t kPromptLimit = 95;
// Unscaled x positions; the picker methods multiply them by g_UIScale before calling MoveX.
constexpr float kPromptButtonX = 426, kNarrowButtonX = 328, kWidePartBX = 220, kNarrowPartBX = 112;

// A null control counts as hidden, and Show and MoveX ignore null, so the panel methods can pass
// layout controls that were not found.
bool Shown(const SControl* control) { return control != nullptr && control->visible != 0; }
void Show(SControl* control, bool shown) {
  if (control != nullptr) control->SetVisible(shown ? 1 : 0);
}
void MoveX(SControl* control, float x) {
  if (control != nullptr) control->SetPos(x, control->y);
}

// The assignment bar's prompt for the skill of item-list entry `item`.
std::string AssignPrompt(int32_t item) {
  // An unknown item gives an empty name, leaving just the hint. strnlen stops at the field's size
  // because a name that fills it has no terminating zero.
  const ItemListEntry* row = FindItemRow(item);
  std::string text = row != nullptr ? std::string(row->Name, strnlen(row->Name, sizeof row->Name)) : std::string();
  text += ": toque no atalho";
  // The cut falls on the end of the text, so a name longer than 78 bytes starts to lose the
  // 17-byte hint, not its own letters.
  if (text.size() > kPromptLimit) text.resize(kPromptLimit);
  return text;
}

}  // namespace

// Recomputes visibility from the scene's current state on every call, so nothing has to be undone
// when a window closes. It reads scene without a check, so scene must be set first.
void TouchHud::UpdatePanels() {
  Show(buttons[kAimMarker].background, aimButton >= 0);
  // Any one of these five windows hides the experience bar further down, through the argument of
  // UpdateExperienceBar.
  const bool bigWindowOpen = Shown(scene->inventoryWindow) || Shown(scene->skillShopWindow) ||
                             Shown(scene->shopWindow) || Shown(scene->storageWindow) || Shown(scene->tradeWindow);
  Show(scene->control65628, bigWindowOpen);
  // The chat takes touches only while it is open for typing.
  const bool chatOpen = Shown(scene->Control(fieldcontrols::kChatLinePanel));
  if (SListBox* log = scene->chatList) {
    log->acceptsMouse = chatOpen ? 1 : 0;
    Show(log->scrollBar, chatOpen);
  }
  Show(scene->control65672, chatOpen);
  Show(scene->Control(fieldcontrols::kChatFrame), chatOpen);
  UpdateExperienceBar(bigWindowOpen);
}

// Fills the bar by the share of the current level already earned. With a span from 1000 to 3000
// and 1500 experience, the fraction is 0.25, so a 200-wide bar is filled to 50.
void TouchHud::UpdateExperienceBar(bool bigWindowOpen) {
  if (expBarBack == nullptr || expBarFill == nullptr) return;
  const CharacterRecord* record = OwnCharacterRecord();
  const bool tierTwo = scene->Player != nullptr && GetLocalPlayerClassTier() == 2;
  // A negative stored level reads the tables' first span.
  const int level = std::clamp<int>(record != nullptr ? record->Status.Level : 0, 0,
                                    tierTwo ? kLastTierTwoLevel : kLastNormalLevel);
  const int64_t lo = tierTwo ? TierTwoExperienceAt(level) : NormalExperienceAt(level);
  const int64_t hi = tierTwo ? TierTwoExperienceAt(level + 1) : NormalExperienceAt(level + 1);
  const double experience = record != nullptr ? static_cast<double>(record->Experience) : 0.0;
  // An empty or reversed span gives 0 and avoids a division by zero; the clamp keeps the fill
  // within the bar when experience lies outside the level's span.
  const double fraction =
      hi > lo ? std::clamp((experience - static_cast<double>(lo)) / static_cast<double>(hi - lo), 0.0, 1.0) : 0.0;
  expBarFill->SetSize(static_cast<float>(fraction) * expBarWidth, expBarFill->height);
  Show(expBarBack, !bigWindowOpen);
  Show(expBarFill, !bigWindowOpen);
}

// Mirrors the shown skill bar's icons and picks the prompt while the skill window is open and the
// root is on top.
void TouchHud::UpdateShortcutAssign() {
  if (assignBar == nullptr) return;
  const bool shown = Shown(scene->skillWindow) && TopIsRoot();
  Show(assignBar, shown);
  if (!shown) {
    // Hiding the bar drops a half-made choice, so reopening it starts without a picked skill or
    // clear mode. The toggle's colours catch up on the next pass that shows the bar.
    assignSkill = 0, assignPassive = 0, clearMode = 0;
    return;
  }
  // With a scale of 1.5 and offsets of 10, the bar lands at 16, 136.
  assignBar->SetPos(4 * g_UIScale + g_UIOffsetX, 84 * g_UIScale + g_UIOffsetY);
  SGridControl* bar = ShownSkillBar();
  for (size_t i = 0; i < assignSlots.size(); ++i) {
    SPanel* icon = assignSlots[i].icon;
    if (icon == nullptr) continue;
    SGridControlItem* cell = bar != nullptr ? bar->GetItemAt(static_cast<int32_t>(i), 0) : nullptr;
    // A negative texture index means there is nothing to draw, so the slot's icon is hidden like
    // that of an empty cell.
    const bool withIcon = cell != nullptr && cell->sprite.textureIndex >= 0;
    if (withIcon) icon->sprite.textureIndex = cell->sprite.textureIndex, icon->sprite.setEntry = cell->sprite.setEntry;
    Show(icon, withIcon);
  }
  if (assignLabel != nullptr) {
    // The order sets the priority: clear mode hides the passive notice, and that notice hides the
    // prompt for a picked skill.
    if (clearMode != 0) assignLabel->SetText("Toque no atalho para limpar");
    else if (assignPassive != 0) assignLabel->SetText("Passiva: não vai em atalho");
    else if (assignSkill < 1) assignLabel->SetText("Toque numa técnica");
    else assignLabel->SetText(AssignPrompt(assignSkill));
  }
  // The switch is inverted: it is on while assigning and off while clearing. Colours are set again
  // just when that state changes.
  const uint8_t on = clearMode == 0 ? 1 : 0;
  if (on != clearToggle.on) {
    clearToggle.on = on;
    UpdateToggleButton();
  }
}

void TouchHud::UpdateToggleButton() {
  const ToggleButton& t = clearToggle;
  // The first match wins: unusable, then lit, then on. A usable switch that is off gets no
  // backdrop colour and the lighter caption.
  const uint32_t backdrop = t.usable == 0 ? 0xA0000000 : t.lit != 0 ? 0x60C87830 : t.on != 0 ? 0x48000000 : 0;
  if (t.backdrop != nullptr) t.backdrop->sprite.color = backdrop;
  if (t.caption != nullptr) t.caption->SetTextColor(t.usable != 0 && t.on == 0 ? 0xFFE8DCC0 : 0xFFA09888);
}

// Something carried by the cursor takes precedence over a pending info bar.
void TouchHud::UpdateTargetPicker() {
  if (pickerBar == nullptr) return;
  if (g_SCursor != nullptr && g_SCursor->carried != nullptr) ShowPromptPicker();
  else if (pickerInfo != 0) ShowInfoPicker();
  else Show(pickerBar, false);
}

void TouchHud::ShowPromptPicker() {
  // Forgets the pending info, so the bar disappears when the carry ends instead of returning to
  // the info layout.
  pickerInfo = 0;
  if (pickerText != nullptr) pickerText->SetText("Toque no destino");
  Show(pickerText, true);
  if (pickerButton.caption != nullptr) pickerButton.caption->SetText("Cancelar");
  MoveX(pickerButton.button, kPromptButtonX * g_UIScale);
  Show(pickerPartA, false);
  Show(pickerPartB, false);
  Show(pickerBar, TopIsRoot());
}

void TouchHud::ShowInfoPicker() {
  if (pickerButton.caption != nullptr) pickerButton.caption->SetText("Fechar");
  Show(pickerText, false);
  Show(pickerPartB, true);
  // At a scale of 2, part B goes to 440 in the wide layout and 224 in the narrow one. Part A is
  // shown in the wide layout alone.
  MoveX(pickerPartB, (pickerInfoWide != 0 ? kWidePartBX : kNarrowPartBX) * g_UIScale);
  MoveX(pickerButton.button, (pickerInfoWide != 0 ? kPromptButtonX : kNarrowButtonX) * g_UIScale);
  Show(pickerPartA, pickerInfoWide != 0);
  // pickerInfo stays set while another container is on top, so the bar comes back once the root is
  // on top again.
  Show(pickerBar, TopIsRoot());
}
