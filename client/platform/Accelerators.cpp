/*
 * Keeps accelerator lists by resource number and turns key-down messages into WM_COMMAND. A list
 * must be registered before it can be loaded; loading copies it into a table of its own, so a
 * later registration does not change that table, and the caller releases it with
 * DestroyAcceleratorTable. The mutex guards the registry, not the tables.
 */
#include "platform/Accelerators.h"

#include <map>
#include <mutex>

#include "platform/MessageLoop.h"
#include "platform/Window.h"

namespace platform {

struct AcceleratorTable {
  std::vector<ACCEL> entries;
};

namespace {

std::mutex g_resourcesLock;

std::map<int, std::vector<ACCEL>>& Resources() {
  static std::map<int, std::vector<ACCEL>> resources;
  return resources;
}

bool Held(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// Modifiers must match exactly: an entry for Ctrl+S does not fire while Shift is also held.
// Entries without FVIRTKEY do not match.
bool Matches(const ACCEL& entry, const Msg& msg) {
  if (!(entry.fVirt & FVIRTKEY) || entry.key != msg.wParam) return false;
  return Held(VK_SHIFT) == ((entry.fVirt & FSHIFT) != 0) &&
         Held(VK_CONTROL) == ((entry.fVirt & FCONTROL) != 0) &&
         Held(VK_MENU) == ((entry.fVirt & FALT) != 0);
}

}  // namespace

void RegisterAcceleratorResource(int resourceId, std::vector<ACCEL> entries) {
  std::lock_guard lock(g_resourcesLock);
  Resources()[resourceId] = std::move(entries);
}

HACCEL LoadAccelerators(int resourceId) {
  std::lock_guard lock(g_resourcesLock);
  auto found = Resources().find(resourceId);
  if (found == Resources().end()) return nullptr;
  return new AcceleratorTable{found->second};
}

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count) {
  if (entries == nullptr || count <= 0) return nullptr;
  return new AcceleratorTable{std::vector<ACCEL>(entries, entries + count)};
}

bool DestroyAcceleratorTable(HACCEL table) {
  delete table;
  return table != nullptr;
}

int TranslateAccelerator(WindowHandle window, HACCEL table, const Msg& msg) {
  if (table == nullptr || !IsWindow(window)) return 0;
  if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return 0;
  for (const ACCEL& entry : table->entries) {
    if (!Matches(entry, msg)) continue;
    // The first match wins and ends the search. The 1 in the high word marks an accelerator, so
    // command 7 arrives as 0x10007.
    SendMessage(window, WM_COMMAND, (WPARAM{1} << 16) | entry.cmd, 0);
    return 1;
  }
  return 0;
}

}  // namespace platform
