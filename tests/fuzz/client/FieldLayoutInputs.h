#pragma once
// The field targets that enter a field scene with its layout: the scratch game folder with
// the layout and field 0/0, written once per process, and the run of plain packets an input
// is, offered to the scene one by one.
#include <cstddef>
#include <cstdint>

#include "FieldCharacters.h"
#include "GameFolder.h"
#include "PlainPackets.h"
#include "SceneFileWriters.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/net/ProtocolConstants.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/world/terrain/KNGround.h"

namespace fuzz {

inline void PrepareFieldLayoutFolder() {
  static const bool prepared = [] {
    ClearGameFolder();
    scenefiles::SaveFieldSceneLayout(ScratchFolder::root().string());
    scenefiles::SaveEmptyField(ScratchFolder::root().string(), 0, 0);
    return true;
  }();
  (void)prepared;
}

// The field scene of the prepared folder, entered under `objects` (null when it failed).
inline KNFieldScene* EnterLayoutField(ObjectManager& objects) {
  g_CDataPending = 0;
  objects.ChangeScene(kSceneField);
  return dynamic_cast<KNFieldScene*>(g_CurrentScene);
}

// Each packet with its size field set to its bytes (as the connection cuts it), then
// `after`, then 16 ms of the clock.
template <class After>
void OfferPlainPackets(KNFieldScene& scene, const std::uint8_t* data, std::size_t size, FieldFuzzSession& session,
                       After after) {
  for (auto& packet : PlainPackets(data, size)) {
    WriteU16(packet.data(), static_cast<uint16_t>(packet.size()));
    scene.OnPacketEvent(ReadU16(packet.data() + 4), packet.data());
    after();
    session.clock.Advance(16);
  }
}

}  // namespace fuzz
