#pragma once
// The running client against the game-server peer, driven from outside as a player drives
// it: the server's status document served by nginx on loopback, the session script the
// peer runs on its own thread, the keys and clicks sent through xdotool and the pictures
// taken of the window.
#include <atomic>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "ClientProcess.h"
#include "GamePeer.h"
#include "ReadFile.h"
#include "Script.h"
#include "SkipWithoutGl.h"
#include "TlsServer.h"

namespace clientprocess {

class PeerRoad : public ClientProcess {
protected:
  void SetUp() override {
    ClientProcess::SetUp();
    if (!std::getenv("DISPLAY")) SKIP_WITHOUT_GL() << "no X display to send input through";
    statusRoot = patchtest::make_shared_folder("status");
    std::ofstream(statusRoot / "status.txt") << scenefiles::WriteServerStatus({0, 120, 600, 601, 5, 0, 0, 0, 0, 0, 1, 8});
    fs::permissions(statusRoot / "status.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    nginx = std::make_unique<patchtest::TlsServer>(statusRoot, "    access_log " + (statusRoot / "access.log").string() + ";");
    setenv("RYN_GAME_PORT", std::to_string(peer.Port()).c_str(), 1);
  }
  void TearDown() override {
    if (client > 0) {
      kill(client, SIGTERM);
      EndTheSessionOnQuit();
      EXPECT_EQ(WaitExit(client), 0) << Log();
    }
    if (script.joinable()) script.join();
    unsetenv("RYN_GAME_PORT");
    unsetenv("RYN_GUILD_MARK_URL");
    nginx.reset();
    std::error_code ec;
    fs::remove_all(statusRoot, ec);
    ClientProcess::TearDown();
  }

  // A client closed in the field first tells the server it leaves and waits for it to end the
  // session (or 5 s); the peer ends it as the game server does, once the script is through.
  void EndTheSessionOnQuit() {
    if (!done.load() || !peer.Connected()) return;
    if (peer.WaitFor(0x3AE, 10s)) peer.Close();
  }

  // Runs a session script against the peer on its own thread.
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
  size_t StatusFetches() const { return Count(testsupport::ReadFile(statusRoot / "access.log"), "GET /status.txt"); }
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
