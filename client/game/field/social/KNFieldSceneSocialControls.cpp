// What the player menu, the party list, the friends list and the trade's accept button ask
// of the scene: requests to the chosen player (party, trade, duel, guild, friend), the
// menu's pages, the friend list's whisper and accept, the party list's answer and
// selection, and the trade accept toggle.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "game/characters/KNHuman.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/KeyValueLines.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/data/MoveWindow.h"
#include "game/core/input/EventTranslator.h"
#include "game/core/net/SendPacket.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/field/combat/SkillCast.h"
#include "game/field/scene/FieldScenePlacing.h"
#include "game/render/RenderDevice.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/UIContext.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SCheckBox.h"
#include "game/ui/controls/SEditableText.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SListBoxItem.h"
#include "game/ui/controls/SMessageBox.h"

using namespace fieldplacing;

namespace {

constexpr uint32_t kMenu = 640, kPartyPanel = 475136, kPartyList = 475138, kChannelPopup = 90128;
constexpr uint32_t kTradeAccept = 617, kFriendsPanel = 7602201;
// Button 620 on the first page opens the second page, 642 opens the guild page, and 863 on the
// guild page opens the manage page.
constexpr uint32_t kFirstPage[] = {641, 642, 643, 620}, kSecondPage[] = {639, 621, 622, 623};
constexpr uint32_t kGuildPage[] = {816, 817, 862, 863}, kManagePage[] = {912, 913, 914, 915};
constexpr int kNoticeMs = 2000;
constexpr uint32_t kTradeToggleMs = 2000, kDoubleClickMs = 500;
// The trade record is 156 bytes: the accept mark is the byte at 152 and the partner's id the last
// word, at 154.
constexpr int32_t kRecruitGold = 1000000, kSubGuildGold = 50000000, kTradeSize = 156;
constexpr int kTradeGap = 5;  // cells short of the view distance
// The state of a party list row that holds an invitation still to be answered.
constexpr int32_t kInvitationRow = 1;

// Without an object manager the gold counts as 0, so the price tests refuse instead of letting a
// request through.
int32_t CarriedGold() { return g_ObjectManager != nullptr ? g_ObjectManager->OwnCharacter.Gold : 0; }
uint16_t OwnId() { return static_cast<uint16_t>(g_ObjectManager != nullptr ? g_ObjectManager->OwnObjectId : 0); }

template <class Ids>
void ShowAll(KNFieldScene& scene, const Ids& ids, bool shown) {
  // Ids that the layout does not hold are skipped, so a page can be switched even when some of its
  // buttons are missing.
  for (uint32_t id : ids)
    if (SControl* c = scene.Control(id)) c->SetVisible(shown ? 1 : 0);
}

using Ids = std::initializer_list<uint32_t>;

// A record with its header: size, type and the own id.
template <size_t N>
void Header(uint8_t (&p)[N], uint16_t type) {
  // N comes from the array's own type, so the size word cannot differ from the buffer. Bytes 2, 3
  // and 8 to 11 are not written here and keep the caller's zero fill.
  WriteU16(p, N);
  WriteU16(p + 4, type);
  WriteU16(p + 6, OwnId());
}

// A missing row and a row without text both give the empty string, which the friend code takes as
// no name.
std::string RowText(const SListBoxItem* row) {
  return row != nullptr && row->GetText() != nullptr ? row->GetText() : "";
}

bool InNoTradeArea(const KNHuman& h) {
  // The position is cut to whole cells before the test and the edges count as inside: z 1749.9
  // becomes 1749 and is in the area, x 2600.9 becomes 2600 and is not.
  const int x = static_cast<int>(h.x), z = static_cast<int>(h.z);
  return x >= 2601 && x <= 2651 && z >= 1702 && z <= 1749;
}

}  // namespace

