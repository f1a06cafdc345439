#pragma once
// Turns SDL events into the window messages the game handles, and keeps the keyboard
// state behind GetKeyState (repeat bit, Ctrl/Shift/Alt, toggles).
#include <SDL.h>

#include <array>
#include <functional>
#include <vector>

#include "platform/KeyStates.h"
#include "platform/Messages.h"

namespace platform {

class SdlEventTranslator {
public:
  using WindowLookup = std::function<WindowHandle(uint32_t sdlWindowId)>;

  explicit SdlEventTranslator(WindowLookup lookup) : lookup_(std::move(lookup)) {}

  // The messages one event stands for, in the order the game would receive them.
  std::vector<Msg> Translate(const SDL_Event& event);

  // The keyboard as the events translated so far left it: bit 15 set while the key is
  // down, bit 0 toggled by each press. GetKeyState answers as of the messages taken.
  int16_t KeyState(int vk) const { return keys_.State(vk); }
  const KeyStates& Keys() const { return keys_; }

  // The virtual-key code of an SDL key, 0 for keys the game has no code for.
  static int VirtualKey(const SDL_Keysym& key);
  // The control character a key press types (Backspace, Tab, Enter, Esc, Ctrl+letter) with
  // the modifiers `keys` holds, or 0.
  static int ControlCharacter(int vk, const KeyStates& keys);
  // The left or right variant of the Shift, Ctrl or Alt key of a key message (its scan code
  // tells them apart), or 0 for other keys.
  static int SidedKey(WPARAM vk, LPARAM lParam);

private:
  std::vector<Msg> TranslateKey(const SDL_KeyboardEvent& key, bool down);
  std::vector<Msg> TranslateText(const SDL_TextInputEvent& text);
  std::vector<Msg> TranslateEditing(const SDL_TextEditingEvent& edit);
  std::vector<Msg> TranslateMouseButton(const SDL_MouseButtonEvent& button, bool down);
  std::vector<Msg> TranslateWindow(const SDL_WindowEvent& window);
  WPARAM MouseKeyFlags() const;
  bool Down(int vk) const { return keys_.Down(vk); }

  WindowLookup lookup_;
  KeyStates keys_;
  int lastX_ = 0, lastY_ = 0;          // pointer in client coordinates
  int windowX_ = 0, windowY_ = 0;      // window position on the screen
  WindowHandle focus_ = nullptr;       // the window holding the keyboard focus
  bool composing_ = false;             // the input method is composing text
};

}  // namespace platform
