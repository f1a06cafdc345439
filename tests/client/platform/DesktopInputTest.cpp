// The desktop's mouse device, pointer position, input contexts and accelerators, fed by
// SDL events through the window layer's pump. The windows are SDL's offscreen ones: on a
// shared X display other programs' windows take the focus away at any moment.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "platform/Accelerators.h"
#include "platform/CursorPosition.h"
#include "platform/DirectInput.h"
#include "platform/Ime.h"
#include "platform/MessageLoop.h"
#include "platform/Window.h"
#include "platform/testing/ScriptedIme.h"

namespace {

using namespace platform;
using namespace platform::di;

// Messages that reached the window procedure. Being global it outlives a test, so the fixture
// empties it for each one.
std::vector<Msg> g_seen;

// Logs the message and still passes it on, because the input context test relies on the default
// handling of WM_IME_SETCONTEXT.
LRESULT Record(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam) {
  g_seen.push_back(Msg{window, message, wParam, lParam, 0});
  return DefWindowProc(window, message, wParam, lParam);
}

// Gives each test its own window and helpers that queue SDL events addressed to it. Queued events
// have no effect on the mouse device, pointer or key state until the message loop pumps them, so a
// test calls Drain between pushing events and reading a result.
class DesktopInput : public ::testing::Test {
protected:
  DesktopInput() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);  // read when the first window opens
    g_seen.clear();
    WindowDesc desc;
    desc.width = 320;
    desc.height = 240;
    desc.proc = Record;
    desc.openGl = false;
    window = Window::Create(desc);
  }
  ~DesktopInput() override {
    // The destructor also runs when creation failed or the window is already gone, hence the
    // check.
    if (IsWindow(window)) window->Destroy();
  }
  // The check sits here and not in the constructor because a fatal assertion needs a function
  // returning void; failing here also keeps the test body from running.
  void SetUp() override { ASSERT_NE(window, nullptr) << "no display"; }

  // SDL_PushEvent returns 1 only when the event was queued; 0 means a filter dropped it. A failed
  // assertion leaves this helper alone, and the calling test carries on.
  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  void Focus(bool gained) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window->SdlId();
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    Push(e);
  }
  // The position and the relative motion are independent here: the device sums dx and dy, while
  // the pointer position follows x and y. Tests need not keep the two consistent.
  void Motion(int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window->SdlId();
    e.motion.x = x, e.motion.y = y, e.motion.xrel = dx, e.motion.yrel = dy;
    Push(e);
  }
  void Button(uint8_t button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = window->SdlId();
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    Push(e);
  }
  // One notch shows up as 120 in the device's lZ.
  void Wheel(int notches) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = window->SdlId();
    e.wheel.y = notches;
    Push(e);
  }
  void Key(SDL_Keycode sym, SDL_Scancode scan, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = window->SdlId();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scan;
    Push(e);
  }
  // Pumps the desktop's events into the queue and takes every message.
  std::vector<Msg> Drain() {
    // Taking a message removes it from the queue but this loop does not dispatch it, so the tests
    // look at the returned list and not at g_seen for what was queued.
    std::vector<Msg> taken;
    Msg msg;
    while (PeekMessage(msg, true)) taken.push_back(msg);
    return taken;
  }

  WindowHandle window = nullptr;
};

// Returns a configured mouse that is not yet acquired. Being a foreground device, it can be
// acquired only once the window has the focus. The caller releases both the mouse and the input
// object. The checks are non-fatal because a fatal one cannot return a value.
IDirectInputDevice8* MakeMouse(WindowHandle window, IDirectInput8** input) {
  EXPECT_EQ(DirectInput8Create(DIRECTINPUT_VERSION, input), DI_OK);
  IDirectInputDevice8* mouse = nullptr;
  EXPECT_EQ((*input)->CreateDevice(GUID_SysMouse, &mouse), DI_OK);
  EXPECT_EQ(mouse->SetDataFormat(c_dfDIMouse2), DI_OK);
  EXPECT_EQ(mouse->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND), DI_OK);
  return mouse;
}

