#pragma once
// The mouse cursor the system draws over the game's window. The program's three cursors
// (129, the normal pointer, 130, the pointer while an item is carried, and 131, the
// pointer over a character that can be attacked) are drawn from a small built-in picture
// scaled to the size asked for. Without a video system (tests,
// the offscreen driver) the cursors still exist as handles but nothing is shown.
#include <cstdint>
#include <vector>

namespace platform {

inline constexpr int kCursorNormal = 129;
inline constexpr int kCursorSecond = 130;
inline constexpr int kCursorAttack = 131;
inline constexpr int kDefaultCursorSize = 32;

class Cursor;
using CursorHandle = Cursor*;

// Loads cursor `resource` at size x size pixels (0 = the default size); null when the
// program has no cursor of that number.
CursorHandle LoadCursorImage(int resource, int size);
// Frees a cursor loaded above (null is ignored); the system cursor stops showing it.
void DestroyCursor(CursorHandle cursor);
// Makes the cursor the one shown over the game's window; null hides the system cursor.
// Returns the cursor shown before.
CursorHandle SetCursor(CursorHandle cursor);
// The cursor shown now (null: hidden).
CursorHandle GetCursor();

int CursorResource(CursorHandle cursor);
int CursorSize(CursorHandle cursor);
// The cursor's picture: size x size ARGB pixels, rows from the top.
std::vector<uint32_t> CursorPixels(int resource, int size);

}  // namespace platform
