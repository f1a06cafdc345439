#pragma once
// The X windows of the test's display read straight from the X server: the window a process
// shows, its size and its pixels. A grab through ImageMagick cost a program start and a
// text dump (half a second to a second on a loaded machine) for every poll of a wait.
#include <sys/types.h>

#include <cstdint>
#include <vector>

namespace clientprocess {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // three bytes a pixel, rows from the top

  // The pixel as 0xRRGGBB.
  int64_t At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    return int64_t{rgb[i]} << 16 | int64_t{rgb[i + 1]} << 8 | rgb[i + 2];
  }
};

struct WindowExtent {
  int width = 0, height = 0;  // 0 x 0 while the window cannot be found
};

// The window of that process whose title holds `title`, searched through the whole window
// tree; 0 while none shows.
long FindWindowOf(pid_t pid, const char* title);

WindowExtent ExtentOf(long window);

// The rectangle of the window as the screen shows it, clipped to the window; width 0 while
// it cannot be read (not mapped yet, gone, or nothing of the rectangle inside it).
Picture ReadWindow(long window, int x, int y, int width, int height);
Picture ReadWindow(long window);

}  // namespace clientprocess
