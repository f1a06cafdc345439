#include "game/core/app/GameCursor.h"

#include <algorithm>
#include <iterator>

#include "game/render/DisplayModes.h"
#include "game/ui/SControl.h"
#include "platform/Cursor.h"

int32_t g_CursorMode = 0;

namespace {

// The cursors in the order normal, carrying, attack.
constexpr int kResources[] = {platform::kCursorNormal, platform::kCursorSecond, platform::kCursorAttack};
constexpr int kCursorCount = static_cast<int>(std::size(kResources));
// The size the cursors were loaded at by size (0 until then) and their handles.
int s_cursorSize = 0;
platform::CursorHandle s_cursors[kCursorCount] = {};

// Replaces the cursors by ones of `size` when all load; otherwise keeps what there is.
void LoadCursorsAt(int size) {
  platform::CursorHandle loaded[kCursorCount] = {};
  bool all = true;
  for (int i = 0; i < kCursorCount; ++i) {
    loaded[i] = platform::LoadCursorImage(kResources[i], size);
    all = all && loaded[i] != nullptr;
  }
  for (int i = 0; i < kCursorCount; ++i) {
    if (all) {
      platform::DestroyCursor(s_cursors[i]);
      s_cursors[i] = loaded[i];
      continue;
    }
    platform::DestroyCursor(loaded[i]);
    if (s_cursors[i] == nullptr) s_cursors[i] = platform::LoadCursorImage(kResources[i], 0);
  }
  if (all) s_cursorSize = size;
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
  platform::SetCursor(s_cursors[0]);
}

void ShowCursorForState(int cursorState, int attackShape) {
  if (g_CursorMode == 0) {
    platform::SetCursor(nullptr);
  } else if (g_CursorMode == 2) {
    // A carried item shows over everything; other states leave the cursor as it is.
    if (cursorState == 2) platform::SetCursor(s_cursors[1]);
    else if (attackShape != 0) platform::SetCursor(s_cursors[2]);
    else if (cursorState == 0) platform::SetCursor(s_cursors[0]);
  }
}
