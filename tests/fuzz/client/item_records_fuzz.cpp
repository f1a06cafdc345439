// The server's item records (0x171 received, 0x175 set slot, 0x376 move, 0x17C and 0x1D0
// shop lists, 0x37A sale) offered to the field scene with its layout, so that its pages,
// equipment slots, storage, shop and skill-shop grids and their records change: the input
// is a run of plain packets, each as long as its own size field says (at least a header,
// at most what is left). The item table knows a stack, a money item, a junk item (40) and
// the skill 5027 the skill shop moves.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FieldLayoutInputs.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/net/ProtocolConstants.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/world/terrain/KNGround.h"

namespace {

void DefineItem(int16_t index, int32_t price, std::initializer_list<ItemTableEffect> effects) {
  ItemListEntry& row = g_ItemList[static_cast<size_t>(index)];
  row = ItemListEntry{};
  row.Price = price;
  size_t i = 0;
  for (const ItemTableEffect& e : effects) row.Effects[i++] = e;
}

// The layout and field 0/0 are written once, the items defined once; every input enters a
// field of its own.
void PrepareFolder() {
  fuzz::PrepareFieldLayoutFolder();
  static const bool defined = [] {
    DefineItem(100, 40000, {});
    DefineItem(150, 0, {{38, 2}});
    DefineItem(40, 10, {});
    DefineItem(5027, 0, {});
    return true;
  }();
  (void)defined;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PrepareFolder();
  fuzz::FieldFuzzSession session;
  {
    auto objects = std::make_unique<ObjectManager>();
    KNFieldScene* scene = fuzz::EnterLayoutField(*objects);
    if (scene == nullptr) return 0;
    fuzz::OfferPlainPackets(*scene, data, size, session, [] {});
  }
  return 0;
}
