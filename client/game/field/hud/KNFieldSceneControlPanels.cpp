// The control rows of the tab pages, the point spends, the shops and games with their own
// records, and the quest window.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/characters/KNHuman.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/data/SkillRules.h"
#include "game/core/net/ChatCommand.h"
#include "game/core/net/PlaySoundIndex.h"
#include "game/core/net/SendPacket.h"
#include "game/core/scene/TextLists.h"
#include "game/field/KNFieldScene.h"
#include "game/field/hud/FieldControlRows.h"
#include "game/field/hud/FieldWindowPlaces.h"
#include "game/field/scene/FieldRequests.h"
#include "game/field/scene/FieldScenePlacing.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SMessageBox.h"
#include "game/ui/grids/GridActionSupport.h"
#include "game/ui/grids/ItemRequests.h"
#include "game/ui/grids/SGridControl.h"

namespace {

using namespace fieldcontrolevents;
using fieldplacing::Hide;
using fieldplacing::Show;
using fieldwindows::Shown;
using gridaction::Ask;
using gridaction::Notice;
using gridaction::WarnInChat;
using S = KNFieldScene;

constexpr int kTabChosen = 527, kTabPlain = 528;
// The storage tabs' textures with the first, second or third page chosen.
constexpr int32_t kStorageTabTextures[3][3] = {{532, 533, 535}, {531, 534, 535}, {531, 533, 536}};
constexpr uint32_t kSkillBarPageText = 65643;
constexpr int kSkillBarSound = 53, kSpinSound = 338, kWindowSound = 51;
constexpr uint16_t kPointSpendType = 631, kReelSpinType = 702, kQuizAnswerType = 711, kMarketRequestType = 2568;
constexpr int kPointSpendSize = 20, kReelSpinSize = 20, kMarketRequestSize = 16;
constexpr int kCapEntry = 39, kStoreQuestionEntry = 144, kNoRoomEntry = 1;
constexpr int32_t kStakeMin = 1000, kStakeMax = 100000;
constexpr uint32_t kStakeText = 6416, kStakeGoldText = 6408, kStoreDescList = 6201, kStorePanel = 6185;
constexpr uint32_t kMarketWindow = 478471, kMarketGrid = 478473, kMarketTabs = 478484, kDonateWindow = 3000011;
constexpr uint32_t kFirstDonateGrid = 3000012, kDonateGrids = 12, kQuizPanelId = 1616;
constexpr uint32_t kQuestCheck = 65793, kDailyMissionLists = 1054276, kDailyMissionTab = 1054278;
// The quest arrays run in parallel: one tab index picks the button, the contents list and both
// text files. The contents ids don't keep an even step (the last is 1054271), so they are looked
// up and not computed.
constexpr uint32_t kQuestTabs[4] = {1054259, 1054262, 1054265, 1054268};
constexpr uint32_t kQuestContents[4] = {1054261, 1054264, 1054267, 1054271};
constexpr const char* kSubjectFiles[4] = {"UI\\QuestSubjects.txt", "UI\\QuestSubjects2.txt", "UI\\QuestSubjects3.txt",
                                          "UI\\QuestSubjects4.txt"};
constexpr const char* kContentFiles[4] = {"UI\\QuestContents.txt", "UI\\QuestContents2.txt", "UI\\QuestContents3.txt",
                                          "UI\\QuestContents4.txt"};
constexpr const char* kGameChoices[3] = {"rock", "paper", "scissor"};

SControl* C(S& s, uint32_t id) { return FindControl(s, id); }

CharacterRecord* Record() { return OwnCharacterRecord(); }
// A missing character record counts as no gold.
int32_t Gold() { return Record() != nullptr ? Record()->Gold : 0; }

// Ids that are missing or aren't buttons are skipped silently, so callers can pass any id.
void SetSelected(S& s, uint32_t id, bool selected) {
  if (auto* button = dynamic_cast<SButton*>(C(s, id))) button->ShowSelected(selected ? 1 : 0);
}

void SetTexture(S& s, uint32_t id, int32_t texture) {
  if (auto* panel = dynamic_cast<SPanel*>(C(s, id))) panel->SetTextureIndex(texture);
}

// Kind 0 is a point button and kind 1 an attribute button, with the index from 0 to 3 within its
// group. The first 12 bytes are left zero when the record goes to SendOwnRecord.
void SendPointSpend(int kind, int index) {
  uint8_t record[kPointSpendSize] = {};
  WriteU16(record + 12, static_cast<uint16_t>(kind));
  WriteU16(record + 14, static_cast<uint16_t>(index));
  SendOwnRecord(record, sizeof record, kPointSpendType);
}

// The four point buttons spend the first counter, the four attribute buttons the second
// within each attribute's cap; 1 when sent (and while dead), else 0.
int SpendPoint(S&, uint32_t id, int, uint32_t) {
  CharacterRecord* record = Record();
  // Without a record, or with no hit points left, the press is answered as handled but nothing is
  // sent.
  if (record == nullptr || record->Status.Hp <= 0) return 1;
  const bool attribute = id >= 65754;
  // The buttons of each group are 3 ids apart: 65722 gives (65722 - 65716) / 3 = 2, and 65763
  // gives (65763 - 65754) / 3 = 3.
  const int index = static_cast<int>((id - (attribute ? 65754 : 65716)) / 3);
  // The counter is only tested here; neither it nor the attribute is changed on the client by this
  // method.
  if (record->RecordValues[attribute ? 1 : 0] < 1) return 0;
  // The cap depends on the attribute, class, level and class tier, and applies to the attribute
  // buttons alone. An attribute already at its cap gets a notice and spends nothing.
  if (attribute && record->Status.Attributes[index] >=
                       GetStatPointCap(index, record->Class, record->Status.Level, GetLocalPlayerClassTier() == 2)) {
    Notice(kCapEntry, 2000);
    return 0;
  }
  SendPointSpend(attribute ? 1 : 0, index);
  return 1;
}

// Shows the stake and the gold that would remain after it. Call it after each change of the stake.
// The subtraction is done in 64 bits so it can't overflow.
void ShowStakeTexts(S& s) {
  char text[24];
  std::snprintf(text, sizeof text, "%6d", s.reelStake);
  fieldplacing::SetText(C(s, kStakeText), text);
  std::snprintf(text, sizeof text, "%10lld", static_cast<long long>(int64_t{Gold()} - s.reelStake));
  fieldplacing::SetText(C(s, kStakeGoldText), text);
}

int ChangeStake(S& s, uint32_t id, int, uint32_t) {
  // 6402 and 6403 lower the stake by 10000 and 1000, 6404 and 6405 raise it by the same amounts.
  const int32_t step = id == 6402 || id == 6404 ? 10000 : 1000;
  if (id <= 6403) {
    // Lowering stops at the minimum: 5000 less 10000 becomes 1000.
    s.reelStake = std::max(s.reelStake - step, kStakeMin);
  } else {
    // The gold left after the present stake must cover the whole step. With 50000 gold and a stake
    // of 45000, a step of 10000 is refused while 1000 is allowed.
    if (int64_t{Gold()} - s.reelStake < step) return 1;
    // Raising stops at the maximum: 95000 plus 10000 becomes 100000.
    s.reelStake = std::min(s.reelStake + step, kStakeMax);
  }
  ShowStakeTexts(s);
  return 1;
}

// All checks come before the record is sent, because the gold is taken locally straight
// afterwards. Reels that are still busy block a new spin.
int Spin(S& s, uint32_t, int, uint32_t) {
  if (fieldwindows::IsReelBusy(s.reelPanelA) || fieldwindows::IsReelBusy(s.reelPanelB)) return 1;
  const SGridControl* page = s.currentInventoryGrid;
  // One free cell is needed in the inventory page now chosen; space on other pages doesn't count.
  // A missing page gets the same warning as a full one.
  if (page == nullptr || page->FindFreeArea(1, 1).column < 0) {
    WarnInChat(kNoRoomEntry);
    return 1;
  }
  // A stake equal to all the gold is still allowed. With no record the gold is 0, so a positive
  // stake stops here, before Record() is used below.
  if (int64_t{Gold()} - s.reelStake < 0) return 1;
  uint8_t record[kReelSpinSize] = {};
  WriteU32(record + 12, 1);
  WriteU32(record + 16, static_cast<uint32_t>(s.reelStake));
  SendOwnRecord(record, sizeof record, kReelSpinType);
  // Each reel panel gets its own copy of the stake, so a later change of s.reelStake doesn't alter
  // the spin under way.
  for (SPanel* reel : {s.reelPanelA, s.reelPanelB})
    if (auto* panel = dynamic_cast<SReelPanel*>(reel)) panel->stake = s.reelStake;
  // Taken before RefreshStatusDisplay so that the display is refreshed with the lowered amount.
  Record()->Gold -= s.reelStake;
  PlaySoundIndex(kSpinSound);
  s.RefreshStatusDisplay(0);
  return 1;
}

// The type and the player's object id are written into the record here, since it goes through
// SendPacket and not SendOwnRecord. The remaining bytes stay zero.
void SendMarketRequest() {
  uint8_t record[kMarketRequestSize] = {};
  WriteU16(record + 4, kMarketRequestType);
  WriteU16(record + 6, OwnObjectId());
  SendPacket(record, sizeof record);
}

void SelectMarketTab(S& s, int tab) {
  SetSelected(s, kMarketTabs, tab == 0);
  SetSelected(s, kMarketTabs + 1, tab == 1);
  s.ShowMarketEntry(tab);
}

int ShowStoreDescription(S& s, uint32_t id, int, uint32_t) {
  // Each tab owns 20 entries of the text file: 6193 covers 20 to 39, and 6195, as tab 2, covers 60
  // to 79.
  const int tab = static_cast<int>(id - 6193);
  FillListFromColorTextRange(dynamic_cast<SListBox*>(C(s, kStoreDescList)), "UI\\hellStoredesc.txt", 20 + 20 * tab,
                             39 + 20 * tab);
  // Kept for the 6192 button, which passes it to Ask as the purpose of its question.
  s.controlValueB = static_cast<int32_t>(id);
  for (uint32_t button = 6193; button <= 6196; ++button)
    SetSelected(s, button, button == id && Shown(C(s, kStorePanel)));
  return 1;
}

// Clears the market's and the donation shop's grids and leaves for server selection.
int LeaveShops(S& s, uint32_t, int, uint32_t now) {
  if (auto* grid = dynamic_cast<SGridControl*>(C(s, kMarketGrid))) grid->Clear();
  // The grids are 4 ids apart, from 3000012 to 3000056; ids that hold no grid are passed over.
  for (uint32_t k = 0; k < kDonateGrids; ++k)
    if (auto* grid = dynamic_cast<SGridControl*>(C(s, kFirstDonateGrid + 4 * k))) grid->Clear();
  s.actionStamp1 = now;
  // The value is 0 here, whereas ConfirmDestination sends the same record with 1.
  SendOwnValueRecord(kPacketQuit, kPacketQuitSize, 0);
  return 1;
}

// Ids 1617 to 1619 index kGameChoices, so 1618 sends "paper". The panel is hidden at once, without
// waiting for a reply.
int PlayGame(S& s, uint32_t id, int, uint32_t) {
  std::vector<uint8_t> record = BuildChatCommand(OwnObjectId(), "_RPS_", kGameChoices[id - 1617]);
  SendPacketThrottled(record.data(), static_cast<int>(record.size()));
  Hide(C(s, kQuizPanelId));
  return 0;
}

// Quest tab 0..3: its subject and contents lists shown, the others hidden.
int ShowQuestTab(S& s, uint32_t id, int, uint32_t) {
  // The mission panel and the four quest tabs share the window, so it is put away before a tab is
  // shown.
  s.ShowDailyMissionPanel(false);
  for (int tab = 0; tab < 4; ++tab) {
    // The loop visits all four tabs, which clears the old choice without having to remember it.
    const bool chosen = kQuestTabs[tab] == id;
    SetSelected(s, kQuestTabs[tab], chosen);
    chosen ? Show(s.questLists[tab]) : Hide(s.questLists[tab]);
    chosen ? Show(C(s, kQuestContents[tab])) : Hide(C(s, kQuestContents[tab]));
  }
  Hide(s.control1054273);
  return 1;
}

int ShowQuestContents(S& s, uint32_t id, int code, uint32_t) {
  // The subject lists are 3 ids apart: 1054266 gives (1054266 - 1054260) / 3 = 2.
  const int tab = static_cast<int>(id - 1054260) / 3;
  // The code is the row chosen in the subject list, and each subject owns 20 entries: row 3 loads
  // 60 to 79.
  FillListFromColorTextRange(dynamic_cast<SListBox*>(C(s, kQuestContents[tab])), kContentFiles[tab], 20 * code,
                             20 * code + 19);
  return 0;
}

int ToggleQuestWindow(S& s, uint32_t, int, uint32_t) {
  SControl* window = s.questWindow;
  // Read before the flip, so it tells whether the window is about to open. A missing window counts
  // as not opening, and the switch goes off.
  const bool open = window != nullptr && window->visible == 0;
  FlipVisible(window);
  s.ShowSwitch(kQuestCheck, open);
  if (open) {
    const CharacterRecord* record = Record();
    // One above the player's level, or 1 without a record. The lists are refilled at each opening,
    // so a level gained in between is taken into account.
    const int limit = record != nullptr ? record->Status.Level + 1 : 1;
    // The last decimal digit of the first equipment slot's item index: 1234 gives 4.
    const int tier = record != nullptr ? record->Equipment[0].ItemIndex % 10 : 0;
    for (int tab = 0; tab < 4; ++tab) FillListFromNumberedText(s.questLists[tab], kSubjectFiles[tab], limit, tier);
    Show(C(s, kDailyMissionTab));
    const bool missions = std::any_of(std::begin(s.dailyMissionState), std::end(s.dailyMissionState),
                                      [](uint8_t b) { return b != 0; });
    // Sent through the dispatcher as if the tab had been pressed, so the tab's own row does the
    // showing. Any nonzero mission state byte opens the mission tab in place of the first quest
    // tab.
    s.OnControlEvent(missions ? kDailyMissionTab : kQuestTabs[0], 0);
  }
  PlaySoundIndex(kWindowSound);
  return 0;
}

// Searched after the window and chat rows, so ids used there never reach this table. The point,
// quest tab and subject ids are listed singly because their neighbours belong to other controls.
// Social rows turn an empty answer from OnSocialControl into 1.
constexpr ControlRow kRows[] = {
    {67076, 67079,
     [](S& s, uint32_t id, int, uint32_t) {
       const int page = static_cast<int>(id - 67076);
       // The scene switches the page first; the loop then brings the flags and tab textures into
       // line, exactly one of them marked as chosen.
       s.SelectInventoryTab(page);
       for (int i = 0; i < kInventoryPages; ++i) {
         s.inventoryTabFlags[i] = i == page ? 1 : 0;
         SetTexture(s, 67076 + static_cast<uint32_t>(i), i == page ? kTabChosen : kTabPlain);
       }
       return 0;
     }},
    {67332, 67334,
     [](S& s, uint32_t id, int, uint32_t) {
       const int page = static_cast<int>(id - 67332);
       for (int i = 0; i < kStoragePages; ++i) {
         i == page ? Show(s.storageGrids[i]) : Hide(s.storageGrids[i]);
         // The row is the chosen page and the column the tab being drawn: page 1 gives the
         // textures 531, 534 and 535.
         SetTexture(s, 67332 + static_cast<uint32_t>(i), kStorageTabTextures[page][i]);
       }
       // The current grid changes only if the chosen page has one, so it keeps its earlier value
       // and isn't set to null.
       if (s.storageGrids[page] != nullptr) s.currentStorageGrid = s.storageGrids[page];
       return 0;
     }},
    {65646, 65647,
     [](S& s, uint32_t id, int, uint32_t) {
       const int bar = static_cast<int>(id - 65646);
       for (int i = 0; i < 2; ++i) {
         i == bar ? Show(s.skillBarGrids[i]) : Hide(s.skillBarGrids[i]);
         SetSelected(s, 65646 + static_cast<uint32_t>(i), i == bar);
       }
       PlaySoundIndex(kSkillBarSound);
       DropFocus(s);
       fieldplacing::SetText(C(s, kSkillBarPageText), bar == 0 ? "1" : "2");
       // The first slot is selected again whenever the bar changes, so no slot choice carries over
       // from the other bar.
       s.SelectSkillBarSlot('1');
       s.miscState2[2] = bar;
       return 0;
     }},
    {65716, 65716, SpendPoint}, {65719, 65719, SpendPoint}, {65722, 65722, SpendPoint}, {65725, 65725, SpendPoint},
    {65754, 65754, SpendPoint}, {65757, 65757, SpendPoint}, {65760, 65760, SpendPoint}, {65763, 65763, SpendPoint},
    // The context menu, friend list, party list and trade accept button.
    {620, 623, [](S& s, uint32_t id, int code, uint32_t) { return s.OnSocialControl(id, code).value_or(1); }},
    {639, 644, [](S& s, uint32_t id, int code, uint32_t) { return s.OnSocialControl(id, code).value_or(1); }},
    {816, 818, [](S& s, uint32_t id, int code, uint32_t) { return s.OnSocialControl(id, code).value_or(1); }},
    {862, 863, [](S& s, uint32_t id, int code, uint32_t) { return s.OnSocialControl(id, code).value_or(1); }},
    {912, 915, [](S& s, uint32_t id, int code, uint32_t) { return s.OnSocialControl(id, code).value_or(1); }},
    {617, 617, [](S& s, uint32_t id, int code, uint32_t) { return s.OnSocialControl(id, code).value_or(1); }},
    {73729, 73729, [](S& s, uint32_t id, int code, uint32_t) { return s.OnSocialControl(id, code).value_or(1); }},
    {7602200, 7602204, [](S& s, uint32_t id, int code, uint32_t) { return s.OnSocialControl(id, code).value_or(1); }},
    {475138, 475139, [](S& s, uint32_t id, int code, uint32_t) { return s.OnSocialControl(id, code).value_or(1); }},
    {6192, 6192,
     [](S& s, uint32_t, int, uint32_t) {
       // A question already on screen must be answered first; asking now would replace it.
       if (s.QuestionBox == nullptr || s.QuestionBox->visible != 0) return 1;
       // The purpose is the tab id stored by ShowStoreDescription.
       Ask(StrDef(kStoreQuestionEntry), s.controlValueB, nullptr, s.controlValueA);
       return 1;
     }},
    {6193, 6196, ShowStoreDescription},
    {6401, 6401, Spin},
    {6402, 6405, ChangeStake},
    {478472, 478472, [](S& s, uint32_t, int, uint32_t) { return SelectMarketTab(s, 0), 1; }},
    {kMarketTabs, kMarketTabs + 1,
     [](S& s, uint32_t id, int, uint32_t) { return SelectMarketTab(s, static_cast<int>(id - kMarketTabs)), 1; }},
    {478480, 478480, [](S&, uint32_t, int, uint32_t) { return SendMarketRequest(), 1; }},
    {656434, 656434,
     [](S& s, uint32_t, int, uint32_t) {
       Show(C(s, kMarketWindow));
       // The window opens in any case, but the request needs a player.
       if (s.Player != nullptr) SendMarketRequest();
       return 0;
     }},
    {478486, 478486, [](S& s, uint32_t, int, uint32_t) { return Hide(C(s, kMarketWindow)), 1; }},
    {656433, 656433, [](S& s, uint32_t, int, uint32_t) { return Show(C(s, kDonateWindow)), 0; }},
    {3000015, 3000067, [](S& s, uint32_t id, int, uint32_t) { return s.OnDonateShopControl(id); }},
    {3000081, 3000082, [](S& s, uint32_t id, int, uint32_t) { return s.OnDonateShopControl(id); }},
    {65881, 65881, LeaveShops},
    {897, 900,
     [](S& s, uint32_t id, int, uint32_t) {
       Hide(s.quizPanel);
       // The answer is sent as 0 to 3, so button 899 sends 2.
       SendOwnValueRecord(kQuizAnswerType, 16, id - 897);
       return 1;
     }},
    {1617, 1619, PlayGame},
    {kQuestCheck, kQuestCheck, ToggleQuestWindow},
    {1054259, 1054259, ShowQuestTab}, {1054262, 1054262, ShowQuestTab},
    {1054265, 1054265, ShowQuestTab}, {1054268, 1054268, ShowQuestTab},
    {1054260, 1054260, ShowQuestContents}, {1054263, 1054263, ShowQuestContents},
    {1054266, 1054266, ShowQuestContents}, {1054269, 1054269, ShowQuestContents},
    {kDailyMissionLists, kDailyMissionLists + 1,
     [](S& s, uint32_t id, int code, uint32_t now) { return s.OnDailyMissionControl(id, code, now); }},
    {kDailyMissionTab, kDailyMissionTab,
     [](S& s, uint32_t, int, uint32_t) {
       s.ShowDailyMissionPanel(true);
       PlaySoundIndex(kWindowSound);
       return 1;
     }},
};

}  // namespace

std::span<const fieldcontrolevents::ControlRow> fieldcontrolevents::PanelRows() { return kRows; }
