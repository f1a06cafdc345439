#pragma once
// The road fixtures of the running client under Xvfb: a game folder made by the tools, the
// status document served by nginx on loopback, the game-server peer running a session
// script on its own thread, and the client started into it. `LoginRoad` logs in;
// `CharacterRoad` adds the roster and enters Ana into the field, alone or beside a
// character the server announces.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "OptionListing.h"
#include "SelectCharRoad.h"
#include "WindowPicture.h"

namespace roadtest {

using namespace clientprocess;

// The bytes of a text as the peer's "send packet" takes them, zero-padded to `size` bytes.
inline std::string Hex(std::string_view text, size_t size) {
  std::string hex;
  for (unsigned char c : text.substr(0, size)) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02X", c);
    hex += pair;
  }
  return hex + std::string(2 * (size - std::min(size, text.size())), '0');
}

// The minimap composed from the made folder's field tiles: their grass, (73, 145, 73).
inline bool MapGreen(int64_t c) {
  const int64_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
  return r >= 60 && r <= 90 && g >= 130 && g <= 160 && b >= 60 && b <= 90;
}

// The windows' dark blue as drawn over the field (the system menu's too).
inline bool WindowBlue(int64_t c) { return ColourNear(c, 0x242D40); }

// The status frame's hit-point bar, at the top left: its red.
inline bool HpRed(int64_t c) { return (c >> 16 & 0xFF) > 0xB0 && (c >> 8 & 0xFF) < 0x60 && (c & 0xFF) < 0x60; }

constexpr const char* kAccount = "account \"jogador\"\npassword \"senha\"\nkeys 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n"
                                 "storage 0 400 61 3\ngold 5000\n";

class LoginRoad : public PeerRoad {
protected:
  void SetUp() override {
    PeerRoad::SetUp();
    if (IsSkipped()) return;
    ASSERT_NO_FATAL_FAILURE(MakeFolder(scenefiles::FolderUse::kFixture));
    std::ofstream(folder.Path() / "account.txt") << kAccount;
    std::ofstream(folder.Path() / "refused.txt") << "account \"jogador\"\npassword \"senha\"\nrefuse 0x11C\n";
  }
  // The game folder the tools make, logging in to the peer by itself: a fixture's, or the
  // demo's own with its texts; use with ASSERT_NO_FATAL_FAILURE.
  void MakeFolder(scenefiles::FolderUse use) {
    const scenefiles::LoginSetup login{nginx->base_url("status.txt"), "jogador", "senha"};
    ASSERT_TRUE(scenefiles::MakeGameFolder(Game().string(), "127.0.0.1", &login, use));
  }
  // The system menu's dark panel in the middle of the view.
  bool SystemMenuShown() const {
    const std::string size = WindowSize(client);
    const int width = std::atoi(size.c_str()), height = std::atoi(size.c_str() + size.find('x') + 1);
    const int w = width * 180 / 1024, h = height * 150 / 768;
    return PixelsInWindow(client, width * 420 / 1024, height * 280 / 768, w, h, WindowBlue) > w * h * 9 / 10;
  }
  // Escape opens the system menu once no window is open and the chat line does not hold the
  // keys (when it does, the first Escape takes them from it).
  void OpenSystemMenu() const {
    for (int press = 0; press < 3 && !SystemMenuShown(); ++press) {
      Key("Escape");
      if (WaitFor([&] { return SystemMenuShown(); }, 10s)) return;
    }
  }
  // Leaves the keys to the field's hotkeys, with no menu in the way.
  void FreeTheKeys() const {
    OpenSystemMenu();
    Key("Escape");
    WaitFor([&] { return !SystemMenuShown(); }, 30s);
  }
};

// An account with characters in roster slots 0 and 2: the login carries page 0, the list
// all four pages; Ana (slot 2) enters at (2048, 2050), in the made folder's field 16/16.
constexpr const char *kRosterAccount = kSelectAccount, *kAna = kSelectAna, *kBia = kSelectBia;

