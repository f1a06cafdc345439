#pragma once
// A field scene on field 16/16 with its layout, the own character 77 standing at
// (2100, 2100), and plain server records handed to its dispatch.
#include <vector>

#include "../core/scene/SceneFixture.h"
#include "SceneFileWriters.h"
#include "game/characters/KNHuman.h"
#include "game/core/data/LittleEndian.h"
#include "game/field/KNFieldScene.h"

// A zero-filled record of that type and size (at least a header) with its header ID.
inline std::vector<uint8_t> Record(uint16_t type, uint16_t size, uint16_t id = 0) {
  std::vector<uint8_t> p(size < 12 ? 12 : size);
  WriteU16(p.data(), size);
  WriteU16(p.data() + 4, type);
  WriteU16(p.data() + 6, id);
  return p;
}

class FieldPackets : public SceneFixture {
protected:
  FieldPackets() {
    scenefiles::SaveFieldSceneLayout(folder.Path().string());
    scenefiles::SaveEmptyField(folder.Path().string(), 16, 16);
    objects->OwnCharacter.TileX = objects->OwnCharacter.TileY = 2100;
    objects->OwnObjectId = 77;
    objects->ChangeScene(kSceneField);
    scene = dynamic_cast<KNFieldScene*>(g_CurrentScene);
  }
  int Send(const std::vector<uint8_t>& p) { return scene->OnPacketEvent(ReadU16(p.data() + 4), p.data()); }
  KNHuman* AddCharacter(int32_t id) {
    auto* human = new KNHuman(scene);
    human->Id = id;
    scene->CharacterGroup->AddChild(human);
    return human;
  }
  KNFieldScene* scene = nullptr;
};
