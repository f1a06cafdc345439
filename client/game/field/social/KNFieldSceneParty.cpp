// The party list the server keeps: members (0x37D), an invitation or a join (0x37F) and
// leaving (0x37E), with the party mark and minimap marker of the members in view. Each
// record lays the panel out for its rows at once: a frame builds its draw list before its
// HUD step does, so the first frame drawn with a new row would show the leave button still
// where the old rows ended, over the new one.
#include <cstring>

#include "game/characters/KNHuman.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/TextLines.h"
#include "game/core/net/PlaySoundIndex.h"
#include "game/core/net/SendPacket.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/chat/ChatRows.h"
#include "game/field/scene/FieldSceneControls.h"
#include "game/field/scene/FieldScenePlacing.h"
#include "game/field/KNFieldScene.h"
#include "game/field/combat/SkillCast.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SListBoxItem.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/UIContext.h"
#include "game/world/WorldCoordinates.h"

using namespace fieldplacing;

namespace {

// Keeps the party list box, and the party marks on characters, in step with the server's records.
// The member and join handlers read one record layout through ReadPartyRecord and turn it into a
// row with NewPartyRow; leaving finds the row again by member id. SetUpSocialPanels has to set
// partyList before rows can be kept. A row may belong to a member who is out of view, so character
// lookups are checked for null before use.
constexpr uint32_t kPartyPanel = 475136, kPartyCheck = 5742;
constexpr uint32_t kMemberMarker = 0xAAFFFF00, kInvitationText = 0xFFCCAAFF;
constexpr uint32_t kWhite = 0xFFFFFFFF, kAbsentMember = 0xFFAAAAFF;
constexpr int kJoinedEntry = 62, kAnswerHintEntry = 63, kChatSound = 33;
constexpr int32_t kInvitationRow = 1, kAbsentRow = 2;

SListBoxPartyItem* PartyRow(const SListBox& list, int32_t index) {
  return dynamic_cast<SListBoxPartyItem*>(list.GetItem(index));
}

SListBoxPartyItem* NewPartyRow(const PartyRecord& r, uint32_t colour, float width) {
  return new SListBoxPartyItem(r.name, colour, 0, 0, width, 20, r.memberId, r.secondId, r.index, r.hp, r.maxHp);
}

// A team marker for members standing in the arena's four tiles, else no marker at all.
void DropMemberMarker(KNHuman& member) {
  // A tile is 128 units wide, so the arena covers x 1024 to 1279 and z 1920 to 2175: x 1100 gives
  // 1100 >> 7 = 8, and z 2000 gives 15.
  const int tx = TruncCoordinate(member.x) >> 7, tz = TruncCoordinate(member.z) >> 7;
  const bool arena = (tx == 8 || tx == 9) && (tz == 15 || tz == 16);
  if (arena && (member.GroupValue == 1 || member.GroupValue == 2)) {
    member.SetMinimapMarker(member.GroupValue == 1 ? 0xAA0000FF : 0xAAFF0000);
    return;
  }
  // The pointer is cleared after the delete so that the character does not keep a freed marker.
  delete member.MinimapMarker;
  member.MinimapMarker = nullptr;
}

void DropPartyMark(KNHuman* member) {
  if (member == nullptr) return;
  member->PartyMember = 0;
  DropMemberMarker(*member);
}

}  // namespace

PartyRecord ReadPartyRecord(const uint8_t* packet) {
  PartyRecord r;
  r.secondId = static_cast<int8_t>(packet[12]);
  r.present = packet[13];
  r.index = ReadI16(packet + 14);
  r.maxHp = ReadI16(packet + 16);
  r.hp = ReadI16(packet + 18);
  r.memberId = ReadU16(packet + 20);
  std::memcpy(r.name, packet + 22, sizeof r.name - 1);
  return r;
}

void SendPartyAnswer(uint16_t memberId, const char* name) {
  uint8_t p[kPartyAnswerSize] = {};
  WriteU16(p, kPartyAnswerSize);
  WriteU16(p + 4, 0x3AB);
  WriteU16(p + 6, static_cast<uint16_t>(g_ObjectManager != nullptr ? g_ObjectManager->OwnObjectId : 0));
  WriteU16(p + 12, memberId);
  // At most 15 bytes of the name are taken; the zeroed buffer pads a shorter one.
  std::memcpy(p + 14, name, strnlen(name, 15));
  SendPacketThrottled(p, kPartyAnswerSize);
}

void KNFieldScene::SetUpSocialPanels() {
  partyList = As<SListBox>(475138);
  Hide(Control(kPartyPanel));
  BuildFriendsPanel();
  PlaceSystemList();
}

