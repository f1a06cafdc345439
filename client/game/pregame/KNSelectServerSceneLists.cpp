// The server-selection scene's two lists: the server groups, and the channels of the
// chosen group with their user counts from the group's status document.
#include <cstring>
#include <string>

#include "game/core/Log.h"
#include "game/core/TimerManager.h"
#include "game/core/app/NewApp.h"
#include "game/core/data/FetchUrlText.h"
#include "game/core/data/GameDataFiles.h"
#include "game/core/data/GameTables.h"
#include "game/core/profile/LoginProfile.h"
#include "game/core/scene/ObjectManager.h"
#include "game/pregame/KNSelectServerScene.h"
#include "game/pregame/ServerLists.h"
#include "game/pregame/ServerStatus.h"
#include "game/render/RenderDevice.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SEditableText.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SMessagePanel.h"
#include "platform/Clock.h"

namespace {

constexpr uint32_t kGroupRowColor = 0xD0FFFFFF;
constexpr int kRowHeight = 18, kGroupRowWidth = 63;

// The day comes from the machine's local clock. It is the fallback when a group's status document
// names no usable day.
int DayOfMonth() { return platform::GetLocalTime().day; }

// The height follows the list's own row count: 10 visible rows at a UI scale of 1 give 18 * 10 =
// 180. A list without visible rows keeps its size instead of collapsing to zero height.
void FitToRows(SListBox* list) {
  if (list == nullptr || list->visibleRows <= 0) return;
  list->SetSize(list->width, kRowHeight * g_UIScale * static_cast<float>(list->visibleRows));
}

// A group without channels keeps whatever value the table held, so a caller that wants no
// leftovers must clear the table first, as OnGroupChosen does.
void RecountChannelsOfTheDay(int32_t table[10], int day) {
  for (int group = 0; group < kServerGroups; ++group) {
    const int channels = CountChannels(group);
    if (channels > 0) table[group] = ChannelOfTheDay(channels, day);
  }
}

// The notice on screen before the status is fetched (the lost connection's, carried over
// from the scene before) comes back once the fetch's own notice goes.
class KeptNotice {
public:
  // The panel's state is copied here, so the object must be made before anything else writes to
  // the panel. It holds a reference, and the panel has to outlive it.
  explicit KeptNotice(SMessagePanel& panel)
      : panel_(panel), shown_(panel.visible != 0), text_(panel.label->GetText()), since_(panel.showTime),
        duration_(panel.duration) {}

  // A notice that was hidden just hides the panel again. One that was showing gets its text and
  // duration back, and then its original start time, so the time it has already been on screen
  // still counts against the duration.
  void Restore() const {
    if (!shown_) {
      panel_.Show(0, 0);
      return;
    }
    panel_.SetText(text_, duration_);
    panel_.showTime = since_;
  }

private:
  SMessagePanel& panel_;
  bool shown_;
  std::string text_;
  uint32_t since_;
  int32_t duration_;
};

}  // namespace

// Finds the form and both lists, then fills the group list and selects its first row. The controls
// may be missing, and each use checks for that. Without a group list the server tables are not
// loaded here at all.
void KNSelectServerScene::BuildServerLists() {
  serverForm = ControlContainer != nullptr ? ControlContainer->FindControl(kIdServerForm) : nullptr;
  if (serverForm != nullptr) serverForm->SetVisible(1);
  groupList = ControlContainer != nullptr ? dynamic_cast<SListBox*>(ControlContainer->FindControl(kIdGroupList)) : nullptr;
  channelList = ControlContainer != nullptr ? dynamic_cast<SListBox*>(ControlContainer->FindControl(kIdChannelList)) : nullptr;
  FitToRows(groupList);
  FitToRows(channelList);
  if (channelList != nullptr) channelList->SetVisible(0);
  // The form is centred and then moved 75 down: a form 300 high on a screen 600 high lands at (600
  // - 300) / 2 + 75 = 225.
  if (serverForm != nullptr && g_RenderDevice != nullptr)
    serverForm->SetPos((static_cast<float>(g_RenderDevice->width) - serverForm->width) / 2,
                       (static_cast<float>(g_RenderDevice->height) - serverForm->height) / 2 + 75);
  const int day = DayOfMonth();
  if (groupList == nullptr) return;
  // The tables must be loaded before the recount, the highest entry and the rows, because all
  // three read them.
  LoadServerList();
  RecountChannelsOfTheDay(channelOfTheDay, day);
  highestGroupEntry = HighestGroupEntry(highestGroupEntry);
  groupList->Clear();
  groupRowNumbers.clear();
  for (const GroupRow& row : BuildGroupRows(highestGroupEntry)) {
    groupList->AddItem(new SListBoxItem(row.text.c_str(), kGroupRowColor, 0, 0, kGroupRowWidth, kRowHeight,
                                        0x77777777, 1));
    // This vector runs parallel to the list rows and holds 1-based group numbers. Rows come
    // highest entry first and skip missing groups, so a row index alone does not tell the group.
    groupRowNumbers.push_back(row.groupNumber);
  }
  if (groupList->rowCount > 0) {
    // Setting the index only marks the row, so the control event is raised as well to act on the
    // choice.
    groupList->selectedIndex = 0;
    OnControlEvent(kIdGroupList, 0);
  }
}

