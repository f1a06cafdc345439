#pragma once
// The field scene entered over the demo folder for the pixel tests: the own character "Ana"
// (object 77 at tile 2100, 2100 with 100 HP) and a recording connection. A test adds to the
// own record before the field is entered through PrepareOwnCharacter.
#include <cstring>

#include "../characters/DemoKnightFixture.h"
#include "game/core/net/testing/RecordingConnection.h"
#include "game/field/KNFieldScene.h"

namespace character_testing {

template <uint32_t Width, uint32_t Height>
class DemoFieldFixture : public DemoKnightFixture<Width, Height> {
protected:
  using Base = DemoKnightFixture<Width, Height>;
  void SetUp() override {
    Base::SetUp();
    if (!this->created || this->HasFatalFailure()) return;
    g_PacketSocket = &socket;
    CharacterRecord& own = this->objects->OwnCharacter;
    own.TileX = own.TileY = 2100;
    std::memcpy(own.Name, "Ana", 3);
    own.Status.Hp = own.Status.MaxHp = 100;
    PrepareOwnCharacter(own);
    this->objects->OwnObjectId = 77;
    this->objects->ChangeScene(kSceneField);
    scene = dynamic_cast<KNFieldScene*>(g_CurrentScene);
    ASSERT_NE(scene, nullptr);
  }
  void TearDown() override {
    g_PacketSocket = nullptr;
    Base::TearDown();
  }
  virtual void PrepareOwnCharacter(CharacterRecord&) {}

  RecordingConnection socket;
  KNFieldScene* scene = nullptr;
};

}  // namespace character_testing
