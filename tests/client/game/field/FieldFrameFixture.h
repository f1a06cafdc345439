/*
 * Enters a field scene once per test and then drives it frame by frame on a clock the test
 * controls. Construction writes the layout and field files, enters the scene and clears the
 * packets that entry queued. A test then places the player, advances time with a step, and reads
 * back the queued records or the notice text. The attribute map and motion sounds are global, so
 * the destructor zeroes them for the next test.
 */
#pragma once
// The field scene entered on a scripted clock over a recording connection, with an empty
// field 16/16 and the own character (id 77) at tile 2100, 2100: the frame step's tests.
#include <cstring>
#include <string>
#include <vector>

#include "../core/scene/SceneFixture.h"
#include "SceneFileWriters.h"
#include "game/characters/KNHuman.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/data/Weather.h"
#include "game/core/sound/MusicStream.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/controls/SMessagePanel.h"
#include "game/ui/controls/SText.h"

namespace fieldframe {

constexpr uint8_t kTownBit = 0x01, kNoticeBit = 0x10;

class FieldFrame : public SceneFixture {
protected:
  FieldFrame() {
    scenefiles::SaveFieldSceneLayout(folder.Path().string());
    scenefiles::SaveEmptyField(folder.Path().string(), 16, 16);
    objects->OwnCharacter.TileX = objects->OwnCharacter.TileY = 2100;
    objects->OwnCharacter.Status.Hp = objects->OwnCharacter.Status.MaxHp = 100;
    objects->OwnObjectId = 77;
    std::memset(g_AttributeMap, 0, sizeof g_AttributeMap);
    timer.SetServerTime(1'000'000);
    objects->ChangeScene(kSceneField);
    scene = dynamic_cast<KNFieldScene*>(g_CurrentScene);
    // Reset after the scene change, so values left by earlier tests or by entry itself do not
    // reach the first step.
    g_MusicState = -1;
    g_WarState = 0;
    g_WeatherType = 0;
    g_ZoneType = 0;
    socket.Queued.clear();
  }
  ~FieldFrame() override {
    std::memset(g_AttributeMap, 0, sizeof g_AttributeMap);
    std::memset(g_AniSound, 0, sizeof g_AniSound);  // motion rows a test gave
  }

  // Sets the attribute of the cell under the player as well; 2100 / 4 is row or column 525.
  void Place(float x, float z, uint8_t attribute = 0) {
    scene->Player->x = x, scene->Player->z = z;
    g_AttributeMap[static_cast<int>(z) / 4][static_cast<int>(x) / 4] = attribute;
  }
  // The clock moves first, so the frame sees the new time.
  void Step(uint32_t ms = 16) {
    clock.Advance(ms);
    scene->FrameMove(0);
  }
  std::vector<std::vector<uint8_t>> Sent(uint16_t type) const {
    std::vector<std::vector<uint8_t>> found;
    for (const auto& p : socket.Queued)
      if (ReadU16(p.data() + 4) == type) found.push_back(p);
    return found;
  }
  std::string Notice() const { return scene->NoticePanel->visible != 0 && scene->NoticePanel->label != nullptr ? scene->NoticePanel->label->GetText() : ""; }

  KNFieldScene* scene = nullptr;
};

}  // namespace fieldframe