// Fetches the chosen group's status document and rebuilds the channel list from it. A row outside
// the list gives group -1, which leaves the channel list empty and makes OnEnterChannel refuse to
// go on.
void KNSelectServerScene::OnGroupChosen(int row) {
  const KeptNotice kept(*NoticePanel);
  NoticePanel->SetText(StrDef(23), 0);
  NoticePanel->Show(1, 0);
  const int group = row >= 0 && row < static_cast<int>(groupRowNumbers.size()) ? groupRowNumbers[row] - 1 : -1;
  // The buffer starts zeroed, so when no group is chosen it reads as an empty document.
  char document[kFetchBufferSize] = {};
  if (group >= 0) FetchUrlText(g_ServerList[group][0], document);
  // A count of -1 in slot 0 marks a document that could not be read. It is logged only when some
  // text arrived, so an empty answer goes unreported.
  const ServerStatus status = ReadServerStatus(document);
  if (document[0] != '\0' && status.counts[0] == -1)
    LogPrintf("Server status of group %d unreadable\r\n", group + 1);
  const int day = StatusDay(status.day, DayOfMonth());
  // The recount skips groups without channels, so their old values are cleared here.
  std::fill(std::begin(channelOfTheDay), std::end(channelOfTheDay), 0);
  RecountChannelsOfTheDay(channelOfTheDay, day);
  kept.Restore();
  if (channelList != nullptr) {
    channelList->Clear();
    channelRowSlots.clear();
    // Remembers whose channels are on screen, so that OnEnterChannel can tell when the selected
    // group row no longer matches them.
    channelListGroup = group;
    const int64_t utc = platform::WallClockSeconds();
    // Slot 0 holds the status address, so channels start at 1. Empty slots get no row: with slots
    // 1 and 3 filled, row 1 stands for slot 3, and channelRowSlots keeps that mapping.
    for (int k = 1; group >= 0 && k < kServerSlots; ++k) {
      if (g_ServerList[group][k][0] == '\0') continue;
      const int32_t users = status.counts[k];
      const bool badge = ChannelBadge(k, status.mode, day, utc);
      channelList->AddItem(new SListBoxServerItem(-1, ChannelRowText(group + 1, k, users).c_str(), 0, 0,
                                                  kChannelRowWidth, kRowHeight, users, badge ? 1 : 0));
      channelRowSlots.push_back(k);
    }
    channelList->SetVisible(1);
    if (channelList->rowCount > 0) channelList->selectedIndex = 0;
  }
  CompleteLauncherUpdate();
}

// Turns the two selected rows into a group and a slot, stores the address for the login and moves
// on to the login form. A bad selection or a full channel shows a notice and changes nothing.
void KNSelectServerScene::OnEnterChannel() {
  const int groupRow = groupList != nullptr ? groupList->GetSelectedIndex() : -1;
  const int channelRow = channelList != nullptr ? channelList->GetSelectedIndex() : -1;
  const bool groupOk = groupRow >= 0 && groupRow < static_cast<int>(groupRowNumbers.size()) &&
                       groupRowNumbers[groupRow] - 1 == channelListGroup;
  const bool channelOk = channelRow >= 0 && channelRow < static_cast<int>(channelRowSlots.size()) &&
                         channelRow < channelList->rowCount;
  if (!groupOk || !channelOk || channelListGroup < 0 ||
      g_ServerList[channelListGroup][channelRowSlots[channelRow]][0] == '\0') {
    Notice(24, 4000);
    return;
  }
  const int slot = channelRowSlots[channelRow];
  // The count is the one stored in the row when the list was filled, not a fresh one.
  const auto* row = dynamic_cast<const SListBoxServerItem*>(channelList->GetItem(channelRow));
  if (row != nullptr && row->userCount >= kChannelFullCount) {
    Notice(25, 4000);
    return;
  }
  if (g_ObjectManager != nullptr) {
    g_ObjectManager->ServerGroup = channelListGroup;
    g_ObjectManager->ServerChannel = slot;
  }
  // The address goes to both places because OnLoginPressed reads the application's copy and falls
  // back to the scene's own only when there is no application object.
  std::snprintf(serverAddress, sizeof serverAddress, "%s", g_ServerList[channelListGroup][slot]);
  if (g_App != nullptr) std::snprintf(g_App->ServerAddress, sizeof g_App->ServerAddress, "%s", serverAddress);
  LogPrintf("Servidor que conectara: \"%s\"\n", serverAddress);
  if (g_LoginProfile.SaveCredentials != 0) {
    // The profile keeps row positions, not the group and slot stored above. StepAutoLogin applies
    // them to the lists as rows again.
    g_LoginProfile.ServerGroup = groupRow;
    g_LoginProfile.ServerChannel = channelRow;
    SaveLoginProfile();
  }
  ShowLoginForm();
  if (ControlContainer != nullptr) {
    // With an account already filled in, the player only has the password left to type.
    const bool hasAccount = accountEdit != nullptr && accountEdit->GetEditText()[0] != '\0';
    ControlContainer->SetFocus(hasAccount ? static_cast<SControl*>(passwordEdit) : accountEdit);
  }
}
