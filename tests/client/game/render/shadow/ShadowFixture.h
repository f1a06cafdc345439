#pragma once
// The field scene of the character tests with the camera following a character at the
// origin, a low sun, and real shadows at a chosen level; helpers run the scene's shadow
// pass node and read what it left.
#include <memory>
#include <string>

#include "../../characters/CharacterFixture.h"
#include "game/render/ScenePassNodes.h"
#include "game/render/shadow/ShadowMap.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/world/KNCamera.h"

namespace shadow_testing {

class ShadowFixture : public character_testing::CharacterFixture {
protected:
  void SetUp() override {
    CharacterFixture::SetUp();
    savedSun[0] = g_SunDirection[0], savedSun[1] = g_SunDirection[1], savedSun[2] = g_SunDirection[2];
    g_ShadowLevel = 3;
    g_ZoneType = 0;
    g_HideScenery = 0;
    followed = NewHuman(7);
    objects->GetCamera()->SetTarget(followed);
    objects->GetCamera()->eyeUnderWater = 0;
    system.ClearCalls();
  }
  void TearDown() override {
    g_ShadowLevel = 1;
    g_ZoneType = 0;
    g_SunDirection[0] = savedSun[0], g_SunDirection[1] = savedSun[1], g_SunDirection[2] = savedSun[2];
    CharacterFixture::TearDown();
  }

  ShadowMap& Map() { return *device->shadowMap; }
  // One frame's pass, as the render walk runs it.
  void Pass() {
    ShadowPassNode node;
    node.Render();
  }
  size_t Lines(const std::string& text) { return LogCount(text); }

  KNHuman* followed = nullptr;
  float savedSun[3] = {};
};

}  // namespace shadow_testing
