// A character announcement (0x364) offered to a field scene holding the own character 7,
// player 500 and monster 1500 (about to leave): the input is the packet, its type forced and its size field
// set to the input's length (at least a header), as the connection hands it over; every
// character then takes a frame step and the announcement is offered once more, so that
// the refresh follows the creation.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "FieldCharacters.h"
#include "game/characters/KNHuman.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/data/PacketCreateHuman.h"
#include "game/core/net/ProtocolConstants.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FieldFuzzSession session;
  std::vector<uint8_t> packet(data, data + std::min<std::size_t>(size, 65535));
  packet.resize(std::max<std::size_t>(packet.size(), kPacketHeaderSize), 0);
  WriteU16(packet.data(), static_cast<uint16_t>(packet.size()));
  WriteU16(packet.data() + 4, kCreateHumanType);
  {
    auto objects = std::make_unique<ObjectManager>();
    KNFieldScene* scene = fuzz::MakeFieldWithCharacters(*objects);
    dynamic_cast<KNHuman&>(*objects->FindNodeInGroup2(1500)).LeaveKind = 0;
    for (int pass = 0; pass < 2; ++pass) {
      objects->OnPacketEvent(kCreateHumanType, packet.data());
      session.clock.Advance(16);
      fuzz::StepCharacters(*objects, *scene);
    }
  }
  return 0;
}
