/*
 * Converts each SDL event into zero or more window messages, stamped with the time of translation.
 * Translate picks a helper by event type; the helper finds the target window through the lookup,
 * updates the remembered state and builds the messages. That state links events: key and button
 * states supply modifier flags, the last pointer and window positions give wheel messages their
 * place, and the composing flag pairs the start and end of input-method text. Events must
 * therefore be fed in the order they occurred.
 */
#include "platform/SdlEventTranslator.h"

#include "platform/Clock.h"
#include "platform/Cp1252.h"

namespace platform {
namespace {

// Works from the scan code, so keypad digits stay distinct from the main row whatever Num Lock
// says. SDL numbers keypad 0 after 9, hence its own case; 5 gives VK_NUMPAD0 + 1 + 4 = 0x65.
int KeypadKey(SDL_Scancode sc) {
  switch (sc) {
    case SDL_SCANCODE_KP_0: return VK_NUMPAD0;
    case SDL_SCANCODE_KP_DIVIDE: return VK_DIVIDE;
    case SDL_SCANCODE_KP_MULTIPLY: return VK_MULTIPLY;
    case SDL_SCANCODE_KP_MINUS: return VK_SUBTRACT;
    case SDL_SCANCODE_KP_PLUS: return VK_ADD;
    case SDL_SCANCODE_KP_ENTER: return VK_RETURN;
    case SDL_SCANCODE_KP_PERIOD: return VK_DECIMAL;
    default: break;
  }
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
    return VK_NUMPAD0 + 1 + (sc - SDL_SCANCODE_KP_1);
  return 0;
}

int NamedKey(SDL_Keycode k) {
  switch (k) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    // Both sides share one code here, as in the key messages; SidedKey recovers the side from the
    // scan code.
    case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT: case SDLK_RALT: return VK_MENU;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_PRINTSCREEN: return VK_SNAPSHOT;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_LGUI: return VK_LWIN;
    case SDLK_RGUI: return VK_RWIN;
    case SDLK_APPLICATION: return VK_APPS;
    case SDLK_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDLK_SCROLLLOCK: return VK_SCROLL;
    case SDLK_SEMICOLON: return VK_OEM_1;
    case SDLK_EQUALS: return VK_OEM_PLUS;
    case SDLK_COMMA: return VK_OEM_COMMA;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_PERIOD: return VK_OEM_PERIOD;
    case SDLK_SLASH: return VK_OEM_2;
    case SDLK_BACKQUOTE: return VK_OEM_3;
    case SDLK_LEFTBRACKET: return VK_OEM_4;
    case SDLK_BACKSLASH: return VK_OEM_5;
    case SDLK_RIGHTBRACKET: return VK_OEM_6;
    case SDLK_QUOTE: return VK_OEM_7;
    default: return 0;
  }
}

Msg Make(WindowHandle w, uint32_t message, WPARAM wp, LPARAM lp) {
  return Msg{w, message, wp, lp, timeGetTime()};
}

}  // namespace

int SdlEventTranslator::VirtualKey(const SDL_Keysym& key) {
  // The keypad goes first because its keys are recognised by position, the rest by the symbol the
  // keyboard layout gives them.
  if (int vk = KeypadKey(key.scancode)) return vk;
  const SDL_Keycode k = key.sym;
  if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
  if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
  if (k >= SDLK_F1 && k <= SDLK_F12) return VK_F1 + (k - SDLK_F1);
  // SDL's codes for F13 to F24 do not follow F12, so they need a range of their own: F14 gives
  // 0x70 + 12 + 1 = 0x7D.
  if (k >= SDLK_F13 && k <= SDLK_F24) return VK_F1 + 12 + (k - SDLK_F13);
  return NamedKey(k);
}

int SdlEventTranslator::SidedKey(WPARAM vk, LPARAM lParam) {
  // The message keeps the low byte of the SDL scan code; the right-hand modifiers follow
  // the left-hand ones there (Ctrl, Shift, Alt, the system key, then the right four).
  const auto scanCode = static_cast<int>((lParam >> 16) & 0xFF);
  // SDL numbers right Ctrl, Shift and Alt 228 to 230, and left ones 224 to 226. Scan code 229 with
  // VK_SHIFT thus yields VK_RSHIFT.
  const bool right = scanCode >= (SDL_SCANCODE_RCTRL & 0xFF) && scanCode <= (SDL_SCANCODE_RALT & 0xFF);
  switch (vk) {
    case VK_SHIFT: return right ? VK_RSHIFT : VK_LSHIFT;
    case VK_CONTROL: return right ? VK_RCONTROL : VK_LCONTROL;
    case VK_MENU: return right ? VK_RMENU : VK_LMENU;
    default: return 0;
  }
}

int SdlEventTranslator::ControlCharacter(int vk, const KeyStates& keys) {
  switch (vk) {
    case VK_BACK: return 0x08;
    case VK_TAB: return 0x09;
    case VK_RETURN: return 0x0D;
    case VK_ESCAPE: return 0x1B;
    default: break;
  }
  // Letters map to 1 to 26, so Ctrl+C gives 3. With Alt down too there is no control character,
  // because Ctrl+Alt can stand for AltGr, which types text.
  if (vk >= 'A' && vk <= 'Z' && keys.Down(VK_CONTROL) && !keys.Down(VK_MENU)) return vk - 'A' + 1;
  return 0;
}

