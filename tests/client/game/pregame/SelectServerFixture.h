#pragma once
// The server-selection scene in a game folder with its layout, on a scripted clock, with a
// recording game connection; groups, channels and the login profile as each test says.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../core/scene/SceneFixture.h"
#include "SceneFileWriters.h"
#include "StaticHttpServer.h"
#include "TableWriters.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/profile/LoginProfile.h"
#include "game/core/profile/SessionSecret.h"
#include "game/pregame/KNSelectServerScene.h"
#include "game/pregame/LoginRequest.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SEditableText.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SMessageBox.h"
#include "game/ui/controls/SMessagePanel.h"
#include "platform/NetworkAdapter.h"

inline void SetStrDef(int n, const char* text) { std::snprintf(g_StrDef[n], kStrDefEntrySize, "%s", text); }

class SelectServer : public SceneFixture {
protected:
  SelectServer() {
    std::memset(g_StrDef, 0, sizeof g_StrDef);
    for (int entry : {3, 4, 5, 7, 8, 12, 23, 24, 25}) SetStrDef(entry, ("entry " + std::to_string(entry)).c_str());
    std::memset(g_ServerGroupNumbers, 0, sizeof g_ServerGroupNumbers);
    std::memset(g_ServerGroupNames, 0, sizeof g_ServerGroupNames);
    g_ServerGroupNumbers[0] = 1;
    std::strcpy(g_ServerGroupNames[0], "Rynhallow");
    folder.Write("UI/SelServerScene2.bin", ToString(scenefiles::WriteLayout(scenefiles::SelectServerLayout())));
    scenefiles::SaveCharacterSet(folder.Path().string());  // where an accepted login goes
    g_LoginProfile = LoginProfile{};
    g_LoginProfileLoaded = true;
    g_LoginProfile.SaveCredentials = 0;
    ClearAutoLogin();
    clock.ms = 100000;
  }
  ~SelectServer() override {
    platform::SetNetworkAdapterNameForTesting(nullptr);
    g_LoginProfile = LoginProfile{};
    g_LoginProfileLoaded = false;
    ClearSessionSecret();
  }

  // The login profile "ryn_login.ini" the scene loads at its set-up.
  void Profile(const std::string& lines) { folder.Write("ryn_login.ini", "save_credentials=0\n" + lines); }

  static std::string ToString(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

  // Group 1 with its status at `statusUrl` and channels on the given slots.
  void Servers(const std::string& statusUrl, std::initializer_list<int> slots) {
    std::vector<tables::ServerSpec> servers = {{0, 0, statusUrl}};
    for (int slot : slots) servers.push_back({0, slot, "127.0.0.1"});
    folder.Write("serverlist.txt", tables::WriteServerListText(servers));
  }

  KNSelectServerScene& Start() {
    objects->ChangeScene(kSceneSelectServer);
    auto* scene = dynamic_cast<KNSelectServerScene*>(g_CurrentScene);
    EXPECT_NE(scene, nullptr);
    return *scene;
  }

  // The scene with the automatic login of the profile stopped and group 1's only channel
  // entered: the login form is up.
  KNSelectServerScene& AtTheLoginForm() {
    Profile("auto_login=1\n");
    Servers("http://127.0.0.1:9/status.txt", {1});
    KNSelectServerScene& scene = Start();
    scene.autoLoginState = kAutoLoginIdle;
    scene.channelList->selectedIndex = 0;
    scene.OnControlEvent(kIdEnterButton, 0);
    return scene;
  }

  // Frames of the scene over `ms` of game time, 50 ms apart.
  void Run(KNSelectServerScene& scene, uint32_t ms) {
    for (uint32_t t = 0; t < ms; t += 50) {
      clock.Advance(50);
      scene.FrameMove(timer.GetServerTime());
    }
  }

  std::string Notice() const { return g_CurrentScene->NoticePanel->visible ? g_CurrentScene->NoticePanel->label->GetText() : ""; }

  // Types the account and password (past the edits' limits) and presses login.
  void Login(KNSelectServerScene& scene, const char* account, const char* password) {
    std::snprintf(scene.accountEdit->editText, sizeof scene.accountEdit->editText, "%s", account);
    std::snprintf(scene.passwordEdit->editText, sizeof scene.passwordEdit->editText, "%s", password);
    scene.OnControlEvent(kIdLoginButton, 0);
  }

  int Send(std::vector<uint8_t> packet) { return g_CurrentScene->OnPacketEvent(ReadU16(packet.data() + 4), packet.data()); }

  static std::vector<uint8_t> Packet(uint16_t type, size_t size) {
    std::vector<uint8_t> p(size);
    WriteU16(p.data(), static_cast<uint16_t>(size));
    WriteU16(p.data() + 4, type);
    return p;
  }

  size_t LoginRequests() const {
    size_t n = 0;
    for (const auto& p : socket.Queued) n += p.size() == kLoginRequestSize && ReadU16(p.data() + 4) == 0x20D;
    return n;
  }
};
