#pragma once
// A field scene on field 16/16 with the own character (object 77 at tile 2100, 2100), fed
// plain server records; scene changes away from the field are recorded, not made.
#include <algorithm>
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

// A party row record (0x37D member, 0x37F invitation or join), 44 bytes.
inline std::vector<uint8_t> PartyRowRecord(uint16_t type, uint16_t memberId, const char* name, uint8_t present = 1,
                              int16_t index = 0, int16_t hp = 80, int16_t maxHp = 100) {
  auto p = Record(type, 44);
  p[12] = 3, p[13] = present;
  WriteU16(p.data() + 14, static_cast<uint16_t>(index));
  WriteU16(p.data() + 16, static_cast<uint16_t>(maxHp));
  WriteU16(p.data() + 18, static_cast<uint16_t>(hp));
  WriteU16(p.data() + 20, memberId);
  std::memcpy(p.data() + 22, name, std::min<size_t>(std::strlen(name), 16));
  return p;
}

// The packets of a type the client queued since the last look; the queue is emptied.
inline std::vector<std::vector<uint8_t>> TakeSent(RecordingConnection& socket, uint16_t type) {
  std::vector<std::vector<uint8_t>> found;
  for (const auto& p : socket.Queued)
    if (p.size() >= 12 && ReadU16(p.data() + 4) == type) found.push_back(p);
  socket.Queued.clear();
  return found;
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
  std::vector<std::vector<uint8_t>> Sent(uint16_t type) { return TakeSent(socket, type); }
  std::vector<int32_t>& AskedScenes() { return static_cast<SceneChangeRecorder&>(*objects).asked; }
  KNFieldScene* scene = nullptr;
};
