// The channel window: the channels of the own server group with their user counts, and
// the choice of one, which the frame step's countdown carries out.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/core/data/GameDataFiles.h"
#include "game/core/data/GameTables.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/field/hud/ChannelStatusReads.h"
#include "game/field/hud/ChannelWindowList.h"
#include "game/field/hud/FieldWindowPlaces.h"
#include "game/field/scene/FieldScenePlacing.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SListBoxItem.h"
#include "game/ui/controls/SMessagePanel.h"
#include "platform/Clock.h"

namespace {

constexpr uint32_t kChannelWindow = 12288, kChannelList = 12289;
constexpr int kRowWidth = 133, kRowHeight = 18;
constexpr int32_t kFullUsers = 500;
constexpr int kFullEntry = 25;
constexpr int32_t kFullNoticeMs = 4000;
constexpr int kReadingNoticeEntry = 23;  // "reading the servers", shown without a time limit

constexpr const char* kReadingRow = "Consultando os canais...";

int OwnGroup() { return g_ObjectManager != nullptr ? g_ObjectManager->ServerGroup : -1; }
int Today() { return platform::GetLocalTime().day; }

}  // namespace

// The window shows at once; while its status documents are read off the window thread, the
// list holds one row saying so, which enters no channel, and the notice bar says so too.
void KNFieldScene::ShowChannelWindow() {
  ShowMessage(StrDef(kReadingNoticeEntry), 0);
  if (NoticePanel != nullptr) readingNotice = NoticePanel->label->GetText();
  auto* list = As<SListBox>(kChannelList);
  if (list == nullptr) return;
  LoadServerList();
  std::vector<std::string> addresses;
  BuildChannelWindowRows(OwnGroup(), Today(), [&](const char* address) {
    if (address[0] != '\0') addresses.emplace_back(address);
    return std::string();
  });
  list->Clear();
  channelRowCount = 0;
  list->AddItem(new SListBoxServerItem(-1, kReadingRow, 0, 0, kRowWidth, kRowHeight, -1, 0));
  channelStatus.Start(std::move(addresses));
  fieldplacing::Show(list);
  fieldplacing::Show(Control(kChannelWindow));
}

void KNFieldScene::StepChannelWindow() {
  if (std::optional<ChannelStatusReads::Documents> documents = channelStatus.TakeIfDone()) FillChannelList(*documents);
  if (!fieldwindows::Shown(Control(kChannelWindow))) HideReadingNotice();
}

// The reading notice has no time limit: it goes once the list is read or the window is
// closed, unless another notice has taken its place meanwhile. The bar is compared with the
// notice as it showed it (blanks for '_', a long entry cut), not with the string entry.
void KNFieldScene::HideReadingNotice() {
  if (!readingNotice) return;
  if (NoticePanel != nullptr && NoticePanel->visible != 0 && NoticePanel->label->GetText() == *readingNotice)
    NoticePanel->Show(0, 0);
  readingNotice.reset();
}

void KNFieldScene::FillChannelList(const ChannelStatusReads::Documents& documents) {
  auto* list = As<SListBox>(kChannelList);
  if (list == nullptr) return;
  const std::vector<ChannelWindowRow> rows = BuildChannelWindowRows(OwnGroup(), Today(), [&](const char* address) {
    const auto found = documents.find(address);
    return found != documents.end() ? found->second : std::string();
  });
  list->Clear();
  channelRowCount = 0;
  for (const ChannelWindowRow& row : rows) {
    if (channelRowCount == kChannelWindowRows) break;
    list->AddItem(new SListBoxServerItem(row.state, row.text.c_str(), 0, 0, kRowWidth, kRowHeight, row.count, 0));
    channelRowSlots[channelRowCount++] = row.slot;
  }
  HideReadingNotice();
}

void KNFieldScene::ChooseChannelRow(int row, uint32_t now) {
  auto* list = As<SListBox>(kChannelList);
  if (list == nullptr || row < 0 || row >= channelRowCount || row >= list->rowCount) return;
  const auto* item = dynamic_cast<const SListBoxServerItem*>(list->GetItem(row));
  if (item != nullptr && item->userCount >= kFullUsers) {
    ShowStrDefMessage(kFullEntry, 0, kFullNoticeMs);
    return;
  }
  // Each row enters its own channel slot, whatever rows stand before it.
  if (channelRowSlots[row] == 0) return;
  chosenChannel = channelRowSlots[row];
  actionStamp4 = now;
  delayedSendState[1] = 1;
}
