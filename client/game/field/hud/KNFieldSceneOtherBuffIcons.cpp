// The affect icons of other characters: under the target panel with their remaining
// time, and beside each party member's row. The icons are the scene's own panels; the
// first 13 members shown get icons, as many as there are rows of icons.
#include <algorithm>
#include <cstring>

#include "game/characters/KNHuman.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/field/hud/BuffIconControls.h"
#include "game/field/scene/FieldSceneControls.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SCheckBox.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SText.h"
#include "game/ui/layout/UIScale.h"

namespace {

// Shows which affects act on the selected target and on the party members in view.
// RefreshTargetBuffIcons copies the target's affect words and times into the scene, then lays out
// icons and remaining times in rows under the target panel and records the height they take.
// RefreshPartyBuffIcons clears its icons, then fills them again from the list rows now visible.
// BuildOtherBuffIcons has to run first, as both refreshes only reuse panels and skip slots that
// hold none.
constexpr float kGapUnits = 1.20625f;
constexpr int kPartyIconsPerLine = 10;
constexpr float kPartySecondLine = 22;
constexpr uint32_t kPartyWindow = 475136;
constexpr int kTopLayer = 29;

// An affect word carries its type in the high byte and its duration in the low one: 0x3905 is type
// 57 with 5 units. Type 0 marks an empty slot.
int TypeOf(uint16_t word) { return word >> 8; }
// These two types get an icon but no time.
bool AlwaysOn(int type) { return type == 57 || type == 58; }
void Show(SControl* c, bool on) {
  if (c != nullptr) c->SetVisible(on ? 1 : 0);
}

}  // namespace

void KNFieldScene::BuildOtherBuffIcons() {
  for (SPanel*& icon : targetBuffIcons) icon = bufficons::NewIcon(*ControlContainer);
  for (auto& member : buffIconTable)
    for (SPanel*& icon : member) icon = bufficons::NewIcon(*ControlContainer);
  partyBuffTooltip = bufficons::NewText(*ControlContainer, 160);
}

KNHuman* KNFieldScene::SelectedTargetHuman() {
  if (selectedTargetId == 0 || g_ObjectManager == nullptr) return nullptr;
  auto* human = dynamic_cast<KNHuman*>(g_ObjectManager->FindNodeInGroup2(selectedTargetId));
  // A removed character counts as no target, and so does an object that is not a KNHuman.
  return human != nullptr && !human->IsRemoved() ? human : nullptr;
}

void KNFieldScene::RefreshTargetBuffIcons(uint32_t now) {
  if (KNHuman* target = SelectedTargetHuman()) {
    std::memcpy(targetAffectWords, target->Affects.Words, sizeof targetAffectWords);
    std::memcpy(targetAffectTimes, target->AffectTimes, sizeof targetAffectTimes);
  } else {
    // A target that can no longer be found is deselected here. The times may keep old values,
    // because they are not read for slots whose word is 0.
    selectedTargetId = 0;
    targetShownId = 0;
    std::memset(targetAffectWords, 0, sizeof targetAffectWords);
  }
  // Tested only now, so the copied affects and the selection stay current even without a panel.
  if (targetPanel == nullptr) return;
  const float gap = kGapUnits * g_UIScaleX;
  int placed = 0;
  float rowHeight = 0;
  for (int j = 0; j < kAffectSlots; ++j) {
    SPanel* icon = targetBuffIcons[j];
    SText* text = buffIconTexts[j];
    const int type = TypeOf(targetAffectWords[j]);
    std::string time;
    if (type != 0 && !AlwaysOn(type)) {
      const auto units = static_cast<uint8_t>(targetAffectWords[j] & 0xFF);
      // One unit is 8 seconds. With 5 units and 12500 ms gone, 40 - 12 leaves 28 seconds.
      time = TargetBuffText(units, units * 8 - static_cast<int32_t>((now - targetAffectTimes[j]) / 1000));
    }
    if (text != nullptr) {
      if (time != text->GetText()) text->SetText(time);
      Show(text, type != 0 && !time.empty());
    }
    if (icon == nullptr) continue;
    if (type == 0) {
      icon->sprite.setEntry = 0;
      Show(icon, false);
      continue;
    }
    SetBuffIcon(icon, type);
    const float step = gap + icon->width;
    // The last icon in a row needs no gap after it, hence the gap added to the width: a gap of 1,
    // icons 20 wide and a panel of 251 give 252 / 21 = 12. At least one is placed per row, however
    // narrow the panel.
    const int perRow = std::max(1, static_cast<int>((gap + targetPanel->width) / step));
    rowHeight = icon->height + (text != nullptr ? text->height : 0) + gap;
    icon->SetPos(targetPanel->x + step * static_cast<float>(placed % perRow),
                 targetPanel->y + targetPanel->height + 2 * g_UIScale + rowHeight * static_cast<float>(placed / perRow));
    // The icons are placed in screen coordinates beside the panel, so its visibility has to be
    // carried over to them.
    Show(icon, targetPanel->visible != 0);
    if (text != nullptr) text->SetPos(icon->x, icon->y + icon->height), Show(text, targetPanel->visible != 0 && !time.empty());
    // Counts shown icons rather than slots, so empty slots leave no holes.
    ++placed;
  }
  // With nothing placed, the first icon's width is not read, as that panel may be null.
  const int perRowAtEnd = placed == 0 ? 1 : std::max(1, static_cast<int>((gap + targetPanel->width) /
                                                                         (gap + targetBuffIcons[0]->width)));
  // Rounds up to whole rows: 13 icons at 12 per row take (13 + 11) / 12 = 2 rows, and none take no
  // height.
  targetPanelExtraHeight = rowHeight * static_cast<float>((placed + perRowAtEnd - 1) / perRowAtEnd);
}

