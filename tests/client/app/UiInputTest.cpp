// The interface toolkit in the running client, driven from outside with xdotool under
// Xvfb: the UI probe (the client plus a window of controls over server selection) writes
// where its controls are and what they hold; the tests type, click, drag and turn the
// wheel on the real window and wait for the controls, and the pixels, to follow.
#include <map>
#include <sstream>

#include "ClientProcess.h"
#include "OptionListing.h"
#include "SkipWithoutGl.h"

namespace {

using namespace clientprocess;

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  int CentreX() const { return x + width / 2; }
  int CentreY() const { return y + height / 2; }
};

class UiInput : public ClientProcess {
protected:
  void SetUp() override {
    ClientProcess::SetUp();
    if (!std::getenv("DISPLAY")) SKIP_WITHOUT_GL() << "no X display to send input through";
    WithoutBackdropField();  // the sky alone behind the controls
    Install(UI_PROBE_BINARY);
    // The hardware cursor stays the desktop's, so the game's own is not drawn over the
    // controls being read.
    ASSERT_TRUE(optionfiles::WriteOptionFiles(optionfiles::BuildOptionFiles("hardware_cursor yes\n"), Game().string()));
    client = Start();
    ASSERT_TRUE(WaitFor([&] { return State().count("window") != 0 && ClientWindow(client) > 0; })) << Log();
    window = std::to_string(ClientWindow(client));
    // Frames are drawn: the sky shows at the centre, where no control stands.
    ASSERT_TRUE(WaitFor([&] { return ColourNear(WindowCentreColour(client), 0x3A3A3A); })) << Log();
  }
  void TearDown() override {
    if (client > 0 && !HasFailure()) {
      kill(client, SIGTERM);
      EXPECT_EQ(WaitExit(client), 0);
    }
    ClientProcess::TearDown();
  }

  // The probe's last state: one "name values..." line each.
  std::map<std::string, std::string> State() const {
    std::map<std::string, std::string> state;
    std::istringstream in(folder.Read("game/ui-state.txt"));
    for (std::string line; std::getline(in, line);) {
      const auto space = line.find(' ');
      state[line.substr(0, space)] = space == std::string::npos ? "" : line.substr(space + 1);
    }
    return state;
  }
  Rect Place(const std::string& name) const {
    Rect r;
    std::istringstream(State()[name]) >> r.x >> r.y >> r.width >> r.height;
    return r;
  }
  std::string Events() const { return folder.Read("game/ui-events.txt"); }

