#pragma once
// A field scene on field 16/16 with the own character (object 77 at tile 2100, 2100), fed
// plain server records; scene changes away from the field are recorded, not made.
#include <cstring>
#include <vector>

#include "../core/scene/SceneFixture.h"
#include "TestField.h"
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

class SceneChangeRecorder : public ObjectManager {
public:
  void ChangeScene(int32_t number) override {
    if (number == kSceneField) ObjectManager::ChangeScene(number);
    else asked.push_back(number);
  }
  std::vector<int32_t> asked;
};

class FieldPackets : public SceneFixture {
protected:
  FieldPackets() {
    objects = std::make_unique<SceneChangeRecorder>();
    scene = EnterTestField(*objects, folder.Path().string());
  }
  int Send(const std::vector<uint8_t>& p) { return scene->OnPacketEvent(ReadU16(p.data() + 4), p.data()); }
  KNHuman* AddCharacter(int32_t id) {
    auto* human = new KNHuman(scene);
    human->Id = id;
    scene->CharacterGroup->AddChild(human);
    return human;
  }
  // The records of that type the scene queued, in order.
  std::vector<std::vector<uint8_t>> Sent(uint16_t type) const {
    std::vector<std::vector<uint8_t>> out;
    for (const auto& p : socket.Queued)
      if (ReadU16(p.data() + 4) == type) out.push_back(p);
    return out;
  }
  std::vector<int32_t>& AskedScenes() { return static_cast<SceneChangeRecorder&>(*objects).asked; }
  KNFieldScene* scene = nullptr;
};