TEST_F(DesktopInput, MouseSumsMotionWhileAcquiredAndLosesTheForeground) {
  IDirectInput8* input = nullptr;
  IDirectInputDevice8* mouse = MakeMouse(window, &input);
  Focus(true);
  // The focus event has to be pumped before Acquire, which otherwise fails with
  // DIERR_OTHERAPPHASPRIO as it does further down.
  Drain();
  ASSERT_EQ(mouse->Acquire(), DI_OK);
  Motion(10, 10, 5, -3);
  Motion(15, 7, 5, -3);
  Wheel(1);
  Button(SDL_BUTTON_RIGHT, true);
  Drain();
  DIMOUSESTATE2 state;
  ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
  // Motion adds up over the events since the last read: 5 + 5 across and -3 - 3 down, with one
  // wheel notch as 120.
  EXPECT_EQ(state.lX, 10);
  EXPECT_EQ(state.lY, -6);
  EXPECT_EQ(state.lZ, 120);
  EXPECT_EQ(state.rgbButtons[0], 0);
  EXPECT_EQ(state.rgbButtons[1], 0x80);
  ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);  // read: motion starts again
  EXPECT_EQ(state.lX, 0);
  EXPECT_EQ(state.lZ, 0);
  // Buttons are a state and not a sum, so one still held stays down after the read that cleared
  // the motion.
  EXPECT_EQ(state.rgbButtons[1], 0x80);
  EXPECT_EQ(mouse->GetDeviceState(sizeof state - 1, &state), DIERR_INVALIDPARAM);

  Focus(false);
  Motion(20, 20, 9, 9);
  Drain();
  // Losing the focus is reported once as lost input; after that the device simply counts as not
  // acquired until Acquire succeeds again.
  EXPECT_EQ(mouse->GetDeviceState(sizeof state, &state), DIERR_INPUTLOST);
  EXPECT_EQ(mouse->GetDeviceState(sizeof state, &state), DIERR_NOTACQUIRED);
  EXPECT_EQ(mouse->Acquire(), DIERR_OTHERAPPHASPRIO);
  Focus(true);
  Drain();
  ASSERT_EQ(mouse->Acquire(), DI_OK);
  ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
  EXPECT_EQ(state.lX, 0);  // nothing from the time in the background
  // No release was ever pushed for the right button, yet acquiring again starts with every button
  // up.
  EXPECT_EQ(state.rgbButtons[1], 0);
  EXPECT_EQ(mouse->Unacquire(), DI_OK);
  EXPECT_EQ(mouse->GetDeviceState(sizeof state, &state), DIERR_NOTACQUIRED);
  mouse->Release();
  input->Release();
}

TEST_F(DesktopInput, AClickBetweenTwoReadsShowsOnceAsAPress) {
  IDirectInput8* input = nullptr;
  IDirectInputDevice8* mouse = MakeMouse(window, &input);
  Focus(true);
  Drain();
  ASSERT_EQ(mouse->Acquire(), DI_OK);
  // Pressed and released within one frame: the game's one read of the frame sees a press.
  Button(SDL_BUTTON_LEFT, true);
  Button(SDL_BUTTON_LEFT, false);
  Button(SDL_BUTTON_MIDDLE, true);
  Button(SDL_BUTTON_MIDDLE, false);
  Drain();
  DIMOUSESTATE2 state;
  ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
  EXPECT_EQ(state.rgbButtons[0], 0x80);
  // The right button was not touched, so the kept presses are tracked for each button separately.
  EXPECT_EQ(state.rgbButtons[1], 0);
  EXPECT_EQ(state.rgbButtons[2], 0x80);
  ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
  EXPECT_EQ(state.rgbButtons[0], 0) << "the press counts once; the next read sees the release";
  EXPECT_EQ(state.rgbButtons[2], 0);
  // A press while the device is not acquired is not kept for later.
  mouse->Unacquire();
  Button(SDL_BUTTON_LEFT, true);
  Button(SDL_BUTTON_LEFT, false);
  Drain();
  ASSERT_EQ(mouse->Acquire(), DI_OK);
  ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
  EXPECT_EQ(state.rgbButtons[0], 0);
  mouse->Release();
  input->Release();
}