// An empty result means the id is none of these controls. A number means the click was dealt with
// here, even when the request behind it was refused. For the two lists, code is the clicked row.
std::optional<int> KNFieldScene::OnSocialControl(uint32_t controlId, int code) {
  switch (controlId) {
    case 644: CloseMenuPanel(); return 0;
    case 620: ShowMenuPage(2); return 1;
    case 642: ShowMenuPage(3); return 0;
    case 863: ShowMenuPage(4); return 0;
    case 639: case 621: case 622: case 623: SendMenuAction(controlId); return 1;
    case 641: RequestParty(); return 0;
    case 643: RequestTrade(); return 0;
    case 816: case 818: return AskAboutMember(controlId);
    case 817: case 862: return AskAboutGuild(controlId);
    case 912: return RecruitMenuTarget();
    case 913: case 914: case 915: OnSubGuildButton(); return 0;
    case 73729: case 7602200: ToggleFriendsPanel(); return 1;
    case 7602203: RequestFriendship(); return 1;
    case 7602204:
      // The layout's panel comes first; friendsPanel stands in when the layout has none.
      Hide(Control(kFriendsPanel) != nullptr ? Control(kFriendsPanel) : friendsPanel);
      if (friendsButton != nullptr) friendsButton->SetSelected(0);
      return 1;
    case 7602202: OnFriendRowClick(code); return 1;
    case 475139: LeaveParty(); return 1;
    case kPartyList: OnPartyRowClick(code); return 1;
    case kTradeAccept: ToggleTradeAccept(); return 0;
    default: return std::nullopt;
  }
}

// menuTargetValue is left alone here; RequestParty and RequestTrade zero it themselves.
void KNFieldScene::CloseMenuPanel() {
  Hide(Control(kMenu));
  menuTargetId = 0;
}

// Pages 1 and 2 are compared directly, so asking for page 3 or 4 hides both of their button sets.
// The manage buttons are hidden for every page first, and page 4 then shows those that apply.
void KNFieldScene::ShowMenuPage(int page) {
  KNHuman* target = FindFieldHuman(menuTargetId);
  ShowAll(*this, kFirstPage, page == 1);
  ShowAll(*this, kSecondPage, page == 2);
  ShowAll(*this, kManagePage, false);
  if (page == 2) Show(Control(kMenu));
  if (page == 3) {
    ShowAll(*this, Ids{816, 862}, true);
    Hide(Control(817));
    ShowAll(*this, Ids{863}, target != nullptr && IsGuildInviteAllowed(target));
  }
  if (page == 4) {
    ShowAll(*this, kGuildPage, false);
    // When the target has left the field, the page stays without buttons, since the sets were
    // hidden above.
    if (target == nullptr) return;
    Show(Control(912));
    // 912 is offered for any target found because RecruitMenuTarget tests the guild itself; the
    // other three need a member the player may manage.
    ShowAll(*this, Ids{913, 914, 915}, CanManageGuildMember(target));
  }
}

void KNFieldScene::SendMenuAction(uint32_t controlId) {
  KNHuman* target = FindFieldHuman(menuTargetId);
  if (target == nullptr) return;
  // The ids do not run in order, so each is mapped by hand: 639 sends 0, 621 sends 1, 622 sends 2
  // and 623 sends 3.
  const int32_t subCode = controlId == 639 ? 0 : controlId == 621 ? 1 : controlId == 622 ? 2 : 3;
  uint8_t p[20] = {};
  Header(p, 0x39F);
  WriteU32(p + 12, static_cast<uint32_t>(target->Id));
  WriteU32(p + 16, static_cast<uint32_t>(subCode));
  SendPacketThrottled(p, sizeof p);
  CloseMenuPanel();
}

void KNFieldScene::RequestParty() {
  // The lookup uses menuTargetValue, and the same value goes into the record at 40.
  KNHuman* target = FindFieldHuman(menuTargetValue);
  const bool alive = Player != nullptr && !IsDeadHuman(*Player);
  if (target == nullptr || target->PartyMember != 0 || !alive) {
    menuTargetId = 0;
    return;
  }
  // Only row 0 is tested. While it is an invitation, the player is told by a notice and no request
  // goes out; an empty list or another kind of row gives null and lets the request pass.
  const auto* first = partyList != nullptr ? dynamic_cast<SListBoxPartyItem*>(partyList->GetItem(0)) : nullptr;
  if (first != nullptr && first->state == kInvitationRow) {
    ShowNoticeBar(StrDef(156), kNoticeMs);
    menuTargetId = 0;
    return;
  }
  uint8_t p[44] = {};
  Header(p, 0x37F);
  // KindByte counts from 1 and the record from 0, so 1 is sent as 0.
  p[12] = static_cast<uint8_t>(Player->Status.KindByte - 1);
  WriteU16(p + 14, static_cast<uint16_t>(Player->Status.Level));
  WriteU16(p + 16, static_cast<uint16_t>(Player->Status.MaxHp));
  WriteU16(p + 18, static_cast<uint16_t>(Player->Status.Hp));
  WriteU16(p + 20, static_cast<uint16_t>(Player->Id));
  // The name field runs from 22 to 39. At most 17 bytes are copied, so byte 39 stays zero as the
  // terminator and the id at 40 is not touched.
  std::memcpy(p + 22, Player->Name, std::min(sizeof Player->Name - 1, size_t{17}));
  WriteU32(p + 40, static_cast<uint32_t>(menuTargetValue));
  SendPacketThrottled(p, sizeof p);
  menuTargetValue = 0;
  CloseMenuPanel();
}

