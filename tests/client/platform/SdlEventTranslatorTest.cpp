/*
 * Feeds hand-built SDL events to an SdlEventTranslator and checks the Windows-style messages that
 * come back. The fixture's helpers each fill in one kind of event for the one known window and
 * return the resulting list. Every test gets a fresh translator, but within a test it remembers
 * held keys, focus and an open composition, so the order of events matters and a key left down
 * affects later checks.
 */
#include "platform/SdlEventTranslator.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace platform;

// A made-up address that is only compared, never dereferenced here.
WindowHandle const kWindow = reinterpret_cast<WindowHandle>(0x10);
constexpr uint32_t kWindowId = 3;

class SdlEventTranslatorTest : public ::testing::Test {
protected:
  // Maps an SDL window id to a handle; null for any other id marks the window as unknown.
  SdlEventTranslator translator{[](uint32_t id) { return id == kWindowId ? kWindow : nullptr; }};

  // Without a scan code the translator has only the key symbol to go by, which is enough for the
  // tests that leave it out.
  std::vector<Msg> Key(uint32_t type, SDL_Keycode sym, SDL_Scancode scan = SDL_SCANCODE_UNKNOWN) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = kWindowId;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scan;
    return translator.Translate(e);
  }
  std::vector<Msg> Text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = kWindowId;
    // The event starts zeroed and the last byte is never written, so the text stays terminated
    // even if it is cut short.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return translator.Translate(e);
  }
  std::vector<Msg> Button(uint32_t type, uint8_t button, int x, int y, uint8_t clicks = 1) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = kWindowId;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.clicks = clicks;
    return translator.Translate(e);
  }
  std::vector<Msg> WindowEvent(uint8_t event, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = kWindowId;
    e.window.event = event;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return translator.Translate(e);
  }
};

TEST_F(SdlEventTranslatorTest, KeysBecomeVirtualKeyCodes) {
  struct Case {
    SDL_Keycode sym;
    SDL_Scancode scan;
    int vk;
  };
  const Case cases[] = {
      {SDLK_a, SDL_SCANCODE_A, 'A'},           {SDLK_z, SDL_SCANCODE_Z, 'Z'},
      {SDLK_7, SDL_SCANCODE_7, '7'},           {SDLK_F1, SDL_SCANCODE_F1, VK_F1},
      {SDLK_F12, SDL_SCANCODE_F12, VK_F12},    {SDLK_RETURN, SDL_SCANCODE_RETURN, VK_RETURN},
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, VK_ESCAPE},
      {SDLK_MINUS, SDL_SCANCODE_MINUS, VK_OEM_MINUS},
      {SDLK_EQUALS, SDL_SCANCODE_EQUALS, VK_OEM_PLUS},
      {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
      {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, VK_ADD},
      {SDLK_KP_5, SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5},
      {SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT},
      {SDLK_LCTRL, SDL_SCANCODE_LCTRL, VK_CONTROL},
  };
  for (const Case& c : cases) {
    auto down = Key(SDL_KEYDOWN, c.sym, c.scan);
    auto up = Key(SDL_KEYUP, c.sym, c.scan);
    ASSERT_EQ(down.size(), 1u) << c.vk;
    EXPECT_EQ(down[0].message, WM_KEYDOWN) << c.vk;
    EXPECT_EQ(down[0].wParam, static_cast<WPARAM>(c.vk));
    EXPECT_EQ(down[0].window, kWindow);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].message, WM_KEYUP);
    // Bit 31 of lParam is set on a release, as in Windows key messages.
    EXPECT_TRUE(up[0].lParam & (LPARAM{1} << 31)) << "transition bit";
  }
}

TEST_F(SdlEventTranslatorTest, RepeatsCarryThePreviousStateBitAndKeyStateFollows) {
  auto first = Key(SDL_KEYDOWN, SDLK_w, SDL_SCANCODE_W);
  // A second press with no release between. The event's own repeat field stays zero, so bit 30 has
  // to come from the translator's memory of held keys.
  auto repeat = Key(SDL_KEYDOWN, SDLK_w, SDL_SCANCODE_W);
  EXPECT_FALSE(first[0].lParam & (LPARAM{1} << 30));
  EXPECT_TRUE(repeat[0].lParam & (LPARAM{1} << 30));
  // The high bit, 0x8000, means the key is down.
  EXPECT_TRUE(translator.KeyState('W') & 0x8000);
  Key(SDL_KEYUP, SDLK_w, SDL_SCANCODE_W);
  EXPECT_FALSE(translator.KeyState('W') & 0x8000);
}

