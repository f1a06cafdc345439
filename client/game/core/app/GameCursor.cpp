#include "game/core/app/GameCursor.h"

#include <algorithm>

#include "game/render/DisplayModes.h"
#include "game/ui/SControl.h"
#include "platform/Cursor.h"

int32_t g_CursorMode = 0;

namespace {

// The size the two cursors were loaded at by size (0 until then) and their handles.
int s_cursorSize = 0;
platform::CursorHandle s_normal = nullptr;
platform::CursorHandle s_second = nullptr;

// Replaces both cursors by ones of `size` when both load; otherwise keeps what there is.
void LoadCursorsAt(int size) {
  platform::CursorHandle normal = platform::LoadCursorImage(platform::kCursorNormal, size);
  platform::CursorHandle second = platform::LoadCursorImage(platform::kCursorSecond, size);
  if (normal != nullptr && second != nullptr) {
    platform::DestroyCursor(s_normal);
    platform::DestroyCursor(s_second);
    s_normal = normal, s_second = second, s_cursorSize = size;
    return;
  }
  platform::DestroyCursor(normal);
  platform::DestroyCursor(second);
  if (s_normal == nullptr) s_normal = platform::LoadCursorImage(platform::kCursorNormal, 0);
  if (s_second == nullptr) s_second = platform::LoadCursorImage(platform::kCursorSecond, 0);
}

}  // namespace

void SetGameCursor(int hardwareCursor) {
  g_CursorMode = hardwareCursor * 2;
  if (hardwareCursor == 0) {
    platform::SetCursor(nullptr);
    return;
  }
  const int size = CursorSizeForScale(g_UIScale);
  if (size != s_cursorSize) LoadCursorsAt(size);
  platform::SetCursor(s_normal);
}

void ShowCursorForState(int cursorState) {
  if (g_CursorMode == 0) {
    platform::SetCursor(nullptr);
  } else if (g_CursorMode == 2) {
    if (cursorState == 0) platform::SetCursor(s_normal);
    if (cursorState == 2) platform::SetCursor(s_second);
  }
}
