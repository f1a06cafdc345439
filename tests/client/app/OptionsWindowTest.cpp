// The options window in the running client under Xvfb, from server selection: the options
// button opens it, a graphics change with "Aplicar" reaches the option files, Esc closes it,
// and a windowed resolution change asks to keep it and goes back by itself after 15 s.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "ClientProcess.h"
#include "SkipWithoutGl.h"

namespace {

using namespace clientprocess;

class OptionsWindow : public ClientProcess {
protected:
  void SetUp() override {
    ClientProcess::SetUp();
    if (!std::getenv("DISPLAY")) SKIP_WITHOUT_GL() << "no X display to send input through";
    Install(RYN_BINARY);
    client = Start(folder.Path() / "errors.txt");
    ASSERT_TRUE(WaitFor([&] { return ClientWindow(client) > 0 && !WindowSize(client).empty(); }, 90s)) << Log();
    window = std::to_string(ClientWindow(client));
    Measure();
  }
  void TearDown() override {
    if (client > 0) {
      kill(client, SIGTERM);
      EXPECT_EQ(WaitExit(client), 0) << Log();
    }
    ClientProcess::TearDown();
  }

  // The window is centred and 492 x 420 reference units at the UI scale of the client size.
  void Measure() {
    const std::string size = WindowSize(client);
    width = std::atoi(size.c_str());
    height = std::atoi(size.c_str() + size.find('x') + 1);
    scale = std::min({width / 965.0, height / 600.0, 1.0});
    left = (width - 492 * scale) / 2, top = (height - 420 * scale) / 2;
  }
  int X(double reference) const { return static_cast<int>(left + reference * scale); }
  int Y(double reference) const { return static_cast<int>(top + reference * scale); }
  // The dark (text) pixels of a rectangle in reference units of the window: a value text
  // that changes changes them, the tints of hover and press do not.
  int TextPixels(double x, double y, double w, double h) const {
    return PixelsInWindow(client, X(x), Y(y), static_cast<int>(w * scale), static_cast<int>(h * scale), [](int64_t c) {
      return ((c >> 16) & 0xFF) < 0x80 && ((c >> 8) & 0xFF) < 0x80 && (c & 0xFF) < 0x80 ? 1 : 0;
    });
  }
  // Where a rectangle's light pixels (a caption's letters) are; none while no caption shows
  // there: the window's first frame can show its box before the texts on it. Two values may
  // cover nearly the same number of dark pixels ("1024x768" and "640x480" differ by three),
  // not the same places. The hover tint can light a letter's edge: for a rectangle under
  // the pointer, count dark pixels.
  std::vector<bool> Letters(double x, double y, double w, double h) const {
    const Picture area = ReadWindow(ClientWindow(client), X(x), Y(y), static_cast<int>(w * scale),
                                    static_cast<int>(h * scale));
    std::vector<bool> letters;
    for (int py = 0; py < area.height; ++py)
      for (int px = 0; px < area.width; ++px) {
        const int64_t c = area.At(px, py);
        letters.push_back(((c >> 16) & 0xFF) > 0xC0 && ((c >> 8) & 0xFF) > 0xC0);
      }
    if (std::find(letters.begin(), letters.end(), true) == letters.end()) letters.clear();
    return letters;
  }
  // The letters of a rectangle once a caption shows there; empty after the time-out.
  std::vector<bool> ShownLetters(double x, double y, double w, double h) const {
    std::vector<bool> letters;
    WaitFor([&] { return !(letters = Letters(x, y, w, h)).empty(); });
    return letters;
  }
  // The options window is up: the test folder's box (dark red-brown 0x271414 through its
  // alpha over the scene) and the option rows' lighter stripe 0x392828 fill most of it.
  bool WindowShown() const {
    const int area = static_cast<int>(492 * scale) * static_cast<int>(420 * scale);
    const auto boxShade = [](int64_t c) {
      const auto near = [](int64_t v, int64_t want) { return v >= want - 12 && v <= want + 12; };
      const int64_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
      const bool body = near(r, 0x27) && near(g, 0x14) && near(b, 0x14);
      const bool stripe = near(r, 0x39) && near(g, 0x28) && near(b, 0x28);
      return body || stripe ? 1 : 0;
    };
    return PixelsInWindow(client, X(0), Y(0), static_cast<int>(492 * scale), static_cast<int>(420 * scale), boxShade) >
           area / 2;
  }
  // A press held, as a hand holds it, until the client shows its effect, then released;
  // pressed again while nothing shows (a press held from before the scene took input
  // never counts as a fresh one).
  template <class Condition>
  bool HoldClick(int x, int y, Condition effect) const {
    Output("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y));
    for (int attempt = 0; attempt < 12; ++attempt) {
      Output("xdotool mousedown 1");
      const bool seen = WaitFor(effect, 5s);
      Output("xdotool mouseup 1");
      if (seen) return true;
    }
    return false;
  }
  bool OpenOptions() const {
    return HoldClick(width - static_cast<int>(22 * scale), static_cast<int>(22 * scale), [&] { return WindowShown(); });
  }
  void Shot(const char* name) const {
    if (const char* shots = std::getenv("OPTIONS_SCREENSHOT_DIR"))
      Output("import -window " + window + " " + shots + "/" + name + ".png");
  }
  std::string Ini() const { return folder.Read("game/client_settings.ini"); }
  // A word of "Config.bin" (little-endian 16-bit); -1 without it.
  int ConfigWord(int n) const {
    const std::string bytes = folder.Read("game/Config.bin");
    if (bytes.size() < static_cast<size_t>(2 * n + 2)) return -1;
    return static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * n]) | static_cast<uint8_t>(bytes[2 * n + 1]) << 8);
  }

  pid_t client = 0;
  std::string window;
  int width = 0, height = 0;
  double scale = 1, left = 0, top = 0;
};