void KNFieldScene::RequestTrade() {
  KNHuman* target = FindFieldHuman(menuTargetId);
  if (target == nullptr || Player == nullptr || g_ObjectManager == nullptr) return;
  const float view = g_RenderDevice != nullptr ? g_RenderDevice->GetViewRange() : g_BaseViewRange;
  const int distance = CellDistance(static_cast<int>(Player->x), static_cast<int>(Player->z),
                                    static_cast<int>(target->x), static_cast<int>(target->z));
  // With a view range of 20 a target 15 cells away passes and one 16 away does not. A target too
  // far off leaves the menu and its target as they are.
  if (static_cast<float>(distance) > view - kTradeGap) return;
  // From here the target is forgotten even if one of the next tests refuses the trade.
  menuTargetId = 0;
  if (IsDeadHuman(*Player) || InNoTradeArea(*Player)) return;
  uint8_t* trade = g_ObjectManager->TradeBuffer;
  // A partner id alone does not block a new request, since it may be left over in the buffer; only
  // together with a visible trade window does it count as a running trade.
  if (ReadU16(trade + 154) != 0 && tradeWindow != nullptr && tradeWindow->visible != 0) {
    ShowNoticeBar(StrDef(35), kNoticeMs);
  } else {
    WriteU16(trade, kTradeSize);
    WriteU16(trade + 4, 0x383);
    WriteU16(trade + 6, OwnId());
    WriteU16(trade + 154, static_cast<uint16_t>(menuTargetValue));
    // The send works on a copy, so nothing it does to the bytes can reach the shared TradeBuffer,
    // which ToggleTradeAccept sends again later.
    uint8_t copy[kTradeSize];
    std::memcpy(copy, trade, kTradeSize);
    SendPacketThrottled(copy, kTradeSize);
  }
  menuTargetValue = 0;
  Hide(Control(kMenu));
}

int KNFieldScene::AskAboutMember(uint32_t controlId) {
  // The question carries menuTargetValue, so menuTargetId can be dropped before any test.
  menuTargetId = 0;
  if (QuestionBox == nullptr) return 1;
  // The question box is shared. A question already open is not replaced, or its answer would go to
  // the wrong target; only the menu closes.
  if (QuestionBox->visible != 0) {
    Hide(Control(kMenu));
    return 0;
  }
  QuestionBox->SetMessage(StrDef(controlId == 816 ? 36 : 159), static_cast<int32_t>(controlId), nullptr);
  QuestionBox->TargetId = menuTargetValue;
  QuestionBox->SetVisible(1);
  return 1;
}

int KNFieldScene::AskAboutGuild(uint32_t controlId) {
  if (QuestionBox == nullptr) return 1;
  if (QuestionBox->visible != 0) {
    Hide(Control(kMenu));
    return 0;
  }
  if (KNHuman* target = FindFieldHuman(menuTargetId)) {
    QuestionBox->SetMessage(StrDef(controlId == 817 ? 158 : 221), static_cast<int32_t>(controlId), nullptr);
    // Here TargetId is the target's guild, not the player's id as in AskAboutMember.
    QuestionBox->TargetId = target->GuildId;
    QuestionBox->SetVisible(1);
  }
  // Cleared after the lookup above, which still needs it. A target that is gone opens no question
  // but is forgotten all the same.
  menuTargetId = 0;
  return 1;
}

