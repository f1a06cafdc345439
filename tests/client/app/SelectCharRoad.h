#pragma once
// The running client in character selection against the game-server peer: the account's
// roster (Bia and Ana) and a game folder that logs in by itself and stays in the scene.
#include <fstream>
#include <string>

#include "PeerRoad.h"

namespace clientprocess {

// Ana in roster slot 2 and Bia in slot 0; slot 1 is the first free one.
inline constexpr const char* kSelectAccount =
    "account \"jogador\"\npassword \"senha\"\nkeys 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n"
    "character 0 bia.character\ncharacter 2 ana.character\n";
inline constexpr const char* kSelectAna = "name \"Ana\"\nclass 1\nlevel 41\nequip 0 11\nequip 1 100\nequip 2 101\n"
                                          "equip 6 211\nequip 7 212\nattributes 40 12 8 5\nhp 310 400\nmp 90 120\n"
                                          "tile 2048 2050\nown-id 77\nslot-code 2\nsync-mark\n";
inline constexpr const char* kSelectBia = "name \"Bia\"\nclass 1\nlevel 9\nhp 120 120\nequip 0 11\nequip 2 101\ntile 2100 2100\n";

class SelectCharRoad : public PeerRoad {
protected:
  void SetUp() override {
    PeerRoad::SetUp();
    if (IsSkipped()) return;
    std::ofstream(folder.Path() / "roster.txt") << kSelectAccount;
    std::ofstream(folder.Path() / "ana.character") << kSelectAna;
    std::ofstream(folder.Path() / "bia.character") << kSelectBia;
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
};

}  // namespace clientprocess
