#pragma once
// The client as a whole program in a game folder made by the tools, started and watched
// from outside: its process, its log, its window on the X display and the pixels in it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "SceneFileWriters.h"
#include "TempFolder.h"
#include "WindowReader.h"

extern char** environ;

namespace clientprocess {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Logged by the first frame's mesh-table work, so a frame has run once it is in the log.
inline constexpr const char* kFirstFrameMark = "InitBoneAnimation: ";

inline constexpr char kBanner[] =
    "------------------------------------------\r\n"
    ">>> Logging system turn on.\r\n"
    ">> mark \r\n";

inline std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Everything a command prints; empty when it cannot run. Each command is bounded in time.
inline std::string Output(const std::string& command, int seconds = 20) {
  FILE* pipe = popen(("timeout " + std::to_string(seconds) + " " + command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return {};
  std::string text;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
  pclose(pipe);
  return text;
}

// The call stack of every thread of a running process, as gdb reads them: where a client
// that stopped making progress waits.
inline std::string ThreadStacks(pid_t pid) {
  return Output("gdb -p " + std::to_string(pid) + " -batch -nx -ex 'thread apply all bt 40'", 120);
}

class ClientProcess : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("XDG_RUNTIME_DIR", folder.Path().c_str(), 1);
    setenv("RYN_MESSAGE_BOXES", "stderr", 1);
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // no sound card here: the real audio thread runs
    // The leak check at exit suspends every thread of the client (GL and audio ones too),
    // and under heavy load its tracer can crash and turn a clean exit into code 1. These
    // tests judge the program's behaviour; the unit suites check for leaks.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    ASSERT_TRUE(scenefiles::MakeGameFolder((folder.Path() / "game").string(), "127.0.0.1"));
  }

  // A client still running when a test ends was left by a failure: what each of its threads
  // was doing goes into the report before it is killed.
  void TearDown() override {
    for (const pid_t pid : started) {
      if (waitpid(pid, nullptr, WNOHANG) != 0) continue;
      if (HasFailure()) ADD_FAILURE() << "client " << pid << " still running:\n" << ThreadStacks(pid);
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }

  // A hard link where the build and the game folder share a file system: a copy wrote tens
  // of megabytes of sanitized binary for every test. Nothing writes to the installed file.
  void Install(const char* binary) {
    std::error_code linked;
    fs::create_hard_link(binary, Game() / "RYN", linked);
    if (linked) fs::copy_file(binary, Game() / "RYN");
  }
  // Server selection without its backdrop field: the sky alone fills the window.
  void WithoutBackdropField() { fs::remove(Game() / "Env" / "Field1616.trn"); }
  fs::path Game() const { return folder.Path() / "game"; }

  // Starts the client; with `errors`, its standard error (where message boxes go) lands there.
  pid_t Start(const fs::path& errors = {}) {
    const std::string program = (Game() / "RYN").string();
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!errors.empty())
      posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    started.push_back(pid);
    return pid;
  }

  static int WaitExit(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  std::string Log() const { return folder.Read("game/clientlogs.log"); }

  // Polls until the condition holds; false after the time-out. Most conditions ask the X
  // server (a window search, a grab): a gentle pace leaves it free to take the client's
  // own connections.
  template <class Condition>
  static bool WaitFor(Condition condition, std::chrono::seconds timeout = 60s) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(100ms);
    }
    return true;
  }

  static int FramesIn(const std::string& log) {
    const auto closed = log.find("Window closed after ");
    return closed == std::string::npos ? -1 : std::atoi(log.c_str() + closed + 20);
  }

  testsupport::TempFolder folder;
  std::vector<pid_t> started;
};

// The X window of that process, looked up by its process first: other clients may run on
// the same display. 0 while it cannot be found.
inline long ClientWindow(pid_t pid) { return FindWindowOf(pid, "RYNHALLOW MMORPG"); }