// Returns 0 only when the request was sent. The guild is tested before the gold, so a refusal
// shows one notice, and exactly 1000000 gold is enough. The gold is only compared here, not taken.
int KNFieldScene::RecruitMenuTarget() {
  KNHuman* target = FindFieldHuman(menuTargetId);
  if (target == nullptr) return 1;
  if (target->GuildId != 0) {
    ShowNoticeBar(StrDef(364), kNoticeMs);
    return 1;
  }
  if (CarriedGold() < kRecruitGold) {
    ShowNoticeBar(StrDef(155), kNoticeMs);
    return 1;
  }
  uint8_t p[20] = {};
  Header(p, 0x3D5);
  WriteU32(p + 12, static_cast<uint32_t>(target->Id));
  SendPacketThrottled(p, sizeof p);
  CloseMenuPanel();
  return 0;
}

void KNFieldScene::OnSubGuildButton() {
  KNHuman* target = FindFieldHuman(menuTargetId);
  int refusal = 0;
  if (target != nullptr) {
    const bool sameGuild = Player != nullptr && target->GuildId == Player->GuildId;
    // The order picks the notice: a target without a guild would also fail the same-guild test, so
    // it has to come first to get its own text. The price is tested last, once the target itself
    // is acceptable.
    if (target->GuildId == 0) refusal = 367;
    else if (!sameGuild) refusal = 365;
    else if (target->GuildRank >= 3 && target->GuildRank <= 8) refusal = 366;
    else if (CarriedGold() < kSubGuildGold) refusal = 155;
  }
  if (refusal != 0) {
    ShowNoticeBar(StrDef(refusal), kNoticeMs);
    return;
  }
  // The menu is only hidden afterwards, not closed through CloseMenuPanel, so menuTargetId stays
  // set while the name is being typed.
  PromptSubGuildName();
  Hide(Control(kMenu));
}

void KNFieldScene::RequestFriendship() {
  KNHuman* target = FindFieldHuman(menuTargetId);
  if (target == nullptr) return;
  // The name field need not end with a NUL, so its length is bounded by the field before it is
  // made into a string.
  const std::string name(target->Name, strnlen(target->Name, sizeof target->Name));
  // Code 1 asks for a friendship; AcceptPendingFriend sends 3 to accept one.
  SendFriendRequest(1, name.c_str());
  Hide(Control(kMenu));
  menuTargetId = 0;
}

void KNFieldScene::LeaveParty() {
  SControl* popup = Control(kChannelPopup);
  if (popup != nullptr && popup->visible != 0) return;
  uint8_t p[16] = {};
  // The record is nothing but its header, so the own id in it is all that names who leaves. The
  // panel is hidden at once, without waiting for an answer.
  Header(p, 0x37E);
  SendPacketThrottled(p, sizeof p);
  Hide(Control(kPartyPanel));
}

// Returns false when the name is not that of the pending request, and the caller then treats the
// click as an ordinary one. Both the friend list and the party list try this first.
bool KNFieldScene::AcceptPendingFriend(const std::string& name) {
  const std::string_view pending(pendingFriendName, strnlen(pendingFriendName, sizeof pendingFriendName));
  if (pendingFriendRequest == 0 || name.empty() || !EqualsIgnoringCase(name, pending)) return false;
  SendFriendRequest(3, name.c_str());
  ClearPendingFriendRequest();
  if (partyList != nullptr) partyList->Clear();
  Hide(Control(kPartyPanel));
  RefreshFriendList();
  return true;
}

void KNFieldScene::OnFriendRowClick(int row) {
  if (friendList == nullptr || friendList->mode != 0) return;
  // The name is a copy, so it does not depend on the row when accepting a request refreshes the
  // list.
  const std::string name = RowText(friendList->GetItem(row));
  if (name.empty() || AcceptPendingFriend(name)) return;
  const auto* record = std::find_if(std::begin(friendRecords), std::end(friendRecords), [&](const char(&f)[16]) {
    return EqualsIgnoringCase(std::string_view(f, strnlen(f, sizeof f)), name);
  });
  if (record == std::end(friendRecords)) return;
  // friendListState runs parallel to friendRecords, so the state is found by the record's index
  // and not by the row number.
  const size_t index = static_cast<size_t>(record - std::begin(friendRecords));
  const uint32_t now = UINow();
  // Slot 0 holds the time of the last click and slot 1 its row. Clicks on one row at 1000 and 1499
  // make a double click, at 1000 and 1500 they do not. The unsigned difference stays right when
  // the clock wraps.
  const bool second = friendSelection[1] == row && now - static_cast<uint32_t>(friendSelection[0]) < kDoubleClickMs;
  friendSelection[0] = static_cast<int32_t>(now), friendSelection[1] = row;
  auto* line = dynamic_cast<SEditableText*>(control65671);
  // If the state is not 1 or there is no chat line, a double click falls through and acts as a
  // single one.
  if (second && friendListState[index] == 1 && line != nullptr) {
    line->SetEditText(("/" + name + " ").c_str());
    if (ControlContainer != nullptr) ControlContainer->SetFocus(line);
    ShowAll(*this, Ids{65670, 65672}, true);
    return;
  }
  std::snprintf(whisperName, sizeof whisperName, "%s", name.c_str());
  // The toggle flips the box, which would switch whispering off when it was already on, so the two
  // calls after it ask for fixed states: 65679 on, 65675 off.
  ToggleWhisperCheck(1);
  ShowSwitch(65679, true);
  ShowSwitch(65675, false);
}

