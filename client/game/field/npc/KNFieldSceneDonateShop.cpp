// The donate shop's lists from the server: the rows of every page, and a single row's new
// price and quantity, shown on its slot when its page is the one in view.
#include <algorithm>
#include <string>

#include "game/core/data/LittleEndian.h"
#include "game/field/KNFieldScene.h"
#include "game/field/items/ShopGridFill.h"
#include "game/field/npc/DonateShop.h"
#include "game/field/scene/ServerListCount.h"
#include "game/ui/controls/SText.h"
#include "game/ui/grids/SGridControl.h"

namespace {

constexpr uint32_t kFirstSlotGrid = 3000008, kFirstPriceText = 3000009, kFirstQuantityText = 3000010;
constexpr int kRowsAt = 16, kPriceRowAt = 12;

}  // namespace

std::vector<DonateShopRow> g_DonateShopRows;
int32_t g_DonateCategory = 0, g_DonatePage = 0, g_DonateSlot = 0;

DonateShopRow ReadDonateShopRow(const uint8_t* bytes) {
  DonateShopRow row;
  row.ShopId = ReadI32(bytes);
  row.Page = ReadI32(bytes + 4);
  row.Item = DecodeItemData(bytes + 8);
  row.Price = ReadI32(bytes + 16);
  row.Quantity = ReadI32(bytes + 20);
  row.Slot = ReadI32(bytes + 24);
  return row;
}

// The count is the server's word; only the rows the record holds are read, at most 1000.
int KNFieldScene::OnListRows28Packet(const uint8_t* packet) {
  const int32_t rows = ServerListCount(packet, kDonateShopRowSize, kDonateShopRowCap);
  g_DonateShopRows.clear();
  for (int32_t i = 0; i < rows; ++i) g_DonateShopRows.push_back(ReadDonateShopRow(packet + kRowsAt + kDonateShopRowSize * i));
  return 1;
}

void ClearDonateSlot(const KNFieldScene& scene, int32_t slot) {
  const uint32_t c = static_cast<uint32_t>(slot) * 4;
  if (auto* grid = dynamic_cast<SGridControl*>(scene.FindLayoutControl(kFirstSlotGrid + c))) grid->Clear();
  for (uint32_t text : {kFirstPriceText + c, kFirstQuantityText + c})
    if (auto* label = dynamic_cast<SText*>(scene.FindLayoutControl(text))) label->SetText("");
}

void ShowDonateSlot(const KNFieldScene& scene, int32_t slot, int16_t itemIndex, int32_t price, int32_t quantity) {
  if (slot < 1 || slot > kDonateShopSlots) return;
  ClearDonateSlot(scene, slot);
  const uint32_t c = static_cast<uint32_t>(slot) * 4;
  if (auto* grid = dynamic_cast<SGridControl*>(scene.FindLayoutControl(kFirstSlotGrid + c))) {
    ItemData shown;
    shown.ItemIndex = itemIndex;
    PlaceInOneCell(*grid, shown, 0, 0);
  }
  if (auto* label = dynamic_cast<SText*>(scene.FindLayoutControl(kFirstPriceText + c)))
    label->SetText("$: " + std::to_string(price));
  if (auto* label = dynamic_cast<SText*>(scene.FindLayoutControl(kFirstQuantityText + c)))
    label->SetText("Qtd: " + std::to_string(quantity));
}

int KNFieldScene::OnShopPrice(const uint8_t* packet) {
  const DonateShopRow update = ReadDonateShopRow(packet + kPriceRowAt);
  const auto same = [&](const DonateShopRow& r) {
    return r.ShopId == update.ShopId && r.Page == update.Page && r.Slot == update.Slot;
  };
  if (auto row = std::find_if(g_DonateShopRows.begin(), g_DonateShopRows.end(), same); row != g_DonateShopRows.end())
    row->Quantity = update.Quantity, row->Price = update.Price, row->Item = update.Item;
  // Only the page's twelve slots have controls; a larger slot would reach the window's
  // other controls.
  if (update.ShopId == g_DonateCategory && update.Page == g_DonatePage)
    ShowDonateSlot(*this, update.Slot, update.Item.ItemIndex, update.Price, update.Quantity);
  return 1;
}