// A pixel of a picture file, as ImageMagick reads it, placed by gravity and offset, as
// 0xRRGGBB; -1 when nothing could be read.
inline int64_t PixelColour(const std::string& tool, const std::string& source, const std::string& place) {
  const std::string text = Output(tool + " " + source + " -depth 8 " + place + " txt:-");
  // "# ImageMagick pixel enumeration: ...", then "0,0: (51,51,51)  #333333  grey20".
  const auto hash = text.rfind('#');
  if (hash == std::string::npos || text.size() < hash + 7) return -1;
  return std::strtoll(text.substr(hash + 1, 6).c_str(), nullptr, 16);
}

// The pixel (x, y) of a window as the screen shows it, as 0xRRGGBB; -1 while it cannot be read.
inline int64_t WindowPixel(long window, int x, int y) {
  const Picture pixel = ReadWindow(window, x, y, 1, 1);
  return pixel.width == 1 && pixel.height == 1 ? pixel.At(0, 0) : -1;
}

inline int64_t CentreColour(const std::string& tool, const std::string& source) {
  return PixelColour(tool, source, "-gravity center -crop 1x1+0+0");
}

// The colour the screen shows at the centre of the window of that process; -1 while the
// window cannot be found or read.
inline int64_t WindowCentreColour(pid_t pid) {
  const long id = ClientWindow(pid);
  const WindowExtent extent = ExtentOf(id);
  return WindowPixel(id, (extent.width - 1) / 2, (extent.height - 1) / 2);
}

// The colour 100 pixels above the bottom centre of the client's window; -1 as above.
inline int64_t WindowLowerColour(pid_t pid) {
  const long id = ClientWindow(pid);
  const WindowExtent extent = ExtentOf(id);
  return WindowPixel(id, (extent.width - 1) / 2, extent.height - 101);
}

// The spread (largest minus smallest) of the green channel along a 64-pixel row 100 pixels
// above the bottom of the client's window; -1 when nothing could be read. Textured ground
// shows its grain here; vertex colours alone change by a step or two over the row.
inline int GreenSpreadNearBottom(pid_t pid) {
  const long id = ClientWindow(pid);
  const WindowExtent extent = ExtentOf(id);
  const Picture row = ReadWindow(id, (extent.width - 64) / 2, extent.height - 101, 64, 1);
  if (row.width == 0) return -1;
  int low = 256, high = -1;
  for (int x = 0; x < row.width; ++x) {
    const int green = static_cast<int>(row.At(x, 0) >> 8 & 0xFF);
    low = std::min(low, green), high = std::max(high, green);
  }
  return high - low;
}

inline bool ColourNear(int64_t colour, int64_t expected) {
  if (colour < 0) return false;
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(((colour >> shift) & 0xFF) - ((expected >> shift) & 0xFF)) > 8) return false;
  return true;
}
// The window's size as "WIDTHxHEIGHT" once the client shows it; empty until then.
inline std::string WindowSize(pid_t pid) {
  const WindowExtent extent = ExtentOf(ClientWindow(pid));
  if (extent.width == 0) return {};
  return std::to_string(extent.width) + "x" + std::to_string(extent.height);
}

// The pixels of a rectangle of the window of that process whose 0xRRGGBB colour matches;
// -1 while the window cannot be read.
template <class Matches>
inline int PixelsInWindow(pid_t pid, int x, int y, int width, int height, Matches matches) {
  const Picture area = ReadWindow(ClientWindow(pid), x, y, width, height);
  if (area.width == 0) return -1;
  int count = 0;
  for (int py = 0; py < area.height; ++py)
    for (int px = 0; px < area.width; ++px) count += matches(area.At(px, py)) ? 1 : 0;
  return count;
}

// The near-white pixels (every channel above 0xE0) of a rectangle of that window.
inline int WhitePixelsInWindow(pid_t pid, int x, int y, int width, int height) {
  return PixelsInWindow(pid, x, y, width, height, [](long rgb) {
    return ((rgb >> 16) & 0xFF) > 0xE0 && ((rgb >> 8) & 0xFF) > 0xE0 && (rgb & 0xFF) > 0xE0;
  });
}

// The red of a party row's health gauge.
inline bool HealthRed(int64_t rgb) {
  return ((rgb >> 16) & 0xFF) > 0xB0 && ((rgb >> 8) & 0xFF) < 0x70 && (rgb & 0xFF) < 0x70;
}

}  // namespace clientprocess
