#pragma once
// The character scene in a game folder with its layout and its set, on a scripted clock,
// with a recording game connection; the roster and the login profile as each test says.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../core/scene/SceneFixture.h"
#include "SceneFileWriters.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/profile/LoginProfile.h"
#include "game/pregame/CharacterPage.h"
#include "game/pregame/KNSelectCharScene.h"
#include "game/ui/controls/SMessagePanel.h"

class SelectChar : public SceneFixture {
protected:
  SelectChar() {
    std::memset(g_StrDef, 0, sizeof g_StrDef);
    for (int entry : {14, 15, 16, 17, 18, 121, 122, 123, 124, 125, 126, 127, 173, 294, 321})
      std::snprintf(g_StrDef[entry], kStrDefEntrySize, "entry %d", entry);
    scenefiles::SaveCharacterSet(folder.Path().string());
    g_LoginProfile = LoginProfile{};
    g_LoginProfile.SaveCredentials = 0;
    g_LoginProfileLoaded = true;
    ClearAutoLogin();
    NumericPasswordStage = 0;
    g_NameDeleteMode = 0;
    std::memcpy(objects->AccountTag, "JOGADOR", 7);
    clock.ms = 100000;
  }
  ~SelectChar() override {
    g_LoginProfile = LoginProfile{};
    g_LoginProfileLoaded = false;
  }

  static std::string Bytes(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

  KNSelectCharScene& Start() {
    objects->ChangeScene(kSceneSelectChar);
    auto* scene = dynamic_cast<KNSelectCharScene*>(g_CurrentScene);
    EXPECT_NE(scene, nullptr);
    return *scene;
  }

  // Frames of the scene over `ms` of game time, 50 ms apart.
  void Run(KNSelectCharScene& scene, uint32_t ms) {
    for (uint32_t t = 0; t < ms; t += 50) {
      clock.Advance(50);
      scene.FrameMove(timer.GetServerTime());
    }
  }

  // A character in roster slot `slot` of the pages: name, level, face item and map place.
  static void PutCharacter(RosterPages& pages, size_t slot, const char* name, int16_t level = 0, int16_t face = 11,
                           uint16_t x = 0, uint16_t y = 0) {
    uint8_t* page = pages[slot / 4].data();
    const size_t c = slot % 4;
    WriteU16(page + 2 * c, x);
    WriteU16(page + 8 + 2 * c, y);
    std::memcpy(page + 16 + 16 * c, name, strnlen(name, 16));
    WriteU16(page + 80 + 48 * c, static_cast<uint16_t>(level));
    WriteU16(page + 272 + 144 * c, static_cast<uint16_t>(face));
  }

  // The 0x1E1 list of the four pages.
  static std::vector<uint8_t> CharacterList(const RosterPages& pages, uint16_t size = 3632) {
    std::vector<uint8_t> p = Packet(0x1E1, 3632);
    for (size_t i = 0; i < pages.size(); ++i) std::memcpy(p.data() + 16 + 904 * i, pages[i].data(), 904);
    p.resize(size);
    WriteU16(p.data(), size);
    return p;
  }

  static std::vector<uint8_t> Packet(uint16_t type, size_t size) {
    std::vector<uint8_t> p(size);
    WriteU16(p.data(), static_cast<uint16_t>(size));
    WriteU16(p.data() + 4, type);
    return p;
  }

  int Send(std::vector<uint8_t> packet) { return g_CurrentScene->OnPacketEvent(ReadU16(packet.data() + 4), packet.data()); }

  // The scene after its first frame asked for the list and the list came.
  KNSelectCharScene& WithRoster(const RosterPages& pages) {
    KNSelectCharScene& scene = Start();
    Run(scene, 50);
    Send(CharacterList(pages));
    return scene;
  }

  std::vector<std::vector<uint8_t>> Sent(uint16_t type) const {
    std::vector<std::vector<uint8_t>> out;
    for (const auto& p : socket.Queued)
      if (ReadU16(p.data() + 4) == type) out.push_back(p);
    return out;
  }

  std::string Notice() const { return g_CurrentScene->NoticePanel->visible ? g_CurrentScene->NoticePanel->label->GetText() : ""; }
};
