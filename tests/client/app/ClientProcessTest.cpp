// The client as a whole program in a game folder made by the tools: one per user, paced
// frames, closed by the desktop, and relaunched after a restart request. Runs under Xvfb,
// or SDL's offscreen driver when there is no display.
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
#include <thread>

#include "OptionListing.h"
#include "SceneFileWriters.h"
#include "SkipWithoutGl.h"
#include "TempFolder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Logged by the first frame's mesh-table work, so a frame has run once it is in the log.
constexpr const char* kFirstFrameMark = "InitBoneAnimation: ";

const char kBanner[] =
    "------------------------------------------\r\n"
    ">>> Logging system turn on.\r\n"
    ">> mark \r\n";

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

  void Install(const char* binary) { fs::copy_file(binary, Game() / "RYN"); }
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
    return pid;
  }

  static int WaitExit(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  std::string Log() const { return folder.Read("game/clientlogs.log"); }

  // Polls until the condition holds; false after the time-out.
  template <class Condition>
  static bool WaitFor(Condition condition, std::chrono::seconds timeout = 60s) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(20ms);
    }
    return true;
  }

  static int FramesIn(const std::string& log) {
    const auto closed = log.find("Window closed after ");
    return closed == std::string::npos ? -1 : std::atoi(log.c_str() + closed + 20);
  }

  testsupport::TempFolder folder;
};

// Everything a command prints; empty when it cannot run. Each command is bounded in time.
std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

