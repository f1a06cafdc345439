// Stand-ins until the chat and notice records are bound: each answers as the handler will
// and shows nothing.
#include "game/field/KNFieldScene.h"

// A party member's line: the walk goes on.
int KNFieldScene::OnPartyMessageLine(const uint8_t*) { return 0; }
// A party line of a member out of view: the walk goes on.
int KNFieldScene::OnWhisperPacket(const uint8_t*) { return 0; }
// A line of a speaker out of view.
int KNFieldScene::OnChatMessage(const uint8_t*) { return 1; }
int KNFieldScene::OnNoticeTexts(const uint8_t*) { return 1; }
int KNFieldScene::OnChatTextPacket(const uint8_t*) { return 1; }
// The chat line's channel prefix and the channel panel's layout.
void KNFieldScene::SetChatPrefix() {}
void KNFieldScene::LayoutChatPanel() {}
// The chat line's events, the channel buttons and the slash-word memory.
int KNFieldScene::OnChatLineEvent(int) { return 1; }
void KNFieldScene::SelectChatChannelByControl(uint32_t) {}
void KNFieldScene::RememberSlashWord(std::string_view) {}