// The game takes a press as fresh when the read before it showed the button up: whatever
// happens between two reads (one frame, which can be long on a slow machine), a press
// shows after a read of the button up, one change a read, in order. More presses than
// one between two reads come to one; a release with no press the device heard of is no
// change.
TEST_F(DesktopInput, ChangesBetweenTwoReadsShowOneAReadWithOnePressAtMost) {
  // One run on the left button: optional reads while it is held, then a burst of changes with no
  // read among them, then the reads that must unfold that burst.
  struct Case {
    const char* what;
    // The press is pumped before Acquire, so the device never hears of it and must ignore the
    // later release.
    bool pressedBeforeAcquiring;
    std::vector<bool> readDownFirst;  // held through reads before the changes
    std::vector<bool> changes;        // down or up, all between two reads
    std::vector<bool> reads;
  };
  // In the fourth case the button was last read down, then goes up, down, up, down, up, down. The
  // reads give up for the first release, then down for all three presses merged into one, and stay
  // down because the button ends held. In the three clicks the last read showed it up, so the
  // first read gives the press, the second the release, and the third finds nothing left.
  const Case cases[] = {
      {"released and pressed again", false, {true}, {false, true}, {false, true, true}},
      {"released and clicked", false, {true}, {false, true, false}, {false, true, false}},
      {"three clicks", false, {}, {true, false, true, false, true, false}, {true, false, false}},
      {"released, clicked twice and held", false, {true}, {false, true, false, true, false, true}, {false, true, true}},
      {"let go of a press from before", true, {}, {false}, {false, false}},
  };
  IDirectInput8* input = nullptr;
  IDirectInputDevice8* mouse = MakeMouse(window, &input);
  Focus(true);
  Drain();
  DIMOUSESTATE2 state;
  for (const Case& c : cases) {
    if (c.pressedBeforeAcquiring) Button(SDL_BUTTON_LEFT, true);
    Drain();
    ASSERT_EQ(mouse->Acquire(), DI_OK) << c.what;
    // A single press serves all the reads in readDownFirst, since a held button stays down from
    // read to read.
    if (!c.readDownFirst.empty()) Button(SDL_BUTTON_LEFT, true);
    Drain();
    for (bool down : c.readDownFirst) {
      ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
      ASSERT_EQ(state.rgbButtons[0] != 0, down) << c.what;
    }
    for (bool down : c.changes) Button(SDL_BUTTON_LEFT, down);
    Drain();
    std::vector<bool> reads;
    // No events are pumped between these reads, so each change seen comes from what the device
    // kept of the burst.
    for (size_t i = 0; i < c.reads.size(); ++i) {
      ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
      reads.push_back(state.rgbButtons[0] != 0);
    }
    EXPECT_EQ(reads, c.reads) << c.what;
    // Lets the button go and drops the device, so the next case starts from a button that is up
    // and can again press before acquiring.
    Button(SDL_BUTTON_LEFT, false);
    Drain();
    mouse->Unacquire();
  }
  mouse->Release();
  input->Release();
}

// The game reads presses from the device once a frame but releases from window messages:
// a release that comes before the device has shown its press waits for that read, and
// every later event waits behind it, so the game never sees a button let go before it
// went down. Without a device to read, nothing waits.
TEST_F(DesktopInput, AReleaseWaitsUntilTheDeviceHasShownItsPress) {
  // Keeps the order of the three kinds under test and drops the rest, such as key releases, which
  // would clutter the comparison.
  const auto messages = [](const std::vector<Msg>& taken) {
    std::vector<uint32_t> kinds;
    for (const Msg& m : taken)
      if (m.message == WM_RBUTTONDOWN || m.message == WM_RBUTTONUP || m.message == WM_KEYDOWN) kinds.push_back(m.message);
    return kinds;
  };
  Focus(true);
  Drain();
  Button(SDL_BUTTON_RIGHT, true);
  Button(SDL_BUTTON_RIGHT, false);
  EXPECT_EQ(messages(Drain()), (std::vector<uint32_t>{WM_RBUTTONDOWN, WM_RBUTTONUP})) << "no device";

  IDirectInput8* input = nullptr;
  IDirectInputDevice8* mouse = MakeMouse(window, &input);
  ASSERT_EQ(mouse->Acquire(), DI_OK);
  Button(SDL_BUTTON_RIGHT, true);
  Button(SDL_BUTTON_RIGHT, false);
  Key(SDLK_a, SDL_SCANCODE_A, true);
  EXPECT_EQ(messages(Drain()), std::vector<uint32_t>{WM_RBUTTONDOWN});
  EXPECT_EQ(messages(Drain()), std::vector<uint32_t>{}) << "still unread";
  DIMOUSESTATE2 state;
  ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
  EXPECT_EQ(state.rgbButtons[1], 0x80);
  // The read that showed the press ends the wait, and both held messages arrive in the order they
  // were pushed.
  EXPECT_EQ(messages(Drain()), (std::vector<uint32_t>{WM_RBUTTONUP, WM_KEYDOWN}));
  ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
  EXPECT_EQ(state.rgbButtons[1], 0) << "the next read shows the release";
  Key(SDLK_a, SDL_SCANCODE_A, false);
  Drain();

  // A press already read lets its release through at once.
  Button(SDL_BUTTON_RIGHT, true);
  Drain();
  ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
  Button(SDL_BUTTON_RIGHT, false);
  EXPECT_EQ(messages(Drain()), std::vector<uint32_t>{WM_RBUTTONUP});
  mouse->Release();
  input->Release();
}

