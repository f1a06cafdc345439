/*
 * Keeps input contexts and their modes in memory and answers the Imm-style calls from them. All
 * state sits in one ImeState: the contexts it owns, each window's default context, and
 * associations that override the default. Calls taking a window find its context through
 * CurrentContextOf, and handles pass through Live before they are dereferenced, so a destroyed one
 * makes the call fail. Layout queries go to the installed KeyboardLayoutSource or, without one, to
 * a fixed desktop layout.
 */
#include "platform/Ime.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "platform/Window.h"

namespace platform {

struct InputContext {
  bool open = false;
  uint32_t conversion = IME_CMODE_ALPHANUMERIC;
  uint32_t sentence = IME_SMODE_NONE;
  ImeContextDisplay display;
};

namespace {

// A layout without an input method: English (United States), as the desktop's text input
// composes on its own and names no layout.
class DesktopLayouts final : public KeyboardLayoutSource {
public:
  HKL Current() override { return 0x04090409; }
  std::string Name(HKL layout) override {
    char name[9];
    // Only the low 16 bits are printed: 0x04090409 gives "00000409", eight digits plus the
    // terminator in 9 bytes.
    std::snprintf(name, sizeof name, "%08X", static_cast<unsigned>(layout & 0xFFFF));
    return name;
  }
  std::string Description(HKL) override { return {}; }
};

// Window thread only, like the windows the contexts belong to.
struct ImeState {
  // The key is the address of the object the entry owns, so a handle can be looked up without
  // being dereferenced, and erasing the entry frees the context.
  std::map<HIMC, std::unique_ptr<InputContext>> contexts;
  std::map<WindowHandle, HIMC> defaults;      // each window's own context
  // An entry holding null means the window was given no context, which differs from having no
  // entry, where the default applies.
  std::map<WindowHandle, HIMC> associations;  // where a window was given another
  KeyboardLayoutSource* source = nullptr;
};

ImeState& State() {
  static ImeState state;
  return state;
}

KeyboardLayoutSource& Layouts() {
  static DesktopLayouts desktop;
  return State().source != nullptr ? *State().source : desktop;
}

// Returns the context if it is still registered, otherwise null. The pointer is only compared as a
// key, so a stale handle may be passed.
InputContext* Live(HIMC context) {
  return context != nullptr && State().contexts.count(context) != 0 ? context : nullptr;
}

HIMC NewContext() {
  auto context = std::make_unique<InputContext>();
  // The address is taken before the move, which leaves the local pointer null.
  HIMC handle = context.get();
  State().contexts.emplace(handle, std::move(context));
  return handle;
}

HIMC DefaultContextOf(WindowHandle window) {
  // operator[] inserts null for a window seen for the first time, and the reference then stores
  // the new context in the map.
  HIMC& context = State().defaults[window];
  if (context == nullptr) context = NewContext();
  return context;
}

HIMC CurrentContextOf(WindowHandle window) {
  if (!IsWindow(window)) return nullptr;
  auto given = State().associations.find(window);
  // An association wins even when it is null; falling through to the default would undo a
  // deliberate removal.
  if (given != State().associations.end()) return Live(given->second);
  return DefaultContextOf(window);
}

// Copies at most size - 1 bytes and terminates: "Default IME" with size 8 stores "Default" and
// returns 7. A null buffer returns the full length whatever the size; size 0 writes nothing.
uint32_t CopyCut(const std::string& text, char* buffer, uint32_t size) {
  if (buffer == nullptr) return static_cast<uint32_t>(text.size());
  if (size == 0) return 0;
  const uint32_t n = std::min<uint32_t>(static_cast<uint32_t>(text.size()), size - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return n;
}

}  // namespace

HIMC ImmCreateContext() { return NewContext(); }

bool ImmDestroyContext(HIMC context) {
  if (Live(context) == nullptr) return false;
  // Windows holding this context are left with none rather than returning to their default.
  // Clearing them also keeps a later context at the same address from being taken for this one.
  for (auto& [window, given] : State().associations)
    if (given == context) given = nullptr;
  State().contexts.erase(context);
  return true;
}

HIMC ImmAssociateContext(WindowHandle window, HIMC context) {
  if (!IsWindow(window)) return nullptr;
  // Read before the association is overwritten. For a window never asked about before, this
  // creates its default context, so the caller gets a handle it can associate again later.
  const HIMC previous = CurrentContextOf(window);
  // A context that is no longer registered is stored as null, the same as passing none.
  State().associations[window] = Live(context);
  return previous;
}

HIMC ImmGetContext(WindowHandle window) { return CurrentContextOf(window); }

bool ImmReleaseContext(WindowHandle window, HIMC context) {
  return IsWindow(window) && Live(context) != nullptr;
}

bool ImmGetOpenStatus(HIMC context) {
  InputContext* c = Live(context);
  return c != nullptr && c->open;
}

bool ImmSetOpenStatus(HIMC context, bool open) {
  InputContext* c = Live(context);
  if (c == nullptr) return false;
  c->open = open;
  return true;
}

bool ImmGetConversionStatus(HIMC context, uint32_t* conversion, uint32_t* sentence) {
  InputContext* c = Live(context);
  if (c == nullptr) return false;
  if (conversion != nullptr) *conversion = c->conversion;
  if (sentence != nullptr) *sentence = c->sentence;
  return true;
}

bool ImmSetConversionStatus(HIMC context, uint32_t conversion, uint32_t sentence) {
  InputContext* c = Live(context);
  if (c == nullptr) return false;
  c->conversion = conversion;
  c->sentence = sentence;
  return true;
}

HKL GetKeyboardLayout(uint32_t) { return Layouts().Current(); }

bool GetKeyboardLayoutNameA(char* name) {
  if (name == nullptr) return false;
  // Nine bytes hold the eight digits and the terminator; a longer name from a source is cut.
  CopyCut(Layouts().Name(Layouts().Current()), name, 9);
  return true;
}

uint32_t ImmGetDescriptionA(HKL layout, char* buffer, uint32_t size) {
  return CopyCut(Layouts().Description(layout), buffer, size);
}

int GetDefaultImeWindowText(WindowHandle window, char* buffer, int size) {
  // The size is checked while still signed, since a negative value cast to uint32_t would become a
  // huge buffer size.
  if (!IsWindow(window) || size <= 0) return 0;
  return static_cast<int>(CopyCut("Default IME", buffer, static_cast<uint32_t>(size)));
}

void ImeDefaultSetContext(WindowHandle window, WPARAM active, LPARAM showFlags) {
  // The display state belongs to the context, so windows sharing a context share it, and a window
  // without one records nothing.
  if (InputContext* c = Live(CurrentContextOf(window)))
    c->display = {active != 0, static_cast<uint32_t>(showFlags)};
}

ImeContextDisplay ImeDisplayOf(WindowHandle window) {
  InputContext* c = Live(CurrentContextOf(window));
  return c != nullptr ? c->display : ImeContextDisplay{};
}

void ForgetImeWindow(WindowHandle window) {
  ImeState& state = State();
  auto own = state.defaults.find(window);
  if (own != state.defaults.end()) {
    // Destroying the default context first also clears it from other windows it was given to. A
    // context merely associated with the closing window stays alive, as its creator owns it.
    ImmDestroyContext(own->second);
    state.defaults.erase(own);
  }
  state.associations.erase(window);
}

// The pointer is kept without ownership, so the source must outlive its use or be replaced by null
// first.
void SetKeyboardLayoutSource(KeyboardLayoutSource* source) { State().source = source; }

}  // namespace platform
