#pragma once
// The client's window grabbed whole as one picture, and the areas of it where a colour
// shows: how a test finds what the game draws (an item's icon in a window, a weapon in a
// hand) wherever the window's size and the interface's scale put it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ClientProcess.h"

namespace clientprocess {

// The picture a command writes to its output as PPM ("P6 W H 255", one blank, the bytes);
// width 0 when it writes none.
inline Picture ReadPpm(const std::string& command) {
  Picture picture;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return picture;
  int width = 0, height = 0, depth = 0;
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

// The window of that process as the screen shows it; width 0 while it cannot be read.
inline Picture GrabWindow(pid_t pid) { return ReadWindow(ClientWindow(pid)); }

// A picture file (a client's screenshot) as ImageMagick reads it; width 0 when it cannot.
inline Picture ReadPicture(const std::string& path) {
  return ReadPpm("timeout 20 convert '" + path + "' -depth 8 ppm:- 2>/dev/null");
}

// A grabbed picture kept as "NAME.png" when LOGIN_SCREENSHOT_DIR asks for pictures.
inline void KeepPicture(const Picture& picture, const std::string& name) {
  const char* shots = std::getenv("LOGIN_SCREENSHOT_DIR");
  if (shots == nullptr || picture.width == 0) return;
  const std::string ppm = std::string(shots) + "/" + name + ".ppm";
  std::ofstream(ppm, std::ios::binary) << "P6 " << picture.width << " " << picture.height << " 255\n"
                                       << std::string(picture.rgb.begin(), picture.rgb.end());
  Output("convert " + ppm + " " + std::string(shots) + "/" + name + ".png");
  std::remove(ppm.c_str());
}

// The client's own screenshot of that process (the Print key: the frame as drawn the moment
// the key is let go, where a grab of the window takes longer than a floating text lasts),
// read from the game folder's "ScreenShot" folder; width 0 when none came. `path` receives
// the file's name.
inline Picture ClientScreenshot(pid_t pid, const fs::path& game, std::string* path = nullptr) {
  std::string name;
  for (int n = 0; name.empty(); ++n) {
    char file[32];
    std::snprintf(file, sizeof file, "Capture%04d.bmp", n);
    if (!fs::exists(game / "ScreenShot" / file)) name = (game / "ScreenShot" / file).string();
  }
  Output("xdotool key --window " + std::to_string(ClientWindow(pid)) + " Print");
  for (int tries = 0; tries < 100; ++tries) {
    Picture picture = ReadPicture(name);
    if (picture.width > 0) {
      if (path != nullptr) *path = name;
      return picture;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return {};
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

// Near-white: every channel 250 or more.
inline bool PureWhite(int64_t c) { return std::min({c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF}) >= 250; }

// The pixels of a rectangle of the picture that match and touch a dark one (every channel
// below 40): the strokes of the floating texts, drawn with a dark rim (the glow of a hit
// spark is white too, but fades through light colours).
template <class Matches>
int RimmedPixels(const Picture& picture, int x, int y, int width, int height, Matches matches) {
  const auto dark = [&](int px, int py) {
    if (px < 0 || py < 0 || px >= picture.width || py >= picture.height) return false;
    const int64_t c = picture.At(px, py);
    return std::max({c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF}) < 40;
  };
  int count = 0;
  for (int py = std::max(1, y); py < std::min(picture.height - 1, y + height - 1); ++py)
    for (int px = std::max(1, x); px < std::min(picture.width - 1, x + width - 1); ++px)
      if (matches(picture.At(px, py)) && (dark(px + 1, py) || dark(px - 1, py) || dark(px, py + 1) || dark(px, py - 1)))
        ++count;
  return count;
}

// The rimmed pixels of `matches` in the middle of the view, where the floating texts over
// the player and those beside it rise.
template <class Matches>
int FloatingTextPixels(const Picture& picture, Matches matches) {
  return RimmedPixels(picture, picture.width / 4, picture.height / 6, picture.width / 2, picture.height / 2, matches);
}

}  // namespace clientprocess