class CharacterRoad : public LoginRoad {
protected:
  void SetUp() override {
    LoginRoad::SetUp();
    if (IsSkipped()) return;
    std::ofstream(folder.Path() / "roster.txt") << kRosterAccount;
    std::ofstream(folder.Path() / "ana.character") << kAna;
    std::ofstream(folder.Path() / "bia.character") << kBia;
  }
  // The made folder's automatic login, entering roster slot 2 by itself or not.
  void Profile(bool enterByItself) {
    scenefiles::LoginSetup login{nginx->base_url("status.txt"), "jogador", "senha", 2};
    std::string profile = scenefiles::WriteLoginProfile("127.0.0.1", login);
    if (!enterByItself) profile += "auto_enter_char=0\n";
    std::ofstream(Game() / "ryn_login.ini") << profile;
  }
  // The client logs in and enters Ana into the field by itself, with whisper chat off when
  // asked (the field then tells the server so), and with the option files of `options` (a
  // listing of ryn-optionfiles) when given; use with ASSERT_NO_FATAL_FAILURE.
  void EnterFieldAsAna(bool whisperOff = false, const char* options = nullptr) {
    Profile(true);
    if (options != nullptr)
      ASSERT_TRUE(optionfiles::WriteOptionFiles(
          optionfiles::BuildOptionFiles(std::string(options) + (whisperOff ? "chat_pvt no\n" : "")), Game().string()));
    else if (whisperOff)
      std::ofstream(Game() / "client_settings.ini") << "chat_pvt=no\n";
    Install(RYN_BINARY);
    RunScript("accept 90000\nlogin roster.txt 90000\nexpect 0x1E0 90000 size=16\nsend char-list roster.txt\n"
              "expect-enter-world 2 90000\nsend enter-world ana.character\n" +
              std::string(whisperOff ? "expect-whisper \"whisper off\" 90000\n" : ""));
    client = Start(folder.Path() / "errors.txt");
    ASSERT_TRUE(ScriptDone()) << Log();
    ASSERT_TRUE(result.ok) << Failures() << Log();
    ASSERT_TRUE(WaitFor([&] { return Log().find(">> Init Field Scene::End") != std::string::npos; }, 90s)) << Log();
  }
  // Ana (own id 77) enters at (2048, 2050), outside the town, with `weapon` as her sword's
  // line, and the server announces the golem (id 1500, 900 hit points, with the `golem`
  // lines) on the cell east of her (or `cells` east); use with ASSERT_NO_FATAL_FAILURE.
  void EnterBesideTheGolem(const std::string& weapon, const std::string& golem, int cells = 1) {
    std::ofstream(folder.Path() / "golem.character") << "name \"Golem\"\nlevel 30\nhp 900 900\nequip 0 317\n" << golem;
    EnterBeside(2048, 2050, weapon, "golem.character id=1500", cells);
  }
  // Ana (own id 77) enters at (x, y) with `weapon` as her sword's line (and any other lines
  // of hers), and the server announces `neighbour` ("FILE id=N") on the cell east of her
  // (or `cells` east); use with ASSERT_NO_FATAL_FAILURE.
  void EnterBeside(int x, int y, const std::string& weapon, const std::string& neighbour, int cells = 1) {
    Profile(true);
    std::ofstream(Game() / "client_settings.ini") << "chat_pvt=no\n";
    std::ofstream(folder.Path() / "fighter.character")
        << "name \"Ana\"\nclass 1\nlevel 41\nequip 0 11\nequip 1 100\nequip 2 101\nequip 7 212\n" << weapon
        << "hp 310 400\nmp 90 120\ntile " << x << " " << y << "\nown-id 77\nslot-code 2\nsync-mark\n";
    Install(RYN_BINARY);
    RunScript("accept 90000\nlogin roster.txt 90000\nexpect 0x1E0 90000 size=16\nsend char-list roster.txt\n"
              "expect-enter-world 2 90000\nsend enter-world fighter.character\nexpect-whisper \"whisper off\" 90000\n"
              "send create-human " + neighbour + " tile " + std::to_string(x + cells) + " " + std::to_string(y) + "\n");
    client = Start(folder.Path() / "errors.txt");
    ASSERT_TRUE(ScriptDone()) << Log();
    ASSERT_TRUE(result.ok) << Failures() << Log();
  }
};

// A window size a road runs at, stored in the option files as a game started before stores
// it (such a game runs at 32 bits a pixel, a first start at 16).
struct RoadWindow {
  const char* options;
  int width, height;
  // The HUD's scale: its 965 x 600 design fitted into the window, at most the default
  // interface scale (100 %); a larger window spreads the HUD's thirds apart instead.
  double Scale() const { return std::min({1.0, width / 965.0, height / 600.0}); }
  int Scaled(double units) const { return static_cast<int>(std::lround(units * Scale())); }
  // The window's y of a design y in the lower third, which keeps its distance from the
  // bottom edge.
  int FromBottom(double designY) const { return height - Scaled(600 - designY); }
  std::string Size() const { return std::to_string(width) + "x" + std::to_string(height); }
};
// The message box the field centres in the window, at the HUD's scale, as the demo folder
// draws it: the band of its two lines of text, its plate and its OK button.
struct FieldMessageBox {
  RoadWindow window;
  int Scaled(double units) const { return window.Scaled(units); }
  int Left() const { return (window.width - Scaled(256)) / 2; }
  int Top() const { return (window.height - Scaled(152)) / 2; }
  // The white of the letters in the band of its lines.
  int TextPixels(pid_t client) const {
    return PixelsInWindow(client, Left() + Scaled(8), Top() + Scaled(40), Scaled(240), Scaled(50), PureWhite);
  }
  // The box's opaque plate over most of that band: the white of the letters alone could be
  // light of the field's (the return's portal glow around the knight). Its brown, 0x6D5237,
  // is a shade off in a window of 16 bits a pixel.
  static bool Plate(int64_t c) { return ColourNear(c, 0x6D5237); }
  bool Shown(pid_t client) const {
    const int w = Scaled(240), h = Scaled(50);
    return PixelsInWindow(client, Left() + Scaled(8), Top() + Scaled(40), w, h, Plate) > w * h / 2;
  }
  int OkX() const { return Left() + Scaled(68); }
  int OkY() const { return Top() + Scaled(142); }
};

inline constexpr RoadWindow kRoadWindows[] = {{"res_index 3\n", 1024, 768}, {"res_index 2\n", 800, 600}};
inline std::string RoadWindowName(const ::testing::TestParamInfo<RoadWindow>& info) { return info.param.Size(); }

// The character road at each of the road's window sizes.
class CharacterRoadAtSize : public CharacterRoad, public ::testing::WithParamInterface<RoadWindow> {
protected:
  // EnterFieldAsAna in a window of the case's size; use with ASSERT_NO_FATAL_FAILURE.
  void EnterFieldAsAnaAtSize(bool whisperOff = false) {
    ASSERT_NO_FATAL_FAILURE(EnterFieldAsAna(whisperOff, GetParam().options));
    std::string size;
    ASSERT_TRUE(WaitFor([&] { return (size = WindowSize(client)) == GetParam().Size(); })) << size;
  }
};

}  // namespace roadtest
