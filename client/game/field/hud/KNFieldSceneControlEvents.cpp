// The field's reaction to its controls: the touch HUD, the six-second gate after the timed
// actions, the tables of rows, the text-input box and channel window, and the destination
// confirmation that every other control runs.
#include <algorithm>
#include <cstring>

#include "game/characters/KNHuman.h"
#include "game/core/TimerManager.h"
#include "game/core/app/NewApp.h"
#include "game/core/data/LittleEndian.h"
#include "game/field/KNFieldScene.h"
#include "game/field/hud/FieldControlRows.h"
#include "game/field/scene/FieldRequests.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SCheckBox.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SMessageBox.h"
#include "game/ui/grids/GridActionSupport.h"
#include "game/ui/grids/ItemRequests.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/touch/TouchHud.h"
#include "game/windows/options/OptionGlobals.h"

namespace fieldcontrolevents {

// The scene's own lookup comes first and the container is the fallback. The result is null when
// neither has the id, so callers must allow for that.
SControl* FindControl(KNFieldScene& scene, uint32_t id) {
  if (SControl* control = scene.Control(id)) return control;
  return scene.ControlContainer != nullptr ? scene.ControlContainer->FindControl(id) : nullptr;
}

// A null or any other kind of control counts as off, because dynamic_cast yields null for both.
bool SwitchOn(const SControl* control) {
  if (const auto* box = dynamic_cast<const SCheckBox*>(control)) return box->isChecked != 0;
  if (const auto* button = dynamic_cast<const SButton*>(control)) return button->selected != 0;
  return false;
}

void FlipVisible(SControl* control) {
  if (control != nullptr) control->SetVisible(control->visible != 0 ? 0 : 1);
}

// Focus moves only while g_FocusEditOnly is 1; otherwise it stays where it is.
void RefocusChatLine(KNFieldScene& scene) {
  if (g_FocusEditOnly == 1 && scene.ControlContainer != nullptr && scene.control65671 != nullptr)
    scene.ControlContainer->SetFocus(scene.control65671);
}

void DropFocus(KNFieldScene& scene) {
  if (scene.ControlContainer != nullptr) scene.ControlContainer->SetFocus(nullptr);
}

}  // namespace fieldcontrolevents

namespace {

using namespace fieldcontrolevents;

constexpr uint32_t kTouchFirst = 990000, kTouchLast = 990015;
constexpr uint32_t kQuestionBox = 4617;
constexpr int32_t kUngatedPurpose = 16;
constexpr int kButtonHover = 2;
// The IME button switches the focused edit's input method, then confirms as any other id.
constexpr uint32_t kImeButton = 4628;

// The first match wins, in the order windows, chat, panels, so a range added to an earlier table
// hides the same ids in a later one. The pointer stays valid because the rows are static.
const ControlRow* FindRow(uint32_t id) {
  for (std::span<const ControlRow> rows : {WindowRows(), ChatRows(), PanelRows()})
    for (const ControlRow& row : rows)
      if (id >= row.first && id <= row.last) return &row;
  return nullptr;
}

}  // namespace

// The order of the checks decides who gets an event: touch actions skip the gate, then come the
// gate, the question box, the rows and the text input. What none of them takes ends in
// ConfirmDestination.
int KNFieldScene::OnControlEvent(uint32_t controlId, int code) {
  const uint32_t now = g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0;
  if (touchHud != nullptr && controlId >= kTouchFirst && controlId <= kTouchLast) {
    touchHud->OnAction(static_cast<int>(controlId - kTouchFirst));
    return 1;
  }
  // Only an OK (code 0) on a question whose context is 16 passes the gate; cancelling that same
  // question doesn't.
  const bool ungated = controlId == kQuestionBox && code == 0 && QuestionBox != nullptr &&
                       QuestionBox->GetContext() == kUngatedPurpose;
  if (!ungated && IsInputGated(now)) return 1;
  if (controlId == kQuestionBox) {
    if (code == 0) return OnConfirmDialog(now);
    RefocusChatLine(*this);
    return 1;
  }
  if (const ControlRow* row = FindRow(controlId)) return row->handle(*this, controlId, code, now);
  // A negative answer means the id wasn't taken; 0 is a real answer and ends the event.
  if (const int answer = OnTextInputControl(controlId, code, now); answer >= 0) return answer;
  // A button's hover report is no click: it never confirms a destination.
  if (code == kButtonHover && ControlContainer != nullptr &&
      dynamic_cast<SButton*>(ControlContainer->FindControl(controlId)) != nullptr)
    return 1;
  if (controlId == kImeButton) ToggleFocusedEditIme();
  return ConfirmDestination(now);
}

// Serves two lists: the built-in one starts a ride, the other completes a pending item use. Both
// paths end by calling for the list window to be closed.
int KNFieldScene::ConfirmDestination(uint32_t now) {
  const int selected = portalList != nullptr ? portalList->GetSelectedIndex() : -1;
  if (builtInPortalListShown == 1) {
    if (selected >= 0 && rideActive == 0) RequestScriptedRide(selected);
    ShowBuiltInPortalList(0);
    return 1;
  }
  // Stored as row plus one, so that 0 can mean no choice: row 2 gives 3, and no selection (-1)
  // gives 0. A choice already made by row 12545 is kept.
  if (chosenDestination == 0) chosenDestination = selected + 1;
  // A nonzero 16-bit value at offset 4 marks a pending use; it is copied into the delayed packet
  // below.
  if (ReadU16(pendingItemUse + 4) != 0) {
    const int32_t kind = static_cast<int32_t>(ReadU32(pendingItemUse + 12));
    const int32_t slot = static_cast<int32_t>(ReadU32(pendingItemUse + 16));
    if (SGridControlItem* item = GridItemOfSlot(kind, slot)) gridaction::UseUpOne(item, kind, slot);
    lastWalkTime = actionStamp4 = now;
    // The packet is only prepared here, with delayedSendState[1] set below to mark it.
    std::memset(delayedItemUsePacket, 0, sizeof delayedItemUsePacket);
    WriteU16(delayedItemUsePacket + 4, ReadU16(pendingItemUse + 4));
    WriteU16(delayedItemUsePacket + 6, OwnObjectId());
    WriteU32(delayedItemUsePacket + 12, static_cast<uint32_t>(kind));
    WriteU32(delayedItemUsePacket + 16, static_cast<uint32_t>(slot));
    if (Player != nullptr) {
      // Going through int16_t keeps the sign of a negative coordinate in the 16 bits: -5 is
      // written as 65531.
      WriteU16(delayedItemUsePacket + 28, static_cast<uint16_t>(static_cast<int16_t>(Player->x)));
      WriteU16(delayedItemUsePacket + 30, static_cast<uint16_t>(static_cast<int16_t>(Player->z)));
    }
    WriteU32(delayedItemUsePacket + 32, static_cast<uint32_t>(chosenDestination));
    delayedSendState[1] = 1;
    // Cleared only after the type, kind and slot have been copied out. Without this, the next
    // confirmation would use up another item.
    std::memset(pendingItemUse, 0, sizeof pendingItemUse);
    chosenDestination = 0;
    SendOwnValueRecord(kPacketQuit, kPacketQuitSize, 1);
  }
  ShowPortalListWindow(0, 0);
  return 1;
}