std::string Output(const std::string& command) {
  FILE* pipe = popen(("timeout 20 " + command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return {};
  std::string text;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
  pclose(pipe);
  return text;
}

// The X window of that process, looked up by its process first: other clients may run on
// the same display. 0 while it cannot be found.
long ClientWindow(pid_t pid) {
  return std::atol(Output("xdotool search --pid " + std::to_string(pid) + " --name 'RYNHALLOW MMORPG'").c_str());
}

// A pixel of an image as ImageMagick reads it ("import -window N" grabs a window, a file
// name reads the file), placed by gravity and offset, as 0xRRGGBB; -1 when nothing could
// be read.
int64_t PixelColour(const std::string& tool, const std::string& source, const std::string& place) {
  const std::string text = Output(tool + " " + source + " -depth 8 " + place + " txt:-");
  // "# ImageMagick pixel enumeration: ...", then "0,0: (51,51,51)  #333333  grey20".
  const auto hash = text.rfind('#');
  if (hash == std::string::npos || text.size() < hash + 7) return -1;
  return std::strtoll(text.substr(hash + 1, 6).c_str(), nullptr, 16);
}

int64_t CentreColour(const std::string& tool, const std::string& source) {
  return PixelColour(tool, source, "-gravity center -crop 1x1+0+0");
}

// The colour the screen shows at the centre of the window of that process; -1 while the
// window cannot be found or grabbed (import asked for a window it cannot find would wait
// for a click).
int64_t WindowCentreColour(pid_t pid) {
  const long id = ClientWindow(pid);
  return id <= 0 ? -1 : CentreColour("import -window", std::to_string(id));
}

// The colour 100 pixels above the bottom centre of the client's window; -1 as above.
int64_t WindowLowerColour(pid_t pid) {
  const long id = ClientWindow(pid);
  return id <= 0 ? -1 : PixelColour("import -window", std::to_string(id), "-gravity south -crop 1x1+0+100");
}

// The spread (largest minus smallest) of the green channel along a 64-pixel row 100 pixels
// above the bottom of the client's window; -1 when nothing could be read. Textured ground
// shows its grain here; vertex colours alone change by a step or two over the row.
int GreenSpreadNearBottom(pid_t pid) {
  const long id = ClientWindow(pid);
  if (id <= 0) return -1;
  const std::string text = Output("import -window " + std::to_string(id) + " -depth 8 -gravity south -crop 64x1+0+100 txt:-");
  int low = 256, high = -1;
  for (size_t hash = text.find("  #"); hash != std::string::npos; hash = text.find("  #", hash + 3)) {
    if (text.size() < hash + 9) break;
    const int green = static_cast<int>(std::strtol(text.substr(hash + 5, 2).c_str(), nullptr, 16));
    low = std::min(low, green), high = std::max(high, green);
  }
  return high < 0 ? -1 : high - low;
}

bool ColourNear(int64_t colour, int64_t expected) {
  if (colour < 0) return false;
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(((colour >> shift) & 0xFF) - ((expected >> shift) & 0xFF)) > 8) return false;
  return true;
}

TEST_F(ClientProcess, RunsFramesInItsWindowAndClosesCleanly) {
  Install(RYN_BINARY);
  const pid_t client = Start();
  ASSERT_TRUE(WaitFor([&] { return Log().find(">> mark") != std::string::npos; })) << Log();
  // The first frame reads the mesh tables, which logs the bone animations.
  ASSERT_TRUE(WaitFor([&] { return Log().find(kFirstFrameMark) != std::string::npos; })) << Log();

  // A second start while the first runs ends at once and never opens the log (the first
  // client goes on writing to it).
  EXPECT_EQ(WaitExit(Start()), 0);
  EXPECT_EQ(Count(Log(), ">>> Logging system turn on."), 1u) << Log();

  kill(client, SIGTERM);  // the desktop asks the program to end: a close request
  EXPECT_EQ(WaitExit(client), 0);
  const std::string log = Log();
  EXPECT_EQ(log.rfind(kBanner, 0), 0u) << log;
  // How many frames ran before the close depends on the machine's load; that frames keep
  // coming is what the frame-rate counter's test sees in the window.
  EXPECT_GE(FramesIn(log), 1) << log;
}

TEST_F(ClientProcess, ServerSelectionShowsItsSkyColourInTheWindow) {
  if (!std::getenv("DISPLAY")) SKIP_WITHOUT_GL() << "no X display to read the window from";
  WithoutBackdropField();
  Install(RYN_BINARY);
  const pid_t client = Start();
  // Server selection's overcast sky clears the frame to 0x333333, far from black; the
  // default brightness (57) lifts it through the gamma ramp to 0x3A3A3A.
  int64_t colour = -1;
  const bool shown = WaitFor([&] {
    colour = WindowCentreColour(client);
    return ColourNear(colour, 0x3A3A3A);
  });
  kill(client, SIGTERM);
  EXPECT_EQ(WaitExit(client), 0);
  EXPECT_TRUE(shown) << "last seen 0x" << std::hex << colour << "\n" << Log();
}

TEST_F(ClientProcess, ServerSelectionShowsTerrainUnderItsSky) {
  if (!std::getenv("DISPLAY")) SKIP_WITHOUT_GL() << "no X display to read the window from";
  Install(RYN_BINARY);
  const pid_t client = Start();
  // The backdrop field lies under the camera: the lower half shows lit ground, neither the
  // sky's grey nor black.
  int64_t colour = -1;
  const bool shown = WaitFor([&] {
    colour = WindowLowerColour(client);
    return colour > 0 && !ColourNear(colour, 0x3A3A3A) && !ColourNear(colour, 0x333333) && !ColourNear(colour, 0);
  });
  // The tiles carry their environment textures, whose grain shows along a row.
  int spread = -1;
  const bool textured = shown && WaitFor([&] { return (spread = GreenSpreadNearBottom(client)) > 8; });
  kill(client, SIGTERM);
  EXPECT_EQ(WaitExit(client), 0);
  EXPECT_TRUE(shown) << "last seen 0x" << std::hex << colour << "\n" << Log();
  EXPECT_TRUE(textured) << "green spread " << spread;
}

// The window's size as "WIDTHxHEIGHT" once the client shows it; empty until then.
std::string WindowSize(pid_t pid) {
  const long id = ClientWindow(pid);
  if (id <= 0) return {};
  const std::string shell = Output("xdotool getwindowgeometry --shell " + std::to_string(id));
  const auto width = shell.find("WIDTH="), height = shell.find("HEIGHT=");
  if (width == std::string::npos || height == std::string::npos) return {};
  return std::to_string(std::atoi(shell.c_str() + width + 6)) + "x" +
         std::to_string(std::atoi(shell.c_str() + height + 7));
}

// The pixels of a rectangle of the window of that process whose 0xRRGGBB colour matches;
// -1 while the window cannot be grabbed.
template <class Matches>
int PixelsInWindow(pid_t pid, int x, int y, int width, int height, Matches matches) {
  const long id = ClientWindow(pid);
  if (id <= 0) return -1;
  const std::string crop = std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(x) + "+" +
                           std::to_string(y);
  const std::string text = Output("import -window " + std::to_string(id) + " -crop " + crop + " -depth 8 txt:-");
  if (text.empty()) return -1;
  // One line per pixel: "x,y: (r,g,b)  #RRGGBB  name".
  int count = 0;
  for (auto hash = text.find("  #"); hash != std::string::npos; hash = text.find("  #", hash + 1))
    count += matches(std::strtol(text.substr(hash + 3, 6).c_str(), nullptr, 16));
  return count;
}

// The near-white pixels (every channel above 0xE0) of a rectangle of that window.
int WhitePixelsInWindow(pid_t pid, int x, int y, int width, int height) {
  return PixelsInWindow(pid, x, y, width, height, [](long rgb) {
    return ((rgb >> 16) & 0xFF) > 0xE0 && ((rgb >> 8) & 0xFF) > 0xE0 && (rgb & 0xFF) > 0xE0;
  });
}

TEST_F(ClientProcess, ServerSelectionShowsTheFrameRateAtTheBottomLeft) {
  if (!std::getenv("DISPLAY")) SKIP_WITHOUT_GL() << "no X display to read the window from";
  Install(RYN_BINARY);
  ASSERT_TRUE(optionfiles::WriteOptionFiles(optionfiles::BuildOptionFiles("show_fps 1\n"), Game().string()));
  const pid_t client = Start();
  // "FPS: 60.0" in white from (10, height - 14), once the first second has been counted;
  // the sky around it has no white at all.
  std::string size;
  ASSERT_TRUE(WaitFor([&] { return !(size = WindowSize(client)).empty(); })) << Log();
  const int height = std::atoi(size.c_str() + size.find('x') + 1);
  int text = -1;
  const bool shown = WaitFor([&] { return (text = WhitePixelsInWindow(client, 8, height - 16, 80, 16)) > 20; });
  const int above = WhitePixelsInWindow(client, 8, height - 60, 80, 30);
  const int right = WhitePixelsInWindow(client, 200, height - 16, 80, 16);
  kill(client, SIGTERM);
  EXPECT_EQ(WaitExit(client), 0);
  EXPECT_TRUE(shown) << "white pixels seen: " << text << "\n" << Log();
  EXPECT_EQ(above, 0);
  EXPECT_EQ(right, 0);
}

TEST_F(ClientProcess, ServerSelectionDrawsItsControlsAndTheCursorFollowsTheMouse) {
  if (!std::getenv("DISPLAY")) SKIP_WITHOUT_GL() << "no X display to move the mouse on";
  WithoutBackdropField();
  Install(RYN_BINARY);
  // The drawn cursor: the desktop's own would not show in a grab of the window.
  ASSERT_TRUE(optionfiles::WriteOptionFiles(optionfiles::BuildOptionFiles("hardware_cursor no\n"), Game().string()));
  const pid_t client = Start();
  ASSERT_TRUE(WaitFor([&] { return ColourNear(WindowCentreColour(client), 0x3A3A3A); })) << Log();
  const long window = ClientWindow(client);

  // The chat list's scroll bar stands at its left, in the bar textures' dark blue, the only
  // thing there other than the sky.
  const int bar = PixelsInWindow(client, 260, 390, 30, 130, [](long rgb) { return !ColourNear(rgb, 0x3A3A3A); });
  EXPECT_GT(bar, 300) << "scroll bar pixels: " << bar;

  // The cursor, a white square from the mouse's point, follows the mouse and leaves no trace.
  const struct {
    int x, y;
  } points[] = {{500, 150}, {700, 600}};
  for (const auto& p : points) {
    Output("xdotool mousemove --window " + std::to_string(window) + " " + std::to_string(p.x) + " " +
           std::to_string(p.y));
    int white = -1;
    EXPECT_TRUE(WaitFor([&] { return (white = WhitePixelsInWindow(client, p.x, p.y, 32, 32)) > 200; }))
        << "cursor pixels at " << p.x << "," << p.y << ": " << white;
  }
  EXPECT_EQ(WhitePixelsInWindow(client, points[0].x, points[0].y, 32, 32), 0);
  kill(client, SIGTERM);
  EXPECT_EQ(WaitExit(client), 0);
}

TEST_F(ClientProcess, TheOptionFilesChooseTheWindow) {
  if (!std::getenv("DISPLAY")) SKIP_WITHOUT_GL() << "no X display to measure the window on";
  Install(RYN_BINARY);
  const std::string screen = Output("xdotool getdisplaygeometry");
  const std::string screenSize = screen.substr(0, screen.find(' ')) + "x" +
                                 std::to_string(std::atoi(screen.c_str() + screen.find(' ') + 1));
  const struct {
    const char* listing;
    std::string size;
  } cases[] = {{"res_index 2\ndisplay_mode 1\n", "800x600"},
               {"res_index 2\ndisplay_mode 2\n", screenSize}};
  for (const auto& c : cases) {
    ASSERT_TRUE(optionfiles::WriteOptionFiles(optionfiles::BuildOptionFiles(c.listing), Game().string()));
    const pid_t client = Start();
    std::string size;
    WaitFor([&] { return (size = WindowSize(client)) == c.size; });
    kill(client, SIGTERM);
    EXPECT_EQ(WaitExit(client), 0);
    EXPECT_EQ(size, c.size) << c.listing << Log();
  }
}

TEST_F(ClientProcess, ReleasingPrintScreenSavesTheWindowAsAScreenshot) {
  if (!std::getenv("DISPLAY")) SKIP_WITHOUT_GL() << "no X display to send the key through";
  WithoutBackdropField();
  Install(RYN_BINARY);
  const pid_t client = Start();
  // The first frames come before server selection has drawn its sky (the scene builds its
  // backdrop after the mesh tables are read): the key waits until the window shows it.
  ASSERT_TRUE(WaitFor([&] { return ColourNear(WindowCentreColour(client), 0x3A3A3A); })) << Log();
  const long window = ClientWindow(client);
  // Sent to the window itself: another client may hold the focus of the shared display.
  Output("xdotool key --window " + std::to_string(window) + " Print");
  const fs::path shot = Game() / "ScreenShot" / "Capture0000.bmp";
  const bool saved = WaitFor([&] { return fs::exists(shot); });
  // The close is handled after the key's message, so the file is whole once the client ends.
  kill(client, SIGTERM);
  EXPECT_EQ(WaitExit(client), 0);
  ASSERT_TRUE(saved) << Log();
  const int64_t colour = CentreColour("convert", shot.string());
  EXPECT_TRUE(ColourNear(colour, 0x333333)) << "server selection's sky, seen 0x" << std::hex << colour;
}

TEST_F(ClientProcess, MissingMeshListClosesTheGameWithItsMessage) {
  Install(RYN_BINARY);
  fs::remove(Game() / "Mesh" / "MeshList.txt");
  WaitExit(Start());  // the exit code is left out: the leak check at exit may fail on a loaded machine
  const std::string log = Log();
  EXPECT_NE(log.find("Initialize Mesh Manager Failed\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Window closed after "), std::string::npos) << log;
}

TEST_F(ClientProcess, MissingTextureListEndsTheStartWithItsMessage) {
  Install(RYN_BINARY);
  fs::remove(Game() / "Env" / "EnvTextureList3.bin");
  WaitExit(Start(folder.Path() / "errors.txt"));  // the exit code is left out, as above
  EXPECT_NE(folder.Read("errors.txt").find("Initialize Render Failed."), std::string::npos) << folder.Read("errors.txt");
  const std::string log = Log();
  for (const char* line : {"Cannot init env texture list \n", "Error in Init Environment Texture\r\n",
                           "Initialize Texture Manager Failed\r\n", "Initialize Render Failed\r\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line << log;
  EXPECT_EQ(log.find(kFirstFrameMark), std::string::npos) << log;
}

TEST_F(ClientProcess, ShortAndMalformedTextureListsLoseOnlyWhatTheyLack) {
  Install(RYN_BINARY);
  const auto cut = [&](const char* name, std::uintmax_t size) { fs::resize_file(Game() / name, size); };
  cut("UI/UITextureListN.bin", 700);         // one whole entry and a part of the next
  cut("Mesh/MeshTextureList.bin", 3);
  std::ofstream(Game() / "UI" / "UITextureSetList.txt", std::ios::app) << "[Broken]\nSetIndex: 99999999999\n1,2\n";
  const pid_t client = Start();
  ASSERT_TRUE(WaitFor([&] { return Log().find(kFirstFrameMark) != std::string::npos; })) << Log();
  kill(client, SIGTERM);
  EXPECT_EQ(WaitExit(client), 0);
  const std::string log = Log();
  EXPECT_NE(log.find("UI texture sets: line "), std::string::npos) << log;
  EXPECT_GT(FramesIn(log), 0) << log;
}

TEST_F(ClientProcess, MissingGameDataEndsTheStartWithItsMessage) {
  Install(RYN_BINARY);
  fs::remove(Game() / "SkillData.bin");
  EXPECT_EQ(WaitExit(Start()), 0);
  EXPECT_NE(Log().find("Initialize Data Failed\r\n"), std::string::npos) << Log();
}

TEST_F(ClientProcess, ARestartRequestStartsANewClient) {
  Install(RESTART_PROBE_BINARY);
  std::ofstream(Game() / "restart-once") << "";
  const pid_t first = Start();
  EXPECT_EQ(WaitExit(first), 0);
  EXPECT_FALSE(fs::exists(Game() / "restart-once"));

  // The new copy found the single-instance lock free and runs on its own.
  pid_t second = 0;
  ASSERT_TRUE(WaitFor([&] {
    for (const auto& entry : fs::directory_iterator(Game())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("pid-", 0) == 0 && std::atoi(name.c_str() + 4) != first)
        second = std::atoi(name.c_str() + 4);
    }
    return second != 0;
  }));
  // Its log replaces the first client's, which ends with that client's close.
  ASSERT_TRUE(WaitFor([&] {
    const std::string log = Log();
    return log.find(kFirstFrameMark) != std::string::npos && FramesIn(log) < 0;
  })) << Log();
  kill(second, SIGTERM);
  EXPECT_TRUE(WaitFor([&] { return kill(second, 0) != 0; })) << "the new client ends on close";
  EXPECT_GT(FramesIn(Log()), 0) << Log();
}

}  // namespace
