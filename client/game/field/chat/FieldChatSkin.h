#pragma once
// The chat's skin "NUI\chat.rnt": eleven texture sets cut from it, made once per process;
// without the file (or a set) the chat keeps its built-in look.
#include <cstdint>

class SControlContainer;
class SListBox;

struct ChatSkin {
  int32_t sets[11] = {};
  int32_t state = -2;  // -2 not tried, -1 tried and failed, 0 made
};

inline constexpr const char* kChatSkinFile = "NUI\\chat.rnt";

// The skin, or null when it is missing; only the first call tries to make it.
const ChatSkin* GetChatSkin();
// Forgets the skin so that the next call tries again (tests).
void ForgetChatSkin();
// Puts the skin on the chat's filter buttons, its panels and the list's scroll bar.
void ApplyChatSkin(SControlContainer* container, SListBox* chatList);