TEST_F(DesktopInput, DeviceSetUpRefusesWhatItCannotDo) {
  IDirectInput8* input = nullptr;
  // A version older than DIRECTINPUT_VERSION is refused and leaves the output pointer null.
  EXPECT_EQ(DirectInput8Create(0x0700, &input), DIERR_OLDDIRECTINPUTVERSION);
  EXPECT_EQ(input, nullptr);
  ASSERT_EQ(DirectInput8Create(DIRECTINPUT_VERSION, &input), DI_OK);
  IDirectInputDevice8* device = nullptr;
  // The mouse is the device on offer here; asking for the system keyboard finds none registered.
  EXPECT_EQ(input->CreateDevice(DeviceGuid::SysKeyboard, &device), DIERR_DEVICENOTREG);
  ASSERT_EQ(input->CreateDevice(GUID_SysMouse, &device), DI_OK);
  EXPECT_EQ(device->Acquire(), DIERR_INVALIDPARAM);  // no data format yet
  ASSERT_EQ(device->SetDataFormat(c_dfDIMouse2), DI_OK);
  // A valid level names exactly one of exclusive and nonexclusive and exactly one of foreground
  // and background. The three values name none, both of the first pair, and both of the second.
  for (uint32_t flags : {0u, DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND,
                         DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND})
    EXPECT_EQ(device->SetCooperativeLevel(window, flags), DIERR_INVALIDPARAM) << flags;
  // A foreground device needs a window whose focus it can follow.
  EXPECT_EQ(device->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND), DIERR_INVALIDPARAM);
  // A background device reads whichever window has the focus.
  ASSERT_EQ(device->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND), DI_OK);
  Focus(false);
  Drain();
  EXPECT_EQ(device->Acquire(), DI_OK);
  device->Release();
  input->Release();
}

TEST_F(DesktopInput, PointerPositionFollowsEventsInScreenAndClientPixels) {
  // The relative motion is zero, so only the absolute position can move the pointer.
  Motion(30, 40, 0, 0);
  Drain();
  POINT point;
  ASSERT_TRUE(GetCursorPos(&point));
  int left = 0, top = 0;
  // SDL gives the position of the window's client area, so adding the event's 30 and 40 yields
  // screen pixels.
  SDL_GetWindowPosition(window->Native(), &left, &top);
  EXPECT_EQ(point.x, left + 30);
  EXPECT_EQ(point.y, top + 40);
  ASSERT_TRUE(ScreenToClient(window, &point));
  EXPECT_EQ(point.x, 30);
  EXPECT_EQ(point.y, 40);
  EXPECT_FALSE(ScreenToClient(nullptr, &point));
}

