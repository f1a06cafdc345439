#pragma once
// The window thread's message functions, shaped as the game uses them: post and send,
// peek and wait, translate and dispatch to the window procedure, the key state.
#include <cstdint>

#include "platform/Messages.h"

namespace platform {

// Queues a message for the window thread; any thread may call it. Fails for a window
// that is not open (a null window posts a thread message).
bool PostMessage(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Calls the window procedure at once, on the calling thread.
LRESULT SendMessage(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam);

// Takes (remove) or looks at the next message; false when none waits.
bool PeekMessage(Msg& msg, bool remove);
// Waits for the next message; false when it is WM_QUIT.
bool GetMessage(Msg& msg);
// Posts WM_CHAR for key presses that type a control character (Backspace, Tab, Enter,
// Esc, Ctrl+letter); printable characters arrive as WM_CHAR from the text input itself.
// The character is the next message taken, ahead of keys already waiting: Enter opens
// the chat line before the letters typed right after it arrive.
bool TranslateMessage(const Msg& msg);
LRESULT DispatchMessage(const Msg& msg);
// What a window does with a message its procedure passes on: WM_CLOSE destroys the
// window, system commands minimise, maximise, restore or close it.
LRESULT DefWindowProc(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam);

// Bit 15: the key is down; bit 0: toggled (Caps Lock and the like).
int16_t GetKeyState(int virtualKey);

}  // namespace platform
