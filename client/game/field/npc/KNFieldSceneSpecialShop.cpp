// The special shop: the server's ten offers in the shop window, with the cell that buys
// the shop's own offer in the bottom right.
#include <cstring>

#include "game/core/data/ItemData.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/field/items/ShopGridFill.h"

namespace {

constexpr int kEntriesAt = 16, kEntrySize = 16, kEntryItemAt = 4;
constexpr int16_t kSpecialOfferItem = 4999;

}  // namespace

int KNFieldScene::OnSpecialShopList(const uint8_t* packet) {
  if (g_ObjectManager != nullptr) g_ObjectManager->SpecialShopFlag = 1;
  std::memset(specialShopEntries, 0, sizeof specialShopEntries);
  ItemData goods[kSpecialShopEntries];
  for (int i = 0; i < kSpecialShopEntries; ++i) {
    const uint8_t* entry = packet + kEntriesAt + kEntrySize * i;
    goods[i] = DecodeItemData(entry + kEntryItemAt);
    if (goods[i].ItemIndex > 0) std::memcpy(specialShopEntries[i], entry, kEntrySize);
  }
  if (shopGrid != nullptr) FillShopGrid(*shopGrid, goods, kSpecialOfferItem);
  ShowShopWindow(true);
  return 1;
}
