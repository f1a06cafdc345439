// The friends panel: a small draggable list of up to 30 friends (online white, offline
// grey) under a blinking pending request, its toggle button, the requests sent to the
// server and the request the server passes on, and the panel's place kept in
// "friend_ui.ini".
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/characters/KNHuman.h"
#include "game/core/data/KeyValueLines.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/net/PlaySoundIndex.h"
#include "game/core/net/SendPacket.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/field/chat/ChatRows.h"
#include "game/field/combat/SkillCast.h"
#include "game/field/scene/FieldScenePlacing.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/UIContext.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SListBoxItem.h"
#include "game/ui/controls/SScrollBar.h"
#include "game/ui/controls/SText.h"
#include "game/ui/layout/UIScale.h"
#include "platform/Files.h"

using namespace fieldplacing;

namespace {

// Keeps the friends panel in step with the scene's friend arrays and its single pending request.
// BuildFriendsPanel creates the controls; until it has run, the layout methods find null pointers
// and return. RefreshFriendList empties the list box and fills it again, the request first, then
// has ResizeFriendsPanel fit the panel to the row count. An incoming request fills the pending
// fields that AddFriendRequestRow draws from, and an outgoing one leaves as a fixed-size record.
constexpr uint32_t kPanel = 7602201, kToggle = 7602200, kAccept = 7602204, kList = 7602202, kAmigo = 7602203;
constexpr uint32_t kPartyPanel = 475136, kPartyCheck = 5742, kOtherPlayerWindow = 640;
constexpr uint32_t kOffline = 0xFFAAAAAA, kRequestText = 0xFFCCAAFF, kMemberMarker = 0xAAFFFF00;
constexpr int kFriends = 30, kChatSound = 33, kToggleTexture = 98, kBackgroundSet = 226;
constexpr const char* kPositionFile = "friend_ui.ini";

// A value of the file as a finite number, or none.
bool ReadPosition(std::string_view value, float& out) {
  const std::string text(value);
  const double v = std::strtod(text.c_str(), nullptr);
  // An overflowing number reads as infinity and the text "nan" as not-a-number; both are refused
  // before out is written.
  if (!std::isfinite(v) || std::fabs(v) > 1e9) return false;
  out = static_cast<float>(v);
  return true;
}

// A coordinate kept in [low, high] when the span fits.
float HeldInside(float at, float span, float area, float offset) {
  // clamp needs its lower bound at or below its upper one, so a span too wide for the area stays
  // where it is. With area 800, offset 10 and span 24, position 790 becomes 800 - 10 - 24 = 766.
  if (span > area - 2 * offset) return at;
  return std::clamp(at, offset, area - offset - span);
}

}  // namespace

// A file with pos_x alone counts as no saved place. When a key is repeated its last line decides,
// so a refused last value withdraws an earlier good one.
FriendPanelPosition ParseFriendPanelPosition(std::string_view text) {
  FriendPanelPosition p;
  bool hasX = false, hasY = false;
  ForEachKeyValue(text, [&](std::string_view key, std::string_view value) {
    if (EqualsIgnoringCase(key, "pos_x")) hasX = ReadPosition(value, p.x);
    else if (EqualsIgnoringCase(key, "pos_y")) hasY = ReadPosition(value, p.y);
  });
  p.found = hasX && hasY;
  return p;
}

void KNFieldScene::BuildFriendsPanel() {
  if (ControlContainer == nullptr) return;
  auto* panel = new SPanel(-2, 0, 0, 115, 300, 0x00000000, 4);
  panel->draggable = 1;
  panel->SetControlID(kPanel);
  ControlContainer->AddControl(panel);
  friendsPanel = panel;
  auto* background = new SPanel(kBackgroundSet, 0, 0, 108, 270, 0xFFFFFFFF, 4);
  background->acceptsMouse = 0;
  panel->AddChild(background);
  panel->AddChild(new SText(-2, "Amigos", 0xFFFFFFFF, 0, 0, 108, 16, 0, 0, 1, 1));
  friendList = new SListBox(-1, kFriends, 13, 7, 12, 108, 260, 0x77777777, 4, 1, 2);
  friendList->SetControlID(kList);
  friendList->SetEventListener(ControlContainer);
  panel->AddChild(friendList);
  friendAcceptButton = new SButton(-1, 50, 280, 76, 21, 0x77777777, 0, "Sair");
  friendAcceptButton->SetControlID(kAccept);
  friendAcceptButton->SetEventListener(ControlContainer);
  panel->AddChild(friendAcceptButton);
  friendsButton = new SButton(kToggleTexture, 0, 0, 24, 24, 0xFFFFFFFF, 0, "Amigos");
  friendsButton->SetControlID(kToggle);
  friendsButton->SetEventListener(ControlContainer);
  ControlContainer->AddControl(friendsButton);
  // The load moves both the panel and the toggle button and reads their sizes, so it waits until
  // both exist.
  LoadFriendPanelPosition(1);
  panel->fixedPlacement = friendsButton->fixedPlacement = 1;
  panel->SetVisible(0), friendsButton->SetVisible(0);
  ResizeFriendsPanel();
  if (SControl* window = Control(kOtherPlayerWindow)) {
    friendAmigoButton = new SButton(-1, 96, 153, 70, 21, 0x77777777, 0, "Amigo");
    friendAmigoButton->SetControlID(kAmigo);
    friendAmigoButton->SetEventListener(ControlContainer);
    friendAmigoButton->SetVisible(0);
    window->AddChild(friendAmigoButton);
  }
}

