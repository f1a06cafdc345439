// Stand-ins until the party, kill-log and map records are bound: each answers as the
// handler will and changes nothing.
#include "game/field/KNFieldScene.h"

int KNFieldScene::OnKillLog(const uint8_t*) { return 1; }
int KNFieldScene::OnPartyMemberPacket(const uint8_t*) { return 1; }
// Without a party list the walk goes on.
int KNFieldScene::OnPartyLeave(const uint8_t*) { return partyList != nullptr ? 1 : 0; }
int KNFieldScene::OnPartyJoin(const uint8_t*) { return 1; }
int KNFieldScene::OnMapAttributeRect(const uint8_t*) { return 1; }
// The friends panel and its requests: nothing shows or is sent.
void KNFieldScene::ToggleFriendsPanel() {}
void KNFieldScene::SendFriendRequest(int32_t, const char*) {}