WPARAM SdlEventTranslator::MouseKeyFlags() const {
  WPARAM flags = 0;
  if (Down(VK_LBUTTON)) flags |= MK_LBUTTON;
  if (Down(VK_RBUTTON)) flags |= MK_RBUTTON;
  if (Down(VK_MBUTTON)) flags |= MK_MBUTTON;
  if (Down(VK_SHIFT)) flags |= MK_SHIFT;
  if (Down(VK_CONTROL)) flags |= MK_CONTROL;
  return flags;
}

std::vector<Msg> SdlEventTranslator::Translate(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN: return TranslateKey(event.key, true);
    case SDL_KEYUP: return TranslateKey(event.key, false);
    case SDL_TEXTINPUT: return TranslateText(event.text);
    case SDL_TEXTEDITING: return TranslateEditing(event.edit);
    case SDL_KEYMAPCHANGED: {
      // The user switched keyboard layouts (or the desktop reloaded its key map).
      WindowHandle w = focus_ ? focus_ : lookup_(0);
      if (!w) return {};
      return {Make(w, WM_INPUTLANGCHANGE, 0, 0)};
    }
    case SDL_MOUSEMOTION: {
      WindowHandle w = lookup_(event.motion.windowID);
      // The position is stored even when no window matches, because wheel messages reuse it.
      lastX_ = event.motion.x;
      lastY_ = event.motion.y;
      if (!w) return {};
      return {Make(w, WM_MOUSEMOVE, MouseKeyFlags(), MakeLParam(lastX_, lastY_))};
    }
    case SDL_MOUSEBUTTONDOWN: return TranslateMouseButton(event.button, true);
    case SDL_MOUSEBUTTONUP: return TranslateMouseButton(event.button, false);
    case SDL_MOUSEWHEEL: {
      WindowHandle w = lookup_(event.wheel.windowID);
      if (!w || event.wheel.y == 0) return {};
      int delta = event.wheel.y * WHEEL_DELTA;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
      // The signed delta sits in the high word and the key flags in the low one. One notch back is
      // -120, or 0xFF88, giving 0xFF880000; the uint16_t step stops the sign from filling the bits
      // above.
      const WPARAM wp = (static_cast<WPARAM>(static_cast<uint16_t>(delta)) << 16) |
                        MouseKeyFlags();
      // Wheel messages carry screen coordinates, unlike the other mouse messages, so the window
      // position is added.
      return {Make(w, WM_MOUSEWHEEL, wp, MakeLParam(windowX_ + lastX_, windowY_ + lastY_))};
    }
    case SDL_WINDOWEVENT: return TranslateWindow(event.window);
    case SDL_QUIT: {
      // The session asks the program to end (a signal or the desktop): close the main window.
      WindowHandle w = focus_ ? focus_ : lookup_(0);
      if (!w) return {};
      return {Make(w, WM_CLOSE, 0, 0)};
    }
    default: return {};
  }
}

std::vector<Msg> SdlEventTranslator::TranslateKey(const SDL_KeyboardEvent& key, bool down) {
  const int vk = VirtualKey(key.keysym);
  WindowHandle w = lookup_(key.windowID);
  if (vk == 0) return {};
  // Must be read before the state changes below; it becomes bit 30, which tells a repeat from a
  // first press.
  const bool wasDown = Down(vk);
  // Bits 0 to 15 hold a repeat count of 1 and bits 16 to 23 the scan code. For the A key (scan
  // code 4) a press gives 0x00040001, a repeat 0x40040001 and the release 0xC0040001.
  LPARAM lp = 1 | (static_cast<LPARAM>(key.keysym.scancode & 0xFF) << 16);
  // Key states are updated even when no window takes the message.
  keys_.Set(vk, down);
  if (int sided = SidedKey(static_cast<WPARAM>(vk), lp)) keys_.Set(sided, down);
  if (!w) return {};

  // Read after the update, so pressing Alt sets bit 29 in its own message and releasing it does
  // not.
  const bool altHeld = Down(VK_MENU);
  // Alt and F10 are system keys themselves; other keys become so while Alt is held without Ctrl.
  const bool system = vk == VK_MENU || vk == VK_F10 || (altHeld && !Down(VK_CONTROL));
  if (altHeld) lp |= LPARAM{1} << 29;
  if (wasDown) lp |= LPARAM{1} << 30;
  if (!down) lp |= LPARAM{1} << 31;
  const uint32_t message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN)
                                : (system ? WM_SYSKEYUP : WM_KEYUP);
  return {Make(w, message, static_cast<WPARAM>(vk), lp)};
}

