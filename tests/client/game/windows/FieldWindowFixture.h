#pragma once
// A field scene with its layout in a fresh game folder, on a scripted clock, for the
// windows it embeds: records go through the scene's own dispatch.
#include <cstring>
#include <vector>

#include "../core/scene/SceneFixture.h"
#include "../field/FieldPacketsFixture.h"
#include "../field/TestField.h"
#include "game/core/data/LittleEndian.h"
#include "game/field/KNFieldScene.h"

class FieldWindowFixture : public SceneFixture {
public:
  static constexpr int32_t kOwnId = 77;
  FieldWindowFixture() {
    scene = EnterTestField(*objects, folder.Path().string());
    socket.Queued.clear();
  }
  static std::vector<uint8_t> Record(uint16_t type, uint16_t size) {
    std::vector<uint8_t> p(size < 12 ? 12 : size);
    WriteU16(p.data(), size);
    WriteU16(p.data() + 4, type);
    return p;
  }

protected:
  int Send(const std::vector<uint8_t>& p) { return scene->OnPacketEvent(ReadU16(p.data() + 4), p.data()); }
  // The packets of a type the client queued since the last look.
  std::vector<std::vector<uint8_t>> Sent(uint16_t type) { return TakeSent(socket, type); }

  KNFieldScene* scene = nullptr;
};
