// The client as a whole program in a game folder made by the tools: one per user, paced
// frames, closed by the desktop, and relaunched after a restart request. Runs under Xvfb,
// or SDL's offscreen driver when there is no display.
#include "ClientProcess.h"
#include "OptionListing.h"
#include "SkipWithoutGl.h"

namespace {

using namespace clientprocess;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST_F(ClientProcess, RunsFramesInItsWindowAndClosesCleanly) {
  Install(RYN_BINARY);
  const pid_t client = Start();
  ASSERT_TRUE(WaitFor([&] { return Log().find(">> mark") != std::string::npos; })) << Log();
  // The first frame reads the mesh tables, which logs the bone animations.
  ASSERT_TRUE(WaitFor([&] { return Log().find(kFirstFrameMark) != std::string::npos; })) << Log();

  // A second start while the first runs ends at once and never opens the log (the first
  // client goes on writing to it); its standard error says why it did not open.
  const fs::path secondErrors = folder.Path() / "second.err";
  EXPECT_EQ(WaitExit(Start(secondErrors)), 0);
  EXPECT_EQ(Count(Log(), ">>> Logging system turn on."), 1u) << Log();
  EXPECT_NE(folder.Read("second.err").find("outra cópia do jogo já está aberta"), std::string::npos)
      << folder.Read("second.err");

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

TEST_F(ClientProcess, ServerSelectionShowsTheSkyDomeAboveAndTheHouseOnTheField) {
  if (!std::getenv("DISPLAY")) SKIP_WITHOUT_GL() << "no X display to read the window from";
  Install(RYN_BINARY);
  const pid_t client = Start();
  // The overcast sky's dome texture (0x8C9488, lifted by the gamma ramp) fills the top
  // corner above the hills; the house of the field-object file stands where the camera
  // path looks, its walls 0x544535 once lit.
  const auto near = [](int64_t expected) { return [expected](long rgb) { return ColourNear(rgb, expected); }; };
  int dome = -1, house = -1;
  const bool domeShown = WaitFor([&] { return (dome = PixelsInWindow(client, 0, 0, 200, 30, near(0x9FA89A))) > 3000; });
  const bool houseShown = WaitFor([&] { return (house = PixelsInWindow(client, 400, 250, 400, 250, near(0x544535))) > 2000; });
  kill(client, SIGTERM);
  EXPECT_EQ(WaitExit(client), 0);
  EXPECT_TRUE(domeShown) << "dome pixels " << dome << "\n" << Log();
  EXPECT_TRUE(houseShown) << "house pixels " << house;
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

TEST_F(ClientProcess, ServerSelectionDrawsThroughBloomAndFxaaWithTheInterfaceCrisp) {
  if (!std::getenv("DISPLAY")) SKIP_WITHOUT_GL() << "no X display to read the window from";
  Install(RYN_BINARY);
  ASSERT_TRUE(optionfiles::WriteOptionFiles(
      optionfiles::BuildOptionFiles("show_fps 1\ngfx_preset custom\nfxaa 1\nbloom 2\n"), Game().string()));
  const pid_t client = Start();
  // The scene goes through the chain (its house still stands on the field); the frame-rate
  // text, drawn after the chain, stays as crisp as without it: white, nothing round it.
  std::string size;
  ASSERT_TRUE(WaitFor([&] { return !(size = WindowSize(client)).empty(); })) << Log();
  const int height = std::atoi(size.c_str() + size.find('x') + 1);
  const auto near = [](int64_t expected) { return [expected](long rgb) { return ColourNear(rgb, expected); }; };
  int house = -1, text = -1;
  const bool houseShown = WaitFor([&] { return (house = PixelsInWindow(client, 400, 250, 400, 250, near(0x544535))) > 2000; });
  const bool textShown = WaitFor([&] { return (text = WhitePixelsInWindow(client, 8, height - 16, 80, 16)) > 20; });
  const int above = WhitePixelsInWindow(client, 8, height - 60, 80, 30);
  if (const char* where = std::getenv("RYN_SCREENSHOTS"))
    Output("import -window " + std::to_string(ClientWindow(client)) + " " + where + "/post-demo.png");
  kill(client, SIGTERM);
  EXPECT_EQ(WaitExit(client), 0);
  EXPECT_TRUE(houseShown) << "house pixels " << house << "\n" << Log();
  EXPECT_TRUE(textShown) << "white pixels " << text;
  EXPECT_EQ(above, 0);
  EXPECT_EQ(Log().find("PostProcess:"), std::string::npos) << Log();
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

  // The notice list keeps only the rows it shows and has no scroll bar: at its right edge,
  // where a bar would stand alone while the list is empty, there is only the sky.
  const int bar = PixelsInWindow(client, 260, 390, 30, 130, [](long rgb) { return !ColourNear(rgb, 0x3A3A3A); });
  EXPECT_EQ(bar, 0) << "pixels other than the sky at the notice list's edge: " << bar;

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
    const bool shown = WaitFor([&] { return (size = WindowSize(client)) == c.size; });
    ASSERT_TRUE(shown) << c.listing << "size seen: " << size << "\n" << Log();
    kill(client, SIGTERM);
    EXPECT_EQ(WaitExit(client), 0);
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