void KNFieldScene::OnPartyRowClick(int code) {
  if (partyList == nullptr) return;
  // A code outside the rows falls back to the selected row.
  const int index = code >= 0 && code < partyList->rowCount ? code : partyList->GetSelectedIndex();
  const auto* row = dynamic_cast<SListBoxPartyItem*>(partyList->GetItem(index));
  if (row == nullptr) return;
  // In this mode a click picks the target of a skill, so it must not reach the selection or
  // invitation handling below.
  if (partyList->mode == kSkillListMode) {
    CastSkillOnPartyRow(*row, UINow());
    return;
  }
  if (partyList->mode != 0) return;
  const std::string name = RowText(row);
  // Null when the member is not in the field; the uses below test for that.
  KNHuman* member = FindFieldHuman(row->memberId);
  if (row->state == kInvitationRow) {
    // Accepting a friend clears the party list, so the row must not be read after it; the short
    // circuit returns before memberId is looked at. An invitation already answered is not answered
    // twice.
    if (AcceptPendingFriend(name) || answeredInvitation == row->memberId) return;
    answeredInvitation = row->memberId;
    SendPartyAnswer(static_cast<uint16_t>(row->memberId), name.c_str());
    // Marked without waiting for the server, which also makes RequestParty refuse this player from
    // now on.
    if (member != nullptr) member->PartyMember = 1;
    return;
  }
  const bool modifier = g_EventTranslator != nullptr && g_EventTranslator->Ctrl != 0;
  if (!modifier) {
    // A dead or absent member leaves the current target unchanged.
    if (member != nullptr && !IsDeadHuman(*member)) SetSelectedTarget(member);
    return;
  }
  // With Ctrl held, the question opens only on the row that is already selected, and only for
  // member ids below 1000.
  if (index != partyList->GetSelectedIndex() || row->memberId >= 1000 || QuestionBox == nullptr) return;
  QuestionBox->SetMessage(name.substr(0, 127), 50001, nullptr);
  QuestionBox->TargetId = row->memberId;
  QuestionBox->SetVisible(1);
}

void KNFieldScene::ToggleTradeAccept() {
  const uint32_t now = UINow();
  // A press that comes too early also restarts the wait: after a toggle at 0, presses at 1500 and
  // 3000 are both refused, because the second is measured from 1500.
  if (now - tradeState < kTradeToggleMs) {
    ShowNoticeBar(StrDef(41), kNoticeMs);
    tradeState = now;
    return;
  }
  SControl* control = Control(kTradeAccept);
  // The accept control may be a check box or a button. Whichever cast succeeds gives the present
  // state, and with neither it counts as not accepted.
  auto* box = dynamic_cast<SCheckBox*>(control);
  auto* button = dynamic_cast<SButton*>(control);
  const int checked = box != nullptr ? box->isChecked : button != nullptr ? button->selected : 0;
  const int mark = checked != 0 ? 0 : 1;
  ShowSwitch(kTradeAccept, mark != 0);
  if (g_ObjectManager != nullptr) {
    uint8_t* trade = g_ObjectManager->TradeBuffer;
    // The mark is kept in the shared buffer, while the header is written only into the copy that
    // is sent.
    trade[152] = static_cast<uint8_t>(mark);
    uint8_t copy[kTradeSize];
    std::memcpy(copy, trade, kTradeSize);
    WriteU16(copy, kTradeSize);
    WriteU16(copy + 4, 0x383);
    WriteU16(copy + 6, OwnId());
    SendPacketThrottled(copy, kTradeSize);
  }
  tradeState = now;
}