std::vector<Msg> SdlEventTranslator::TranslateEditing(const SDL_TextEditingEvent& edit) {
  WindowHandle w = lookup_(edit.windowID);
  if (!w) return {};
  const bool editing = edit.text[0] != '\0';
  // Only a change between empty and non-empty text is reported; further edits of a running
  // composition produce nothing.
  if (editing == composing_) return {};
  composing_ = editing;
  // An emptied composition was cancelled or committed: either way it has ended.
  return {Make(w, editing ? WM_IME_STARTCOMPOSITION : WM_IME_ENDCOMPOSITION, 0, 0)};
}

std::vector<Msg> SdlEventTranslator::TranslateText(const SDL_TextInputEvent& text) {
  WindowHandle w = lookup_(text.windowID);
  if (!w) return {};
  // Typed with the left Alt (a menu or accelerator key), a character is a system character
  // and no text; the right Alt is the AltGr of many layouts and types text.
  const uint32_t message = Down(VK_LMENU) && !Down(VK_CONTROL) ? WM_SYSCHAR : WM_CHAR;
  std::vector<Msg> out;
  if (composing_) {
    // Committed text ends the composition before its characters arrive.
    composing_ = false;
    // With the flag cleared, an empty editing event that follows finds no change and sends no
    // second end message.
    out.push_back(Make(w, WM_IME_ENDCOMPOSITION, 0, 0));
  }
  for (char32_t cp : Utf8ToCodePoints(text.text)) {
    // Characters the code page cannot hold arrive through the input method instead.
    const int byte = CodePointToCp1252(cp);
    if (byte > 0) out.push_back(Make(w, message, static_cast<WPARAM>(byte), 1));
  }
  return out;
}

std::vector<Msg> SdlEventTranslator::TranslateMouseButton(const SDL_MouseButtonEvent& button,
                                                          bool down) {
  WindowHandle w = lookup_(button.windowID);
  lastX_ = button.x;
  lastY_ = button.y;
  if (!w) return {};
  uint32_t base = 0;
  int vk = 0;
  switch (button.button) {
    case SDL_BUTTON_LEFT: base = WM_LBUTTONDOWN; vk = VK_LBUTTON; break;
    case SDL_BUTTON_RIGHT: base = WM_RBUTTONDOWN; vk = VK_RBUTTON; break;
    case SDL_BUTTON_MIDDLE: base = WM_MBUTTONDOWN; vk = VK_MBUTTON; break;
    default: return {};
  }
  // Updated before MouseKeyFlags runs, so a down message includes its own button's flag and an up
  // message does not.
  keys_.Set(vk, down);
  // Down, up and double click are consecutive message numbers for each button.
  const bool doubleClick = down && button.clicks >= 2 && button.clicks % 2 == 0;
  // For the right button this gives 0x0204 down, 0x0205 up and 0x0206 double click.
  const uint32_t message = base + (down ? (doubleClick ? 2 : 0) : 1);
  return {Make(w, message, MouseKeyFlags(), MakeLParam(button.x, button.y))};
}

std::vector<Msg> SdlEventTranslator::TranslateWindow(const SDL_WindowEvent& window) {
  WindowHandle w = lookup_(window.windowID);
  if (!w) return {};
  switch (window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      focus_ = w;
      // Activation runs from application to window to focus; losing the focus sends the reverse
      // order.
      return {Make(w, WM_ACTIVATEAPP, 1, 0), Make(w, WM_ACTIVATE, WA_ACTIVE, 0),
              Make(w, WM_SETFOCUS, 0, 0)};
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // Keys released while another window has the focus never reach us.
      keys_.Clear();
      return {Make(w, WM_KILLFOCUS, 0, 0), Make(w, WM_ACTIVATE, WA_INACTIVE, 0),
              Make(w, WM_ACTIVATEAPP, 0, 0)};
    case SDL_WINDOWEVENT_MINIMIZED:
      // The size message has a zero lParam here; the width and height come only with the
      // size-changed event.
      return {Make(w, WM_SYSCOMMAND, SC_MINIMIZE, 0), Make(w, WM_SIZE, SIZE_MINIMIZED, 0)};
    case SDL_WINDOWEVENT_MAXIMIZED:
      return {Make(w, WM_SYSCOMMAND, SC_MAXIMIZE, 0), Make(w, WM_SIZE, SIZE_MAXIMIZED, 0)};
    case SDL_WINDOWEVENT_RESTORED:
      return {Make(w, WM_SYSCOMMAND, SC_RESTORE, 0), Make(w, WM_SIZE, SIZE_RESTORED, 0)};
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      return {Make(w, WM_SIZE, SIZE_RESTORED, MakeLParam(window.data1, window.data2))};
    case SDL_WINDOWEVENT_MOVED:
      // Kept for the wheel messages' screen coordinates; both stay 0 until the first move event.
      windowX_ = window.data1;
      windowY_ = window.data2;
      return {Make(w, WM_MOVE, 0, MakeLParam(window.data1, window.data2))};
    case SDL_WINDOWEVENT_EXPOSED:
      return {Make(w, WM_PAINT, 0, 0)};
    case SDL_WINDOWEVENT_CLOSE:
      return {Make(w, WM_CLOSE, 0, 0)};
    default:
      return {};
  }
}

}  // namespace platform