// At scale 1, 3 rows give a height of 3 * 20 + 30 = 90, and from 14 rows on (which would need 310)
// the cap of 300 applies. An empty list shrinks the panel to 50 and hides the button.
void KNFieldScene::ResizeFriendsPanel() {
  if (friendsPanel == nullptr || friendList == nullptr) return;
  const float s = g_UIScale;
  const int n = friendList->rowCount;
  friendsPanel->SetSize(friendsPanel->width, n == 0 ? 50 * s : std::min((n * 20.0f + 30) * s, 300 * s));
  if (friendAcceptButton == nullptr) return;
  const float rowsShown = static_cast<float>(std::max(friendList->visibleRows, 1));
  // Counting rows from topRow lets the button follow the last row as the list scrolls. With 30
  // rows, topRow 17, a list height of 260 and 13 visible rows, a row is 20 high and y is 13 * 20 +
  // 30 = 290 at scale 1.
  const float y = n == 0 ? 20 * s : static_cast<float>(n - friendList->topRow) * friendList->height / rowsShown + 30 * s;
  friendAcceptButton->SetPos(50 * s, y);
  friendAcceptButton->SetVisible(n > 0 ? 1 : 0);
}

void KNFieldScene::RefreshFriendList() {
  if (friendList == nullptr) return;
  friendList->Clear();
  if (pendingFriendRequest != 0 && pendingFriendName[0] != '\0') AddFriendRequestRow();
  for (int i = 0; i < kFriends; ++i) {
    // Free places are skipped, so row numbers in the box need not match array indices; a request
    // row shifts them further.
    if (friendRecords[i][0] == '\0') continue;
    const std::string name(friendRecords[i], strnlen(friendRecords[i], sizeof friendRecords[i]));
    friendList->AddItem(new SListBoxItem(name.c_str(), friendListState[i] == 1 ? 0xFFFFFFFF : kOffline, 0, 0, 104, 20,
                                         0x77777777, 1));
  }
  ResizeFriendsPanel();
}

void KNFieldScene::AddFriendRequestRow() {
  auto* row = new SListBoxPartyItem(pendingFriendName, 0xFFFFFFFF, 0, 0, 104, 20, pendingFriendId,
                                    pendingFriendBlink[0], pendingFriendBlink[1], 100, 100);
  row->blinkName = 1;
  friendList->AddItem(row);
}

void KNFieldScene::ToggleFriendsPanel() {
  if (friendsPanel == nullptr) return;
  const int shown = friendsPanel->visible != 0 ? 0 : 1;
  friendsPanel->SetVisible(shown);
  if (friendsButton != nullptr) friendsButton->SetSelected(shown);
  if (shown != 0) ResizeFriendsPanel();
}

// The zero-filled record holds its size at 0, opcode 0x906 at 4, the player's id at 6, the
// subcommand at 12 and the name at 16. Without a player or a name nothing is sent.
void KNFieldScene::SendFriendRequest(int32_t subCommand, const char* name) {
  if (Player == nullptr || name == nullptr || name[0] == '\0') return;
  uint8_t p[kFriendRequestSize] = {};
  WriteU16(p, kFriendRequestSize);
  WriteU16(p + 4, 0x906);
  WriteU16(p + 6, static_cast<uint16_t>(Player->Id));
  WriteU32(p + 12, static_cast<uint32_t>(subCommand));
  // A longer name is cut to 15 bytes.
  std::strncpy(reinterpret_cast<char*>(p + 16), name, 15);
  SendPacketThrottled(p, kFriendRequestSize);
}

