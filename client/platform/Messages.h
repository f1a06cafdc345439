/*
 * Defines the vocabulary that the event translator, the message queue and window procedures share.
 * SdlEventTranslator fills a Msg for each input or window event, MessageQueue stores it by value,
 * and a WindowProc takes the first four fields as separate arguments. What wParam and lParam mean
 * depends on the message number; positions and sizes travel in lParam, packed by MakeLParam and
 * read back with the two signed word helpers. Some groups of values are used in arithmetic, so
 * their spacing matters as much as their names.
 */
#pragma once
// The window-message model the game is written against: message numbers, virtual-key
// codes and flags with the values the game's code and data use.
#include <cstdint>

namespace platform {

class Window;
using WindowHandle = Window*;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using WindowProc = LRESULT (*)(WindowHandle, uint32_t message, WPARAM, LPARAM);

// The translator fills this by position as {window, message, wParam, lParam, time}, so the field
// order must stay. The defaults describe a WM_NULL for no window.
struct Msg {
  WindowHandle window = nullptr;
  uint32_t message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  uint32_t time = 0;  // system milliseconds when it was posted
};

// Packs two 16-bit values, masking `low` so that a negative one cannot spill into the high half.
// MakeLParam(-5, 10) gives 0x000AFFFB, from which LowWordSigned reads -5 and HighWordSigned 10.
// Going through uint32_t keeps the bits above 31 clear where LPARAM is 64 bits wide.
constexpr LPARAM MakeLParam(int low, int high) {
  return static_cast<LPARAM>(static_cast<uint32_t>((static_cast<uint32_t>(high) << 16) |
                                                   (static_cast<uint32_t>(low) & 0xFFFF)));
}
// The cast to int16_t restores the sign, which a pointer left of or above the client area needs:
// 0xFFFB reads as -5, not 65531.
constexpr int16_t LowWordSigned(LPARAM v) { return static_cast<int16_t>(v & 0xFFFF); }
constexpr int16_t HighWordSigned(LPARAM v) { return static_cast<int16_t>((v >> 16) & 0xFFFF); }

// Messages.
enum : uint32_t {
  WM_NULL = 0x0000, WM_CREATE = 0x0001, WM_DESTROY = 0x0002, WM_MOVE = 0x0003,
  WM_SIZE = 0x0005, WM_ACTIVATE = 0x0006, WM_SETFOCUS = 0x0007, WM_KILLFOCUS = 0x0008,
  WM_PAINT = 0x000F, WM_CLOSE = 0x0010, WM_QUIT = 0x0012, WM_ACTIVATEAPP = 0x001C,
  WM_SETCURSOR = 0x0020, WM_DRAWITEM = 0x002B, WM_INPUTLANGCHANGE = 0x0051,
  WM_KEYDOWN = 0x0100, WM_KEYUP = 0x0101, WM_CHAR = 0x0102, WM_SYSKEYDOWN = 0x0104,
  WM_SYSKEYUP = 0x0105, WM_SYSCHAR = 0x0106, WM_IME_STARTCOMPOSITION = 0x010D,
  WM_IME_ENDCOMPOSITION = 0x010E, WM_IME_COMPOSITION = 0x010F, WM_COMMAND = 0x0111,
  WM_SYSCOMMAND = 0x0112, WM_TIMER = 0x0113, WM_MOUSEMOVE = 0x0200,
  // For each button, up is down + 1 and double click is down + 2; TranslateMouseButton computes
  // the message from the down number and relies on this spacing.
  WM_LBUTTONDOWN = 0x0201, WM_LBUTTONUP = 0x0202, WM_LBUTTONDBLCLK = 0x0203,
  WM_RBUTTONDOWN = 0x0204, WM_RBUTTONUP = 0x0205, WM_RBUTTONDBLCLK = 0x0206,
  WM_MBUTTONDOWN = 0x0207, WM_MBUTTONUP = 0x0208, WM_MBUTTONDBLCLK = 0x0209,
  WM_MOUSEWHEEL = 0x020A, WM_IME_SETCONTEXT = 0x0281, WM_IME_NOTIFY = 0x0282,
  WM_IME_CHAR = 0x0286, WM_CUT = 0x0300, WM_COPY = 0x0301, WM_PASTE = 0x0302,
  WM_USER = 0x0400,
};

// WM_SYSCOMMAND commands, WM_SIZE kinds, WM_ACTIVATE states.
enum : uint32_t {
  SC_MINIMIZE = 0xF020, SC_MAXIMIZE = 0xF030, SC_CLOSE = 0xF060, SC_KEYMENU = 0xF100,
  SC_RESTORE = 0xF120,
};
enum : uint32_t { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2 };
enum : uint32_t { WA_INACTIVE = 0, WA_ACTIVE = 1, WA_CLICKACTIVE = 2 };

// Mouse-message key state flags (wParam).
enum : uint32_t {
  MK_LBUTTON = 0x0001, MK_RBUTTON = 0x0002, MK_SHIFT = 0x0004, MK_CONTROL = 0x0008,
  MK_MBUTTON = 0x0010,
};
inline constexpr int WHEEL_DELTA = 120;

// Window styles and show commands.
enum : uint32_t {
  // WS_CAPTION covers two bits. Window.cpp draws a border only when WS_POPUP is absent and at
  // least one caption bit is set.
  WS_POPUP = 0x80000000u, WS_VISIBLE = 0x10000000u, WS_CAPTION = 0x00C00000u,
  WS_SYSMENU = 0x00080000u, WS_MINIMIZEBOX = 0x00020000u,
};
enum : int {
  SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWMINIMIZED = 2, SW_SHOWMAXIMIZED = 3, SW_SHOW = 5,
  SW_MINIMIZE = 6, SW_RESTORE = 9,
};

// Virtual-key codes. Letters and digits are their upper-case ASCII codes.
enum : int {
  VK_LBUTTON = 0x01, VK_RBUTTON = 0x02, VK_MBUTTON = 0x04, VK_BACK = 0x08, VK_TAB = 0x09,
  VK_CLEAR = 0x0C, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12,
  VK_PAUSE = 0x13, VK_CAPITAL = 0x14, VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21,
  VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26,
  VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_SNAPSHOT = 0x2C, VK_INSERT = 0x2D, VK_DELETE = 0x2E,
  VK_LWIN = 0x5B, VK_RWIN = 0x5C, VK_APPS = 0x5D, VK_NUMPAD0 = 0x60, VK_MULTIPLY = 0x6A,
  VK_ADD = 0x6B, VK_SEPARATOR = 0x6C, VK_SUBTRACT = 0x6D, VK_DECIMAL = 0x6E,
  // The function keys are consecutive: VK_F1 + 23 is 0x87, VK_F24. VirtualKey counts from VK_F1 to
  // reach the unnamed ones between.
  VK_DIVIDE = 0x6F, VK_F1 = 0x70, VK_F10 = 0x79, VK_F12 = 0x7B, VK_F24 = 0x87,
  VK_NUMLOCK = 0x90, VK_SCROLL = 0x91, VK_LSHIFT = 0xA0, VK_RSHIFT = 0xA1,
  VK_LCONTROL = 0xA2, VK_RCONTROL = 0xA3, VK_LMENU = 0xA4, VK_RMENU = 0xA5,
  VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB, VK_OEM_COMMA = 0xBC, VK_OEM_MINUS = 0xBD,
  VK_OEM_PERIOD = 0xBE, VK_OEM_2 = 0xBF, VK_OEM_3 = 0xC0, VK_OEM_4 = 0xDB, VK_OEM_5 = 0xDC,
  VK_OEM_6 = 0xDD, VK_OEM_7 = 0xDE, VK_OEM_102 = 0xE2,
};

// Message-box styles and answers.
enum : uint32_t {
  MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_YESNO = 0x4, MB_ICONERROR = 0x10,
  MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30, MB_ICONINFORMATION = 0x40,
  MB_SYSTEMMODAL = 0x1000,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

}  // namespace platform
