#pragma once
// The client's window grabbed whole as one picture, and the areas of it where a colour
// shows: how a test finds what the game draws (an item's icon in a window, a weapon in a
// hand) wherever the window's size and the interface's scale put it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ClientProcess.h"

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

// The window of that process as ImageMagick grabs it; width 0 while it cannot be grabbed.
inline Picture GrabWindow(pid_t pid) {
  Picture picture;
  const long id = ClientWindow(pid);
  if (id <= 0) return picture;
  FILE* pipe = popen(("timeout 20 import -window " + std::to_string(id) + " -depth 8 ppm:- 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return picture;
  int width = 0, height = 0, depth = 0;
  // "P6 W H 255" and one blank before the bytes.
  if (std::fscanf(pipe, "P6 %d %d %d", &width, &height, &depth) == 3 && depth == 255 && width > 0 && height > 0 &&
      std::fgetc(pipe) != EOF) {
    picture.rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    if (std::fread(picture.rgb.data(), 1, picture.rgb.size(), pipe) == picture.rgb.size())
      picture.width = width, picture.height = height;
    else
      picture.rgb.clear();
  }
  pclose(pipe);
  return picture;
}

// An area of touching pixels of one kind: its bounding box and its pixel count.
struct Area {
  int left = 0, top = 0, right = 0, bottom = 0;  // inclusive
  int pixels = 0;
  int CentreX() const { return (left + right) / 2; }
  int CentreY() const { return (top + bottom) / 2; }
  int Width() const { return right - left + 1; }
};

// The areas of 4-connected pixels the colour test matches, of at least `least` pixels,
// from the top of the picture down.
template <class Matches>
std::vector<Area> AreasOf(const Picture& picture, Matches matches, int least) {
  const int w = picture.width, h = picture.height;
  std::vector<uint8_t> state(static_cast<size_t>(w) * static_cast<size_t>(h), 0);  // 1 matches, 2 taken
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) state[static_cast<size_t>(y * w + x)] = matches(picture.At(x, y)) ? 1 : 0;
  std::vector<Area> areas;
  std::vector<int> stack;
  for (int start = 0; start < w * h; ++start) {
    if (state[static_cast<size_t>(start)] != 1) continue;
    Area area{start % w, start / w, start % w, start / w, 0};
    stack.assign(1, start);
    state[static_cast<size_t>(start)] = 2;
    while (!stack.empty()) {
      const int at = stack.back(), x = at % w, y = at / w;
      stack.pop_back();
      ++area.pixels;
      area.left = std::min(area.left, x), area.right = std::max(area.right, x);
      area.top = std::min(area.top, y), area.bottom = std::max(area.bottom, y);
      for (const int next : {x > 0 ? at - 1 : -1, x + 1 < w ? at + 1 : -1, y > 0 ? at - w : -1, y + 1 < h ? at + w : -1})
        if (next >= 0 && state[static_cast<size_t>(next)] == 1) state[static_cast<size_t>(next)] = 2, stack.push_back(next);
    }
    if (area.pixels >= least) areas.push_back(area);
  }
  return areas;
}

// The pixels of a rectangle (clipped to the picture) the colour test matches.
template <class Matches>
int CountIn(const Picture& picture, int x, int y, int width, int height, Matches matches) {
  int count = 0;
  for (int py = std::max(0, y); py < std::min(picture.height, y + height); ++py)
    for (int px = std::max(0, x); px < std::min(picture.width, x + width); ++px) count += matches(picture.At(px, py)) ? 1 : 0;
  return count;
}

}  // namespace clientprocess
