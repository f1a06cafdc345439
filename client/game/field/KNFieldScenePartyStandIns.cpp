// Stand-ins until the party, kill-log and map records are bound: each answers as the
// handler will and changes nothing.
#include "game/field/KNFieldScene.h"

int KNFieldScene::OnKillLog(const uint8_t*) { return 1; }
int KNFieldScene::OnPartyMemberPacket(const uint8_t*) { return 1; }
// Without a party list the walk goes on.
int KNFieldScene::OnPartyLeave(const uint8_t*) { return partyList != nullptr ? 1 : 0; }
int KNFieldScene::OnPartyJoin(const uint8_t*) { return 1; }
int KNFieldScene::OnMapAttributeRect(const uint8_t*) { return 1; }
// The context menu, friend list, party list and trade accept button: nothing happens.
int KNFieldScene::OnContextMenuControl(uint32_t, int) { return 1; }
