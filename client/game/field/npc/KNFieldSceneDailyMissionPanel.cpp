// The quest window's daily page and its requests: accept or refuse the offered mission,
// turn in the accepted one once its objectives are met, and collect (the details list's
// TELEPORTAR row) at most once per five seconds.
#include "game/core/data/LittleEndian.h"
#include "game/field/KNFieldScene.h"
#include "game/field/hud/FieldWindowPlaces.h"
#include "game/field/npc/DailyMissionRecord.h"
#include "game/field/scene/FieldRequests.h"
#include "game/field/scene/FieldScenePlacing.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SListBox.h"

namespace {

using fieldplacing::Hide;
using fieldplacing::Show;

// Opens the daily page inside the quest window and turns clicks on its two lists into requests to
// the server. A click is judged against the stored mission record, not against the text of the
// row, so the codes here must match the row order that RefreshDailyMissionPanel builds. Sending a
// request changes no mission state locally.
constexpr uint32_t kActionsList = 1054276, kDetailsList = 1054277, kDailyTab = 1054278, kQuestCheck = 65793;
constexpr uint32_t kQuestTabs[4] = {1054259, 1054262, 1054265, 1054268};
constexpr uint32_t kQuestContents[4] = {1054261, 1054264, 1054267, 1054271};
constexpr uint16_t kTurnInType = 0x348, kAnswerType = 0x349, kCollectType = 0x34A;
constexpr int kDailyRequestSize = 16;
constexpr uint32_t kCollectIntervalMs = 5000;
constexpr int kAcceptCode = 1, kRefuseCode = 2;

// The value takes the last four of the sixteen bytes; the twelve before it are handed to
// SendOwnRecord as zeros.
void SendDailyRequest(uint16_t type, int32_t value) {
  uint8_t record[kDailyRequestSize] = {};
  WriteU32(record + 12, static_cast<uint32_t>(value));
  SendOwnRecord(record, kDailyRequestSize, type);
}

}  // namespace

// Hiding affects the two lists alone and leaves the quest window open, so another tab can take
// their place.
void KNFieldScene::ShowDailyMissionPanel(bool show) {
  SControl* actions = Control(kActionsList);
  SControl* details = Control(kDetailsList);
  if (!show) {
    Hide(actions), Hide(details);
    return;
  }
  if (!fieldwindows::Shown(questWindow)) {
    Show(questWindow);
    ShowSwitch(kQuestCheck, true);
  }
  // The daily page shares the window with four other tabs, so each is deselected and its list and
  // contents hidden, or they would overlap.
  for (int tab = 0; tab < 4; ++tab) {
    if (auto* button = As<SButton>(kQuestTabs[tab])) button->SetSelected(0);
    Hide(questLists[tab]), Hide(Control(kQuestContents[tab]));
  }
  Show(Control(kDailyTab));
  // Set-up hid the two lists without events; the page shown takes clicks.
  for (SControl* list : {actions, details}) {
    Show(list);
    if (list != nullptr) list->acceptsMouse = 1;
  }
  // Packets that arrive while the page is hidden do not refill it, so its rows may be out of date
  // until this call.
  RefreshDailyMissionPanel();
}

// An offered mission is never complete, even if its counts are already reached; acceptance is
// required as well.
bool KNFieldScene::AreDailyObjectivesMet() const {
  if (dailyMissionValues[0] == 0) return false;
  const DailyMissionRecord m = ReadDailyMissionRecord(dailyMissionState);
  return m.accepted && m.ObjectivesMet();
}

void KNFieldScene::SendDailyMissionAnswer(bool accept) { SendDailyRequest(kAnswerType, accept ? 1 : 0); }

void KNFieldScene::SendDailyMissionComplete() { SendDailyRequest(kTurnInType, 0); }

void KNFieldScene::SendDailyMissionCollect(uint32_t now) {
  // Zero means nothing has been sent yet, so the first click passes. After a request at 10000, a
  // click at 14999 is dropped and one at 15000 is sent. Dropped clicks do not restart the wait.
  if (dailyCollectTime != 0 && now - dailyCollectTime < kCollectIntervalMs) return;
  dailyCollectTime = now;
  SendDailyRequest(kCollectType, 0);
}

// The code is the clicked row's index. Every path returns 1, whether or not something was sent.
int KNFieldScene::OnDailyMissionControl(uint32_t controlId, int code, uint32_t now) {
  if (dailyMissionValues[0] == 0) return 1;
  const bool accepted = ReadDailyMissionRecord(dailyMissionState).accepted;
  if (controlId == kActionsList) {
    // Row 1 reads "(Em andamento)" while objectives are open, so completion is checked again here
    // and a click on it sends nothing. Row 2 matters only before acceptance.
    if (accepted && code == kAcceptCode && AreDailyObjectivesMet()) SendDailyMissionComplete();
    else if (!accepted && (code == kAcceptCode || code == kRefuseCode)) SendDailyMissionAnswer(code == kAcceptCode);
  } else if (controlId == kDetailsList && accepted && dailyMissionValues[1] >= 0 && code == dailyMissionValues[1]) {
    SendDailyMissionCollect(now);
  }
  return 1;
}
