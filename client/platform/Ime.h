#pragma once
// The input method manager the game is written against: input contexts associated with
// windows, their open status and conversion and sentence modes, keyboard layouts with their
// names and descriptions. The desktop's text input (its input method composes text on its
// own) does not expose these modes, so contexts keep them as this layer's state, and the
// keyboard layout comes from a source that tests replace (platform/testing/ScriptedIme.h).
#include <cstdint>
#include <string>

#include "platform/Messages.h"

namespace platform {

struct InputContext;
using HIMC = InputContext*;
using HKL = uintptr_t;

// Conversion modes.
enum : uint32_t {
  IME_CMODE_ALPHANUMERIC = 0x0000, IME_CMODE_NATIVE = 0x0001, IME_CMODE_KATAKANA = 0x0002,
  IME_CMODE_FULLSHAPE = 0x0008, IME_CMODE_ROMAN = 0x0010,
};
// Sentence modes.
enum : uint32_t { IME_SMODE_NONE = 0x0000, IME_SMODE_PHRASEPREDICT = 0x0008 };
// WM_IME_SETCONTEXT's lParam: show every part of the input method's window.
inline constexpr LPARAM ISC_SHOWUIALL = static_cast<LPARAM>(0xC000000Fu);

// Contexts. A window starts with a default context of its own; a context made here lives
// until ImmDestroyContext. Calls with a context that does not exist fail.
HIMC ImmCreateContext();
bool ImmDestroyContext(HIMC context);
// Gives the window the context (null: none) and returns the one it had.
HIMC ImmAssociateContext(WindowHandle window, HIMC context);
HIMC ImmGetContext(WindowHandle window);
bool ImmReleaseContext(WindowHandle window, HIMC context);
bool ImmGetOpenStatus(HIMC context);
bool ImmSetOpenStatus(HIMC context, bool open);
bool ImmGetConversionStatus(HIMC context, uint32_t* conversion, uint32_t* sentence);
bool ImmSetConversionStatus(HIMC context, uint32_t conversion, uint32_t sentence);

// The keyboard layout in use; threadId 0 is the calling thread.
HKL GetKeyboardLayout(uint32_t threadId);
// The layout's identifier as eight hexadecimal digits ("00000409"); name holds 9 bytes.
bool GetKeyboardLayoutNameA(char* name);
// The input method's description of a layout, cut to fit the buffer and terminated; the
// length copied (0 for a layout without an input method). A null buffer asks for the length.
uint32_t ImmGetDescriptionA(HKL layout, char* buffer, uint32_t size);
// The caption of the window's default input-method window, cut to fit and terminated; its
// length.
int GetDefaultImeWindowText(WindowHandle window, char* buffer, int size);

// WM_IME_SETCONTEXT as the system handles it: the window's context becomes active or not
// (wParam) and remembers which parts of the input method's window to show (lParam).
void ImeDefaultSetContext(WindowHandle window, WPARAM active, LPARAM showFlags);
struct ImeContextDisplay {
  bool active = false;
  uint32_t showFlags = 0;
};
// What the last WM_IME_SETCONTEXT left for the context now associated with the window.
ImeContextDisplay ImeDisplayOf(WindowHandle window);

// Where the keyboard layout comes from.
class KeyboardLayoutSource {
public:
  virtual ~KeyboardLayoutSource() = default;
  virtual HKL Current() = 0;
  virtual std::string Name(HKL layout) = 0;          // eight hexadecimal digits
  virtual std::string Description(HKL layout) = 0;   // empty without an input method
};
void SetKeyboardLayoutSource(KeyboardLayoutSource* source);  // null: the desktop's

// A closing window's own context goes with it (the window layer calls this).
void ForgetImeWindow(WindowHandle window);

}  // namespace platform