TEST_F(OptionsWindow, AGraphicsChangeIsSavedAndEscCloses) {
  ASSERT_TRUE(OpenOptions()) << Log();
  Shot("options");
  // "Gráficos": the "Vídeo" tab, bright while selected (white or pale yellow over the
  // skin's tab picture), turns grey.
  const auto videoTabWhite = [&] {
    return PixelsInWindow(client, X(18), Y(29), static_cast<int>(98 * scale), static_cast<int>(14 * scale),
                          [](int64_t c) { return ((c >> 16) & 0xFF) > 0xE0 && ((c >> 8) & 0xFF) > 0xE0 ? 1 : 0; });
  };
  ASSERT_FALSE(ShownLetters(18, 29, 98, 14).empty()) << Log();
  const int selectedWhite = videoTabWhite();
  ASSERT_TRUE(HoldClick(X(179), Y(36), [&] { return videoTabWhite() < selectedWhite / 2; })) << Log();
  // "Sombras", row 5 of the page: its value text changes.
  ASSERT_FALSE(ShownLetters(262, 56 + 155, 204, 20).empty()) << Log();
  const int shadows = TextPixels(262, 56 + 155, 204, 20);
  ASSERT_TRUE(HoldClick(X(364), Y(56 + 165), [&] { return TextPixels(262, 56 + 155, 204, 20) != shadows; })) << Log();
  Shot("graphics");
  // "Aplicar": the window closes and the option files hold the custom set.
  ASSERT_TRUE(HoldClick(X(423), Y(402), [&] { return !WindowShown(); })) << Log();
  ASSERT_TRUE(WaitFor([&] { return Ini().find("gfx_preset=custom") != std::string::npos; })) << Ini();
  EXPECT_NE(Ini().find("\nshadows="), std::string::npos) << Ini();

  ASSERT_TRUE(OpenOptions()) << Log();
  Output("xdotool key --window " + window + " Escape");
  EXPECT_TRUE(WaitFor([&] { return !WindowShown(); })) << Log();
}

TEST_F(OptionsWindow, AWindowedResolutionChangeAsksAndRevertsAfter15Seconds) {
  const std::string before = WindowSize(client);
  ASSERT_TRUE(OpenOptions()) << Log();
  // ">" of the resolution row, then "Aplicar": the client switches to the next size.
  const std::vector<bool> resolution = ShownLetters(288, 61, 152, 20);
  ASSERT_FALSE(resolution.empty()) << Log();
  ASSERT_TRUE(HoldClick(X(455), Y(71), [&] {
    const std::vector<bool> now = Letters(288, 61, 152, 20);
    return !now.empty() && now != resolution;
  })) << Log();
  const int chosen = ConfigWord(1);
  ASSERT_TRUE(HoldClick(X(423), Y(402), [&] { return WindowSize(client) != before; })) << Log();
  const auto switched = std::chrono::steady_clock::now();
  ASSERT_NE(ConfigWord(1), chosen) << "saved with the new size";
  const int newIndex = ConfigWord(1);
  Measure();
  // The scene is built again for the new size and its options window asks (the
  // "Revertendo em N s" line counts down under the two buttons).
  ASSERT_TRUE(WaitFor([&] { return WindowShown(); })) << Log();
  Shot("prompt");
  // Nobody answers: the old size comes back, and with it the files' old index.
  ASSERT_TRUE(WaitFor([&] { return WindowSize(client) == before; }, 90s)) << Log();
  EXPECT_GE(std::chrono::steady_clock::now() - switched, 14s) << "reverted before the countdown ran out";
  EXPECT_TRUE(WaitFor([&] { return ConfigWord(1) != newIndex; })) << ConfigWord(1);
}

}  // namespace
