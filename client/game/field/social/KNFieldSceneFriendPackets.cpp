// The friend list as the server keeps it: the whole list, or one friend's state.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "game/core/data/LittleEndian.h"
#include "game/field/KNFieldScene.h"

namespace {

constexpr int kFriends = 30, kNameSize = 16;
constexpr int kNamesOffset = 16, kOnlineOffset = 496, kSecondStateOffset = 526;

// Names compare without regard to (ASCII) case.
bool SameName(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  }
  return *a == *b;
}

// A name field of a record, cut to 15 characters and terminated.
void CopyName(char (&to)[kNameSize], const uint8_t* field) {
  const char* from = reinterpret_cast<const char*>(field);
  const size_t length = strnlen(from, kNameSize - 1);
  std::memcpy(to, from, length);
  to[length] = '\0';
}

}  // namespace

int KNFieldScene::OnFriendListPacket(const uint8_t* packet) {
  std::memset(friendRecords, 0, sizeof(friendRecords));
  std::memset(friendListState, 0, sizeof(friendListState));
  std::memset(friendSecondState, 0, sizeof(friendSecondState));
  for (int i = 0; i < kFriends; ++i) {
    const uint8_t* name = packet + kNamesOffset + kNameSize * i;
    if (name[0] == 0) continue;  // entries keep their places
    CopyName(friendRecords[i], name);
    friendListState[i] = packet[kOnlineOffset + i];
    friendSecondState[i] = packet[kSecondStateOffset + i];
  }
  // A request to someone now on the list has been answered.
  if (pendingFriendRequest != 0 && pendingFriendName[0] != '\0') {
    const bool listed = std::any_of(std::begin(friendRecords), std::end(friendRecords),
                                    [this](const char* name) { return SameName(name, pendingFriendName); });
    if (listed) {
      pendingFriendRequest = 0;
      pendingFriendId = 0;
      std::memset(pendingFriendName, 0, sizeof(pendingFriendName));
      pendingFriendBlink[0] = pendingFriendBlink[1] = 0;
    }
  }
  RefreshFriendList();
  return 1;
}

// An empty name names no friend (it would match the first free entry).
int KNFieldScene::OnFriendStatePacket(const uint8_t* packet) {
  char name[kNameSize];
  CopyName(name, packet + 12);
  for (int i = 0; i < kFriends && name[0] != '\0'; ++i) {
    if (!SameName(friendRecords[i], name)) continue;
    friendListState[i] = packet[28];
    friendSecondState[i] = packet[32];
    break;
  }
  RefreshFriendList();
  return 1;
}