void KNFieldScene::RefreshPartyBuffIcons() {
  // Hidden first and shown again below only if an icon is still under the pointer.
  Show(partyBuffTooltip, false);
  if (partyList == nullptr) return;
  const SListBox& list = *partyList;
  const int members = list.rowCount;
  // A list without visible rows would divide by zero, so its pitch is 0.
  const float rowPitch = list.visibleRows > 0 ? list.height / static_cast<float>(list.visibleRows) : 0;
  if (SControl* leave = Control(fieldcontrols::kPartyLeaveButton)) {
    leave->SetPos(leave->x, static_cast<float>(members - list.topRow) * rowPitch + 30 * g_UIScale);
    Show(leave, members > 0);
  }
  Show(Control(fieldcontrols::kPartyEmptyHint), members == 0);
  for (uint32_t part : fieldcontrols::kPartyPanelParts) Show(Control(part), members == 0);
  // The switch shown again marks whether invitations are answered as they come.
  if (auto* automatic = dynamic_cast<SCheckBox*>(Control(fieldcontrols::kPartyPanelParts[1])); automatic != nullptr && members == 0) {
    automatic->isChecked = autoPartyAnswer != 0 ? 1 : 0;
    automatic->Update();
  }
  if (SControl* window = Control(kPartyWindow))
    window->SetSize(window->width, members == 0 ? 50 * g_UIScale : static_cast<float>(members) * 20 * g_UIScale);
  // Clearing the whole table first removes icons of members who left or scrolled away. The hovered
  // flag is left alone here, because the tooltip test below needs it.
  for (auto& member : buffIconTable)
    for (SPanel* icon : member)
      if (icon != nullptr) icon->sprite.setEntry = 0, icon->drawLayer = kTopLayer, Show(icon, false);
  const float gap = kGapUnits * g_UIScaleX;
  // Icon rows belong to places in the visible list, not to members: with topRow 2, member 4 uses
  // icon row 2.
  for (int k = list.topRow; k < members && k - list.topRow < list.visibleRows; ++k) {
    const auto* row = dynamic_cast<const SListBoxPartyItem*>(list.GetItem(k));
    if (row == nullptr || k - list.topRow >= kPartyBuffMembers) continue;
    auto* human = g_ObjectManager != nullptr ? dynamic_cast<KNHuman*>(g_ObjectManager->FindNodeInGroup2(row->memberId))
                                             : nullptr;
    // A member the object manager does not hold has no affects to read, so the row stays without
    // icons.
    if (human == nullptr) continue;
    int count = 0;
    float lineY = static_cast<float>(k - list.topRow) * rowPitch + 12;
    for (int j = 0; j < kAffectSlots; ++j) {
      const int type = TypeOf(human->Affects.Words[j]);
      SPanel* icon = buffIconTable[k - list.topRow][j];
      if (type == 0 || icon == nullptr) continue;
      if (count == kPartyIconsPerLine) count = 0, lineY += kPartySecondLine;
      SetBuffIcon(icon, type);
      icon->SetPos(list.x + list.width - 20 + (gap + icon->width) * static_cast<float>(count + 1), lineY);
      Show(icon, true);
      if (icon->hovered != 0 && partyBuffTooltip != nullptr) {
        // If several icons hold the flag, the last one visited decides the tooltip's text and
        // place.
        partyBuffTooltip->SetText(EffectName(type));
        partyBuffTooltip->SetPos(icon->x - icon->width, icon->y - 1.5f * icon->height);
        Show(partyBuffTooltip, true);
      }
      ++count;
    }
  }
  // A hidden icon gets no pointer events: it forgets the pointer, lest it shows the tooltip
  // when it shows again elsewhere.
  for (auto& member : buffIconTable)
    for (SPanel* icon : member)
      if (icon != nullptr && icon->visible == 0) icon->hovered = 0;
}