TEST_F(DesktopInput, InputContextsBelongToWindowsAndKeepTheirModes) {
  // A new window already has an input context of its own.
  HIMC own = ImmGetContext(window);
  ASSERT_NE(own, nullptr);
  HIMC made = ImmCreateContext();
  // Associating returns the context that was replaced, which the test keeps to put back before it
  // destroys the new one.
  EXPECT_EQ(ImmAssociateContext(window, made), own);
  EXPECT_EQ(ImmGetContext(window), made);
  // The modes are stored in the context, so looking it up again through the window finds the same
  // values.
  ASSERT_TRUE(ImmSetConversionStatus(made, IME_CMODE_NATIVE | IME_CMODE_KATAKANA, IME_SMODE_PHRASEPREDICT));
  uint32_t conversion = 0, sentence = 0;
  ASSERT_TRUE(ImmGetConversionStatus(ImmGetContext(window), &conversion, &sentence));
  EXPECT_EQ(conversion, IME_CMODE_NATIVE | IME_CMODE_KATAKANA);
  EXPECT_EQ(sentence, IME_SMODE_PHRASEPREDICT);
  // Whether the context is open is separate from its conversion mode, and setting the mode did not
  // open it.
  EXPECT_FALSE(ImmGetOpenStatus(made));
  ASSERT_TRUE(ImmSetOpenStatus(made, true));
  EXPECT_TRUE(ImmGetOpenStatus(made));

  // WM_IME_SETCONTEXT's default handling marks the window's current context.
  SendMessage(window, WM_IME_SETCONTEXT, 1, ISC_SHOWUIALL);
  EXPECT_TRUE(ImeDisplayOf(window).active);
  EXPECT_EQ(ImeDisplayOf(window).showFlags, 0xC000000Fu);

  EXPECT_EQ(ImmAssociateContext(window, own), made);
  // The active mark went to the context that was current at the time of the message, so the
  // window's own context does not show it.
  EXPECT_FALSE(ImeDisplayOf(window).active);
  ASSERT_TRUE(ImmDestroyContext(made));
  // Once destroyed, the handle is refused by each later call and not treated as a fresh context.
  EXPECT_FALSE(ImmDestroyContext(made));
  EXPECT_FALSE(ImmGetConversionStatus(made, &conversion, &sentence));
  EXPECT_FALSE(ImmSetOpenStatus(made, true));
  EXPECT_EQ(ImmGetContext(nullptr), nullptr);

  char caption[8];
  // The returned length leaves out the terminator: seven characters and the zero exactly fill the
  // eight bytes.
  EXPECT_EQ(GetDefaultImeWindowText(window, caption, sizeof caption), 7);
  EXPECT_STREQ(caption, "Default");
}

TEST_F(DesktopInput, KeyboardLayoutNameAndDescription) {
  // A layout name is eight hexadecimal digits and a terminator.
  char name[9];
  ASSERT_TRUE(GetKeyboardLayoutNameA(name));
  EXPECT_STREQ(name, "00000409");  // the desktop names no input method
  // A null buffer of size 0 asks only for the length, which is 0 when there is no description.
  EXPECT_EQ(ImmGetDescriptionA(GetKeyboardLayout(0), nullptr, 0), 0u);

  // From here on the layout queries answer from this object's fields.
  platform::testing::ScriptedIme ime;
  ime.layout = 0xE0010404;
  ime.name = "E0010404";
  ime.description = "Chinese (Traditional) - Phonetic";
  ASSERT_TRUE(GetKeyboardLayoutNameA(name));
  EXPECT_STREQ(name, "E0010404");
  char small[8];
  // The text is cut to fit: seven characters and the terminator in eight bytes. The null query
  // below still gives the full length of 32.
  EXPECT_EQ(ImmGetDescriptionA(GetKeyboardLayout(0), small, sizeof small), 7u);
  EXPECT_STREQ(small, "Chinese");
  EXPECT_EQ(ImmGetDescriptionA(GetKeyboardLayout(0), nullptr, 0), 32u);
}