int KNFieldScene::OnPartyMemberPacket(const uint8_t* packet) {
  const PartyRecord r = ReadPartyRecord(packet);
  if (partyList != nullptr) {
    // The member's earlier row goes first, so that a repeated record replaces it instead of adding
    // a second row.
    if (SListBoxPartyItem* old = FindPartyRow(r.memberId)) partyList->DeleteItem(old);
    SListBoxPartyItem* row = NewPartyRow(r, r.present != 0 ? kWhite : kAbsentMember, 114);
    if (r.present == 0) row->state = kAbsentRow;
    partyList->AddItem(row);
  }
  if (KNHuman* member = FindFieldHuman(r.memberId)) {
    member->PartyMember = 1;
    member->SetMinimapMarker(kMemberMarker);
  }
  SControl* panel = Control(kPartyPanel);
  // Only ids 1 to 999 open a hidden panel; a record with another id still gets its row.
  if (panel != nullptr && panel->visible == 0 && r.memberId >= 1 && r.memberId <= 999) panel->SetVisible(1);
  RefreshPartyBuffIcons();
  return 1;
}

// One new row replaces whatever the list held. A present value of 0 means an open invitation here,
// while in OnPartyMemberPacket it marks the member as absent.
int KNFieldScene::OnPartyJoin(const uint8_t* packet) {
  const PartyRecord r = ReadPartyRecord(packet);
  if (partyList != nullptr) {
    SListBoxPartyItem* row = NewPartyRow(r, kWhite, 104);
    if (r.present == 0) row->state = kInvitationRow, answeredInvitation = 0;
    if (partyList->rowCount > 0) partyList->Clear();
    partyList->AddItem(row);
  }
  Show(Control(kPartyPanel));
  ShowSwitch(kPartyCheck, false);
  KNHuman* member = FindFieldHuman(r.memberId);
  if (member != nullptr) member->SetMinimapMarker(kMemberMarker);
  AddChatListRow(FillPattern(StrDef(kJoinedEntry), {r.name}), kInvitationText, chatrows::kWideRow);
  // Without automatic answering the player gets a second chat row and the panel's parts are
  // hidden. Otherwise the answer is sent at once, and a member in view is flagged without waiting
  // for a member record.
  if (autoPartyAnswer == 0) {
    AddChatListRow(FillPattern(StrDef(kAnswerHintEntry), {r.name}), kInvitationText, chatrows::kWideRow);
    for (uint32_t part : fieldcontrols::kPartyPanelParts) Hide(Control(part));
    Hide(Control(fieldcontrols::kPartyEmptyHint));
  } else {
    SendPartyAnswer(r.memberId, r.name);
    if (member != nullptr) member->PartyMember = 1;
  }
  lastChatTime = UINow();
  PlaySoundIndex(kChatSound);
  RefreshPartyBuffIcons();
  return 1;
}

// A member id of 0 ends the whole party. Another id removes one row, and an id that has no row
// drops no member's mark.
int KNFieldScene::OnPartyLeave(const uint8_t* packet) {
  if (partyList == nullptr) return 0;
  const int32_t memberId = ReadI32(packet + 12);
  if (memberId != 0) {
    if (SListBoxPartyItem* row = FindPartyRow(memberId)) {
      DropPartyMark(FindFieldHuman(memberId));
      partyList->DeleteItem(row);
    }
  } else {
    if (Player != nullptr) Player->PartyMember = 0;
    // The marks go before Clear because the member ids are read from the rows.
    for (int32_t i = 0; i < partyList->rowCount; ++i)
      if (const SListBoxPartyItem* row = PartyRow(*partyList, i)) DropPartyMark(FindFieldHuman(row->memberId));
    partyList->Clear();
  }
  // A single remaining row is not kept as a party: when one of two rows leaves, the list is
  // emptied and the player's own flag reset.
  if (partyList->rowCount == 1) {
    partyList->Clear();
    if (Player != nullptr) Player->PartyMember = 0;
  }
  RefreshPartyBuffIcons();
  return 1;
}

// Rows of another item type are passed over; null means that the member has no row or that there
// is no list.
SListBoxPartyItem* KNFieldScene::FindPartyRow(int32_t memberId) const {
  if (partyList == nullptr) return nullptr;
  for (int32_t i = 0; i < partyList->rowCount; ++i)
    if (SListBoxPartyItem* row = PartyRow(*partyList, i); row != nullptr && row->memberId == memberId) return row;
  return nullptr;
}