  // xdotool on the client's window: the pointer is placed relative to it.
  void MoveTo(int x, int y) const { Output("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y)); }
  static void Press(int button) { Output("xdotool mousedown " + std::to_string(button)); }
  static void Release(int button) { Output("xdotool mouseup " + std::to_string(button)); }
  // A left click held as a hand holds it: until the client's mouse poll has seen it.
  void Click() const {
    Press(1);
    EXPECT_TRUE(WaitFor([&] { return State()["held"] == "1"; })) << "the press reached the client";
    Release(1);
    EXPECT_TRUE(WaitFor([&] { return State()["held"] == "0"; })) << "the release reached the client";
  }
  void ClickAt(int x, int y) const {
    MoveTo(x, y);
    Click();
  }

  pid_t client = 0;
  std::string window;
};

TEST_F(UiInput, TypingGoesIntoTheFocusedEditLine) {
  const Rect edit = Place("edit");
  const int before = WhitePixelsInWindow(client, edit.x, edit.y, edit.width, edit.height);
  ClickAt(edit.CentreX(), edit.CentreY());
  ASSERT_TRUE(WaitFor([&] { return State()["focused"] == "1"; })) << "a press inside takes the focus";
  Output("xdotool type --window " + window + " --delay 50 WMW");
  EXPECT_TRUE(WaitFor([&] { return State()["text"] == "WMW"; })) << "text: " << State()["text"];
  // The typed letters show in white on the line's dark background.
  int after = -1;
  EXPECT_TRUE(WaitFor([&] { return (after = WhitePixelsInWindow(client, edit.x, edit.y, edit.width, edit.height)) > before + 20; }))
      << before << " white pixels before, " << after << " after";
}

TEST_F(UiInput, OneClickOnAButtonIsReportedOnce) {
  const Rect button = Place("button");
  ClickAt(button.CentreX(), button.CentreY());
  ASSERT_TRUE(WaitFor([&] { return Events().find("71003 0\n") != std::string::npos; })) << Events();
  // A click on a list row comes after it: once that is reported, the button's would be too.
  const Rect list = Place("list");
  ClickAt(list.x + 20, list.y + 5);
  ASSERT_TRUE(WaitFor([&] { return Events().find("71004 ") != std::string::npos; })) << Events();
  EXPECT_EQ(Count(Events(), "71003 "), 1u) << Events();
}

TEST_F(UiInput, AClickShorterThanAFrameReachesTheButton) {
  const Rect button = Place("button");
  MoveTo(button.CentreX(), button.CentreY());
  // Press and release back to back: both arrive between two of the client's mouse polls.
  Output("xdotool click 1");
  EXPECT_TRUE(WaitFor([&] { return Events().find("71003 0\n") != std::string::npos; })) << Events();
}

TEST_F(UiInput, DraggingTheTitleBandMovesThePanel) {
  const Rect start = Place("window");
  const Rect target{start.x + 200, start.y + 150, start.width, start.height};
  // A patch near the panel's bottom-right corner, clear of its edit line and button.
  const auto corner = [](const Rect& r) { return Rect{r.x + r.width - 40, r.y + r.height - 20, 30, 10}; };
  const Rect from = corner(start), to = corner(target);
  // The panel's colour over the sky.
  int64_t panel = -1;
  ASSERT_TRUE(WaitFor([&] {
    panel = WindowPixel(std::atol(window.c_str()), from.x, from.y);
    return panel >= 0 && !ColourNear(panel, 0x3A3A3A);
  }));
  const auto isPanel = [&](long rgb) { return ColourNear(rgb, panel); };
  EXPECT_EQ(PixelsInWindow(client, to.x, to.y, to.width, to.height, isPanel), 0) << "the panel is not there yet";

  MoveTo(start.x + 150, start.y + 8);  // inside the title band
  Press(1);
  ASSERT_TRUE(WaitFor([&] { return State()["held"] == "1"; })) << "the press reached the client";
  for (int step = 1; step <= 10; ++step) MoveTo(start.x + 150 + 20 * step, start.y + 8 + 15 * step);
  Rect moved;
  EXPECT_TRUE(WaitFor([&] {
    moved = Place("window");
    return moved.x == target.x && moved.y == target.y;
  })) << "at " << moved.x << "," << moved.y << ", expected " << target.x << "," << target.y;
  Release(1);
  EXPECT_TRUE(WaitFor([&] { return State()["held"] == "0"; })) << "the release reached the client";
  int seen = -1;
  EXPECT_TRUE(WaitFor([&] { return (seen = PixelsInWindow(client, to.x, to.y, to.width, to.height, isPanel)) == 300; }))
      << seen << " of 300 pixels in the panel's colour";
}

TEST_F(UiInput, AWheelStepScrollsTheListUnderThePointer) {
  // Thirty rows with five shown: the list starts at its last page.
  ASSERT_EQ(State()["top"], "25");
  const Rect list = Place("list");
  MoveTo(list.CentreX() - 20, list.CentreY());
  Output("xdotool click 4");  // one step up
  std::string top;
  EXPECT_TRUE(WaitFor([&] { return (top = State()["top"]) != "25"; }));
  const int rows = std::atoi(top.c_str());
  EXPECT_LT(rows, 25);
  EXPECT_GE(rows, 20) << "one step moves a few rows, not the whole list";
}

TEST_F(UiInput, TheScenesChatRowsMessageLinesAndNoticeShowWhereTheSceneSetsThem) {
  const std::string size = WindowSize(client);
  const int width = std::atoi(size.c_str()), height = std::atoi(size.c_str() + size.find('x') + 1);
  // At UI scale 1 the message lines stack from 180 pixels left of the right edge and 161
  // above the bottom; the notice bar is centred at y = 80, as wide as its text needs.
  const Rect line = Place("line0"), notice = Place("notice"), chat = Place("chat");
  EXPECT_EQ(line.x, width - 180);
  EXPECT_EQ(line.y, height - 161);
  EXPECT_EQ(notice.y, 80);
  EXPECT_NEAR(notice.x, (width - notice.width) / 2, 1);
  EXPECT_GE(notice.width, 480);

  int seen = -1;
  EXPECT_TRUE(WaitFor([&] { return (seen = WhitePixelsInWindow(client, line.x, line.y, line.width, line.height)) > 20; }))
      << "message line text: " << seen;
  EXPECT_TRUE(WaitFor([&] { return (seen = WhitePixelsInWindow(client, notice.x, notice.y, notice.width, notice.height)) > 20; }))
      << "notice text: " << seen;
  // The chat rows in their lilac, left of the scroll bar.
  const auto lilac = [](long rgb) {
    const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return r > 0xA0 && b > 0xC0 && g + 0x10 < r;
  };
  EXPECT_TRUE(WaitFor([&] { return (seen = PixelsInWindow(client, chat.x, chat.y, chat.width - 20, chat.height, lilac)) > 50; }))
      << "chat row text: " << seen;
}

}  // namespace
