#pragma once
// The running client in character selection against the game-server peer, driven as a
// player drives it (mouse and keys through xdotool): the account's roster, the scripts the
// peer runs, the points of the 1024 x 768 window the player clicks and the pictures taken.
#include <atomic>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "ClientProcess.h"
#include "GamePeer.h"
#include "Script.h"
#include "SkipWithoutGl.h"
#include "TlsServer.h"

namespace clientprocess {

// Ana in roster slot 2 and Bia in slot 0; slot 1 is the first free one.
inline constexpr const char* kSelectAccount =
    "account \"jogador\"\npassword \"senha\"\nkeys 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n"
    "character 0 bia.character\ncharacter 2 ana.character\n";
inline constexpr const char* kSelectAna = "name \"Ana\"\nclass 1\nlevel 41\nequip 0 11\nequip 1 100\nequip 2 101\n"
                                          "equip 6 1\nequip 7 7\nhp 310 400\nmp 90 120\ntile 2048 2050\nown-id 77\n"
                                          "slot-code 2\nsync-mark\n";
inline constexpr const char* kSelectBia = "name \"Bia\"\nclass 1\nlevel 9\nhp 120 120\nequip 0 11\nequip 2 101\ntile 2100 2100\n";

class SelectCharRoad : public ClientProcess {
protected:
  void SetUp() override {
    ClientProcess::SetUp();
    if (!std::getenv("DISPLAY")) SKIP_WITHOUT_GL() << "no X display to send input through";
    statusRoot = patchtest::make_shared_folder("status");
    std::ofstream(statusRoot / "status.txt") << scenefiles::WriteServerStatus({0, 120, 600, 601, 5, 0, 0, 0, 0, 0, 1, 8});
    fs::permissions(statusRoot / "status.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    nginx = std::make_unique<patchtest::TlsServer>(statusRoot, "");
    std::ofstream(folder.Path() / "roster.txt") << kSelectAccount;
    std::ofstream(folder.Path() / "ana.character") << kSelectAna;
    std::ofstream(folder.Path() / "bia.character") << kSelectBia;
    setenv("RYN_GAME_PORT", std::to_string(peer.Port()).c_str(), 1);
  }
  void TearDown() override {
    if (client > 0) {
      kill(client, SIGTERM);
      EXPECT_EQ(WaitExit(client), 0) << Log();
    }
    if (script.joinable()) script.join();
    unsetenv("RYN_GAME_PORT");
    nginx.reset();
    std::error_code ec;
    fs::remove_all(statusRoot, ec);
    ClientProcess::TearDown();
  }

  // A game folder whose profile logs in by itself and stays in character selection; with
  // the numeric keypad in the scene's layout when asked.
  void MakeFolder(bool numericKeypad = false) {
    scenefiles::LoginSetup login{nginx->base_url("status.txt"), "jogador", "senha", 2, numericKeypad};
    ASSERT_TRUE(scenefiles::MakeGameFolder(Game().string(), "127.0.0.1", &login));
    std::ofstream(Game() / "ryn_login.ini") << scenefiles::WriteLoginProfile("127.0.0.1", login) + "auto_enter_char=0\n";
    std::ofstream(Game() / "client_settings.ini") << "chat_pvt=no\n";
    Install(RYN_BINARY);
  }
  // The client started against the peer running `text` after the login and the list.
  void StartWithList(const std::string& text) {
    RunScript("accept 90000\nlogin roster.txt 90000\nexpect 0x1E0 90000 size=16\nsend char-list roster.txt\n" + text);
    client = Start(folder.Path() / "errors.txt");
    ASSERT_TRUE(WaitFor([&] { return Log().find("Character roster loaded") != std::string::npos; }, 90s)) << Log();
    ASSERT_TRUE(WaitFor([&] { return ClientWindow(client) > 0; }, 30s));
  }

  void RunScript(const std::string& text) {
    if (script.joinable()) script.join();
    done = false;
    script = std::thread([this, text] {
      result = gameserver::RunScript(peer, gameserver::ParseScript(text, folder.Path()));
      done = true;
    });
  }
  bool ScriptDone(std::chrono::seconds timeout = 120s) {
    if (!WaitFor([&] { return done.load(); }, timeout)) return false;
    script.join();
    return true;
  }
  std::string Failures() const {
    std::string text;
    for (const auto& f : result.failures) text += f + "\n";
    return text;
  }
  std::string Window() const { return std::to_string(ClientWindow(client)); }
  void Type(const std::string& keys) const { Output("xdotool type --window " + Window() + " --delay 80 '" + keys + "'"); }
  void Key(const char* key) const { Output("xdotool key --window " + Window() + " " + key); }
  void Click(int x, int y) const {
    Output("xdotool mousemove --window " + Window() + " " + std::to_string(x) + " " + std::to_string(y));
    std::this_thread::sleep_for(200ms);  // the next frame sees the pointer there
    Output("xdotool click 1");
  }
  // A picture of the client's window, named `name`, when LOGIN_SCREENSHOT_DIR asks for them.
  void Shoot(const std::string& name) const {
    if (const char* shots = std::getenv("LOGIN_SCREENSHOT_DIR"))
      Output("import -window " + Window() + " " + shots + "/" + name + ".png");
  }

  fs::path statusRoot;
  std::unique_ptr<patchtest::TlsServer> nginx;
  gameserver::GamePeer peer;
  std::thread script;
  std::atomic<bool> done{false};
  gameserver::ScriptResult result;
  pid_t client = 0;
};

}  // namespace clientprocess