// Resets the pending fields only; a request row already in the list box stays until the list is
// next cleared or rebuilt.
void KNFieldScene::ClearPendingFriendRequest() {
  pendingFriendRequest = 0;
  pendingFriendId = 0;
  pendingFriendName[0] = '\0';
  pendingFriendBlink[0] = pendingFriendBlink[1] = 0;
}

// A packet without a name is consumed with no effect. One request is held at a time, so a newer
// one overwrites the older.
int KNFieldScene::OnFriendRequest(const uint8_t* packet) {
  if (packet == nullptr || packet[16] == '\0') return 1;
  pendingFriendRequest = 1;
  pendingFriendId = ReadI32(packet + 12);
  std::memset(pendingFriendName, 0, sizeof pendingFriendName);
  // Copying one byte less than the field holds, over zeroed memory, keeps the name terminated even
  // when the packet fills it.
  std::memcpy(pendingFriendName, packet + 16, sizeof pendingFriendName - 1);
  pendingFriendBlink[0] = packet[32];
  pendingFriendBlink[1] = ReadI16(packet + 34);
  if (friendList != nullptr) {
    if (friendList->rowCount > 0) friendList->Clear();
    AddFriendRequestRow();
  }
  Show(Control(kPartyPanel));
  ShowSwitch(kPartyCheck, false);
  if (KNHuman* requester = FindFieldHuman(pendingFriendId)) requester->SetMinimapMarker(kMemberMarker);
  // Plain chat rows, not system texts (no "[Zef]> " head).
  AddChatListRow(std::string(pendingFriendName) + " deseja ser seu amigo.", kRequestText, chatrows::kWideRow);
  AddChatListRow("Clique no nome piscando para aceitar.", kRequestText, chatrows::kWideRow);
  PlaySoundIndex(kChatSound);
  lastChatTime = UINow();
  return 1;
}

// A saved place is used only when apply is 1. Without one the panel goes 8 scaled units under the
// party panel, whatever apply is. The toggle button's place is not read from the file but derived
// from the kPartyCheck control.
void KNFieldScene::LoadFriendPanelPosition(int apply) {
  if (friendsPanel == nullptr) return;
  FriendPanelPosition saved;
  if (std::FILE* file = platform::OpenFile(kPositionFile, "r")) {
    const std::vector<uint8_t> bytes = platform::ReadWholeFile(file);
    saved = ParseFriendPanelPosition(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  const float s = g_UIScale;
  if (saved.found) {
    if (apply == 1) {
      float x = std::max(saved.x, 0.0f), y = std::max(saved.y, 0.0f);
      // A panel crossing the right or lower edge is pulled back: width 115 at x 950 in a client
      // 1000 wide gives 885.
      if (x + friendsPanel->width > ClientWidth()) x = ClientWidth() - friendsPanel->width;
      if (y + friendsPanel->height > ClientHeight()) y = ClientHeight() - friendsPanel->height;
      friendsPanel->SetPos(x, y);
    }
  } else if (SControl* party = Control(kPartyPanel)) {
    friendsPanel->SetPos(party->x, party->y + party->height + 8 * s);
  }
  if (friendsButton == nullptr) return;
  if (SControl* check = Control(kPartyCheck)) friendsButton->SetPos(check->x, check->y - 28 * s);
  friendsButton->SetPos(HeldInside(friendsButton->x, friendsButton->width, fieldplacing::ScreenWidth(), g_UIOffsetX),
                        HeldInside(friendsButton->y, friendsButton->height, fieldplacing::ScreenHeight(), g_UIOffsetY));
}

// The system list takes the chat list's width and sits above it with a small gap. At scale 1 a
// chat list at y 300 puts it at 300 - 80 - 4.825 = 215.175; one at y 60 would give a negative
// place, so the floor of 4.825 applies.
void KNFieldScene::PlaceSystemList() {
  auto* list = As<SListBox>(5695);
  if (list == nullptr || chatList == nullptr) return;
  const float sx = g_UIScaleX, sy = g_UIScaleY;
  list->SetSize(chatList->width, 80 * sy);
  list->SetPos(chatList->x, std::max(4.825f * sx, chatList->y - 80 * sy - 4.825f * sx));
  list->visibleRows = 5;
  Hide(list->scrollBar);
  list->SetVisible(1);
}
