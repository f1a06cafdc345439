#pragma once
// The mouse cursor mode: either the UI draws its own cursor and the system cursor is
// hidden (mode 0), or the system shows the game's cursor at a size that follows the UI
// scale (mode 2).
#include <cstdint>

extern int32_t g_CursorMode;

// Mode 2 with the hardware-cursor flag set, else mode 0.
void SetGameCursor(int hardwareCursor);
// What the window procedure does for a mouse move or release: hide the system cursor in
// mode 0; in mode 2 show the cursor for the UI cursor's state (0 normal, 2 carrying) and
// its attack shape (over a character that can be attacked, unless an item is carried).
void ShowCursorForState(int cursorState, int attackShape = 0);