TEST_F(DesktopInput, AcceleratorsTurnMatchingKeyDownsIntoCommands) {
  // Modifiers must match an entry exactly: Alt with the slash key gives 104, but adding Shift or
  // Ctrl gives nothing.
  const ACCEL entries[] = {{FVIRTKEY | FALT, VK_OEM_2, 104}, {FVIRTKEY | FCONTROL, 'K', 7}};
  HACCEL table = CreateAcceleratorTable(entries, 2);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(LoadAccelerators(4242), nullptr);

  struct Case {
    std::vector<std::pair<SDL_Keycode, SDL_Scancode>> held;
    SDL_Keycode key;
    SDL_Scancode scan;
    // The high word 1 marks a command that came from an accelerator and the low word holds its id,
    // so entry 104 arrives as 0x10000 + 104 = 65640.
    WPARAM command;  // 0: none
  };
  const std::pair<SDL_Keycode, SDL_Scancode> alt{SDLK_LALT, SDL_SCANCODE_LALT},
      ctrl{SDLK_LCTRL, SDL_SCANCODE_LCTRL}, shift{SDLK_LSHIFT, SDL_SCANCODE_LSHIFT};
  const Case cases[] = {
      {{alt}, SDLK_SLASH, SDL_SCANCODE_SLASH, 0x10000 | 104},
      {{}, SDLK_SLASH, SDL_SCANCODE_SLASH, 0},
      {{alt, shift}, SDLK_SLASH, SDL_SCANCODE_SLASH, 0},  // not in this table
      {{ctrl, alt}, SDLK_SLASH, SDL_SCANCODE_SLASH, 0},
      {{ctrl}, SDLK_k, SDL_SCANCODE_K, 0x10000 | 7},
  };
  for (const Case& c : cases) {
    for (auto [sym, scan] : c.held) Key(sym, scan, true);
    Key(c.key, c.scan, true);
    const WPARAM vk = c.key == SDLK_k ? WPARAM{'K'} : WPARAM{VK_OEM_2};
    // Matched by virtual key and not by message kind, because Windows reports a key pressed with
    // Alt as WM_SYSKEYDOWN and not WM_KEYDOWN.
    std::vector<Msg> keyDowns;
    for (const Msg& msg : Drain())
      if (msg.wParam == vk) keyDowns.push_back(msg);
    ASSERT_EQ(keyDowns.size(), 1u);
    // Cleared just before translating, so the commands gathered below come only from these two
    // calls.
    g_seen.clear();
    EXPECT_EQ(TranslateAccelerator(window, table, keyDowns[0]), c.command != 0 ? 1 : 0) << c.command;
    // The same message turned into a release must not match; a second command would also break the
    // comparison below.
    Msg up = keyDowns[0];
    up.message = WM_KEYUP;
    EXPECT_EQ(TranslateAccelerator(window, table, up), 0);
    std::vector<WPARAM> commands;
    for (const Msg& m : g_seen)
      if (m.message == WM_COMMAND) commands.push_back(m.wParam);
    EXPECT_EQ(commands, c.command != 0 ? std::vector<WPARAM>{c.command} : std::vector<WPARAM>{});
    // The keys are let go only after translating, while the modifiers still count as held, and
    // before the next case, which must not inherit them.
    Key(c.key, c.scan, false);
    for (auto [sym, scan] : c.held) Key(sym, scan, false);
    Drain();
  }
  DestroyAcceleratorTable(table);
}

TEST_F(DesktopInput, AChordTappedWithinOneFrameShowsItsModifiersToEachKeyMessage) {
  // The whole chord arrives before the loop takes its first message, as in one frame.
  Key(SDLK_LCTRL, SDL_SCANCODE_LCTRL, true);
  // The right Shift is used so that the test can tell the general Shift state from that of each
  // side.
  Key(SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, true);
  Key(SDLK_r, SDL_SCANCODE_R, true);
  Key(SDLK_r, SDL_SCANCODE_R, false);
  Key(SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, false);
  Key(SDLK_LCTRL, SDL_SCANCODE_LCTRL, false);
  Msg msg;
  bool sawR = false;
  std::vector<WPARAM> characters;
  // Takes messages one by one because the key state follows the messages taken. Draining them all
  // first would leave every key up before the checks ran.
  while (PeekMessage(msg, true)) {
    if (msg.message == WM_CHAR) characters.push_back(msg.wParam);
    if (msg.message != WM_KEYDOWN || msg.wParam != 'R') continue;
    sawR = true;
    EXPECT_TRUE(GetKeyState(VK_CONTROL) & 0x8000);
    EXPECT_TRUE(GetKeyState(VK_LCONTROL) & 0x8000);
    EXPECT_TRUE(GetKeyState(VK_SHIFT) & 0x8000);
    EXPECT_TRUE(GetKeyState(VK_RSHIFT) & 0x8000);
    EXPECT_FALSE(GetKeyState(VK_LSHIFT) & 0x8000);
    EXPECT_TRUE(GetKeyState('R') & 0x8000);
    // Queues the character message, which a later turn of this same loop takes and records.
    TranslateMessage(msg);
  }
  // Without this check the loop would pass even if no key message for R had come.
  EXPECT_TRUE(sawR);
  // Ctrl keeps the low five bits of the letter: R is 0x52, which gives 0x12.
  EXPECT_EQ(characters, std::vector<WPARAM>{0x12}) << "Ctrl+R types its control character";
  EXPECT_FALSE(GetKeyState(VK_CONTROL) & 0x8000) << "every key is up once all are taken";
  EXPECT_FALSE(GetKeyState('R') & 0x8000);
}

}  // namespace
