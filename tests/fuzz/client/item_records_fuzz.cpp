// The server's item records (0x171 received, 0x175 set slot, 0x376 move, 0x17C and 0x1D0
// shop lists, 0x37A sale) offered to the field scene with its layout, so that its pages,
// equipment slots, storage, shop and skill-shop grids and their records change: the input
// is a run of plain packets, each as long as its own size field says (at least a header,
// at most what is left). The item table knows a stack, a money item, a junk item (40) and
// the skill 5027 the skill shop moves.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FieldCharacters.h"
#include "GameFolder.h"
#include "PlainPackets.h"
#include "SceneFileWriters.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/net/ProtocolConstants.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/world/KNGround.h"

namespace {

void DefineItem(int16_t index, int32_t price, std::initializer_list<ItemTableEffect> effects) {
  ItemListEntry& row = g_ItemList[static_cast<size_t>(index)];
  row = ItemListEntry{};
  row.Price = price;
  size_t i = 0;
  for (const ItemTableEffect& e : effects) row.Effects[i++] = e;
}

// The layout and field 0/0 are written once; every input enters a field of its own.
void PrepareFolder() {
  static const bool prepared = [] {
    fuzz::ClearGameFolder();
    scenefiles::SaveFieldSceneLayout(fuzz::ScratchFolder::root().string());
    scenefiles::SaveEmptyField(fuzz::ScratchFolder::root().string(), 0, 0);
    DefineItem(100, 40000, {});
    DefineItem(150, 0, {{38, 2}});
    DefineItem(40, 10, {});
    DefineItem(5027, 0, {});
    return true;
  }();
  (void)prepared;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PrepareFolder();
  fuzz::FieldFuzzSession session;
  g_CDataPending = 0;
  {
    auto objects = std::make_unique<ObjectManager>();
    objects->ChangeScene(kSceneField);
    auto* scene = dynamic_cast<KNFieldScene*>(g_CurrentScene);
    if (scene == nullptr) return 0;
    for (auto& packet : fuzz::PlainPackets(data, size)) {
      WriteU16(packet.data(), static_cast<uint16_t>(packet.size()));  // as the connection cuts it
      scene->OnPacketEvent(ReadU16(packet.data() + 4), packet.data());
      session.clock.Advance(16);
    }
  }
  return 0;
}