TEST_F(SdlEventTranslatorTest, ModifiersAreTrackedAndAltMakesSystemKeys) {
  Key(SDL_KEYDOWN, SDLK_LCTRL);
  EXPECT_TRUE(translator.KeyState(VK_CONTROL) & 0x8000);
  // One press sets both the general code and the left-hand one.
  EXPECT_TRUE(translator.KeyState(VK_LCONTROL) & 0x8000);
  // Control characters count from the letter's place in the alphabet: 'C' is 67, and 67 - 64 = 3.
  // Without Ctrl the answer is 0, meaning none.
  EXPECT_EQ(SdlEventTranslator::ControlCharacter('C', translator.Keys()), 3);
  Key(SDL_KEYUP, SDLK_LCTRL);
  EXPECT_EQ(SdlEventTranslator::ControlCharacter('C', translator.Keys()), 0);

  EXPECT_EQ(Key(SDL_KEYDOWN, SDLK_LALT)[0].message, WM_SYSKEYDOWN);
  // Alt is still held from the line above, which makes X a system key and sets bit 29.
  auto altX = Key(SDL_KEYDOWN, SDLK_x);
  EXPECT_EQ(altX[0].message, WM_SYSKEYDOWN);
  EXPECT_TRUE(altX[0].lParam & (LPARAM{1} << 29)) << "context bit";
  Key(SDL_KEYUP, SDLK_x);
  EXPECT_EQ(Key(SDL_KEYUP, SDLK_LALT)[0].message, WM_SYSKEYUP);
  // F10 is a system key even with Alt released.
  EXPECT_EQ(Key(SDL_KEYDOWN, SDLK_F10)[0].message, WM_SYSKEYDOWN);
}

TEST_F(SdlEventTranslatorTest, CompositionAndLayoutChangesBecomeImeMessages) {
  // Sends one composition update and returns only the message numbers it caused.
  auto editing = [&](const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    e.edit.windowID = kWindowId;
    std::strncpy(e.edit.text, utf8, sizeof e.edit.text - 1);
    std::vector<uint32_t> messages;
    for (const Msg& m : translator.Translate(e)) messages.push_back(m.message);
    return messages;
  };
  using Messages = std::vector<uint32_t>;
  EXPECT_EQ(editing(""), Messages{});  // nothing was being composed
  EXPECT_EQ(editing("n"), Messages{WM_IME_STARTCOMPOSITION});
  // The composition is already open, so a longer text adds no message; only the change to empty
  // text closes it.
  EXPECT_EQ(editing("ni"), Messages{});
  EXPECT_EQ(editing(""), Messages{WM_IME_ENDCOMPOSITION});
  editing("n");
  auto committed = Text("a");  // committed text ends the composition first
  ASSERT_EQ(committed.size(), 2u);
  EXPECT_EQ(committed[0].message, WM_IME_ENDCOMPOSITION);
  EXPECT_EQ(committed[1].message, WM_CHAR);
  // The commit above closed the composition, so only the character is left to send.
  EXPECT_EQ(Text("b").size(), 1u);

  // A keymap event names no window, so the message goes to the one that has focus, which must be
  // set first.
  WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  SDL_Event keymap{};
  keymap.type = SDL_KEYMAPCHANGED;
  auto changed = translator.Translate(keymap);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].message, WM_INPUTLANGCHANGE);
  EXPECT_EQ(changed[0].window, kWindow);
}

TEST_F(SdlEventTranslatorTest, TypedTextBecomesCodePageCharacters) {
  // These take one, two and three bytes in UTF-8 but become one code page byte each: 0x61, 0xE9
  // and, for the euro sign, 0x80.
  auto chars = Text("aé€");
  ASSERT_EQ(chars.size(), 3u);
  EXPECT_EQ(chars[0].message, WM_CHAR);
  EXPECT_EQ(chars[0].wParam, WPARAM{'a'});
  EXPECT_EQ(chars[1].wParam, WPARAM{0xE9});
  EXPECT_EQ(chars[2].wParam, WPARAM{0x80});
  EXPECT_TRUE(Text("日").empty());  // left to the input method

  Key(SDL_KEYDOWN, SDLK_LALT);
  // Left Alt is still down here, and it must be released before right Alt is tried below.
  EXPECT_EQ(Text("/")[0].message, WM_SYSCHAR);  // Alt+'/' is a command, not text
  Key(SDL_KEYUP, SDLK_LALT);
  Key(SDL_KEYDOWN, SDLK_RALT, SDL_SCANCODE_RALT);  // the scan code tells the sides apart
  EXPECT_EQ(Text("/")[0].message, WM_CHAR);  // AltGr types
}

