#pragma once
// Keyboard accelerators: tables of key combinations that become WM_COMMAND messages before
// the key message is dispatched. The program registers its table resources by number;
// LoadAccelerators makes a table from one.
#include <cstdint>
#include <vector>

#include "platform/Messages.h"

namespace platform {

// Key flags of an accelerator entry. Without FVIRTKEY the key is a character code.
enum : uint8_t { FVIRTKEY = 0x01, FSHIFT = 0x04, FCONTROL = 0x08, FALT = 0x10 };

struct ACCEL {
  uint8_t fVirt = 0;
  uint16_t key = 0;
  uint16_t cmd = 0;
};

struct AcceleratorTable;
using HACCEL = AcceleratorTable*;

// Makes `entries` the program's accelerator resource `resourceId` (again: replaces it).
void RegisterAcceleratorResource(int resourceId, std::vector<ACCEL> entries);
// A table from a registered resource; null when there is none.
HACCEL LoadAccelerators(int resourceId);
HACCEL CreateAcceleratorTable(const ACCEL* entries, int count);
bool DestroyAcceleratorTable(HACCEL table);
// When msg is a key-down (WM_KEYDOWN or WM_SYSKEYDOWN) matching an entry, with exactly the
// entry's Shift, Ctrl and Alt held, sends WM_COMMAND (command, 1 in the high word) to the
// window and returns 1; else 0.
int TranslateAccelerator(WindowHandle window, HACCEL table, const Msg& msg);

}  // namespace platform