TEST_F(SdlEventTranslatorTest, MouseButtonsMovesAndDoubleClicks) {
  auto down = Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 120, 45);
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].message, WM_LBUTTONDOWN);
  EXPECT_EQ(down[0].wParam & MK_LBUTTON, WPARAM{MK_LBUTTON});
  // The position is packed into lParam, x in the low 16 bits and y in the high 16.
  EXPECT_EQ(LowWordSigned(down[0].lParam), 120);
  EXPECT_EQ(HighWordSigned(down[0].lParam), 45);
  EXPECT_EQ(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 120, 45)[0].message, WM_LBUTTONUP);
  // With a click count of 2 the double-click message replaces the plain press.
  EXPECT_EQ(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 120, 45, 2)[0].message, WM_LBUTTONDBLCLK);
  EXPECT_EQ(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1)[0].message, WM_RBUTTONDOWN);
  EXPECT_EQ(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 1, 1)[0].message, WM_RBUTTONUP);

  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.windowID = kWindowId;
  move.motion.x = -5;  // outside the window while a button is captured
  move.motion.y = 300;
  auto moved = translator.Translate(move);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].message, WM_MOUSEMOVE);
  // The halves must be read as signed: -5 is stored as 0xFFFB, which would read as 65531 without
  // the sign.
  EXPECT_EQ(LowWordSigned(moved[0].lParam), -5);
  EXPECT_EQ(HighWordSigned(moved[0].lParam), 300);

  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.windowID = kWindowId;
  wheel.wheel.y = -1;
  auto wheeled = translator.Translate(wheel);
  ASSERT_EQ(wheeled.size(), 1u);
  EXPECT_EQ(wheeled[0].message, WM_MOUSEWHEEL);
  // The wheel distance is the signed high word of wParam. One SDL step of -1 becomes -WHEEL_DELTA,
  // or -120.
  EXPECT_EQ(static_cast<int16_t>(wheeled[0].wParam >> 16), -WHEEL_DELTA);
}

TEST_F(SdlEventTranslatorTest, WindowStateChangesAndClose) {
  auto minimised = WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  // Minimising gives two messages in a fixed order, the system command and then the new size.
  ASSERT_EQ(minimised.size(), 2u);
  EXPECT_EQ(minimised[0].message, WM_SYSCOMMAND);
  EXPECT_EQ(minimised[0].wParam, WPARAM{SC_MINIMIZE});
  EXPECT_EQ(minimised[1].message, WM_SIZE);
  EXPECT_EQ(minimised[1].wParam, WPARAM{SIZE_MINIMIZED});
  EXPECT_EQ(WindowEvent(SDL_WINDOWEVENT_RESTORED)[0].wParam, WPARAM{SC_RESTORE});

  auto gained = WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  // The activation message comes second in the list, hence index 1, both here and when focus is
  // lost.
  EXPECT_EQ(gained[1].message, WM_ACTIVATE);
  EXPECT_EQ(gained[1].wParam, WPARAM{WA_ACTIVE});
  // Shift is pressed and never released, so only the loss of focus can clear it. Otherwise a key
  // let go while another window has focus would seem held for good.
  Key(SDL_KEYDOWN, SDLK_LSHIFT);
  auto lost = WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_EQ(lost[1].message, WM_ACTIVATE);
  EXPECT_EQ(lost[1].wParam, WPARAM{WA_INACTIVE});
  EXPECT_FALSE(translator.KeyState(VK_SHIFT) & 0x8000) << "keys reset on focus loss";

  auto close = WindowEvent(SDL_WINDOWEVENT_CLOSE);
  ASSERT_EQ(close.size(), 1u);
  EXPECT_EQ(close[0].message, WM_CLOSE);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // The quit event carries no window id, and focus was lost above, so it is given back before
  // quitting is turned into WM_CLOSE for a window.
  WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  auto quitting = translator.Translate(quit);
  ASSERT_EQ(quitting.size(), 1u);
  EXPECT_EQ(quitting[0].message, WM_CLOSE);
}

TEST_F(SdlEventTranslatorTest, EventsForUnknownWindowsAreDropped) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  // The lookup returns null for 99, and the result must be an empty list, not a message with a
  // null window.
  e.key.windowID = 99;
  e.key.keysym.sym = SDLK_a;
  EXPECT_TRUE(translator.Translate(e).empty());
}

}  // namespace
