// The donate shop window: four category buttons, three page buttons and twelve slots; a
// slot with an item asks to buy it and the OK sends the chosen category, page and slot.
#include <cstdio>
#include <string>
#include <vector>

#include "game/core/net/ChatCommand.h"
#include "game/core/net/SendPacket.h"
#include "game/field/KNFieldScene.h"
#include "game/field/hud/FieldWindowPlaces.h"
#include "game/field/npc/DonateShop.h"
#include "game/field/scene/FieldRequests.h"
#include "game/field/scene/FieldScenePlacing.h"
#include "game/ui/controls/SText.h"
#include "game/ui/grids/ItemTooltip.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/grids/SGridControlItem.h"

namespace {

constexpr uint32_t kWindow = 3000011, kCloseButton = 3000060;
constexpr uint32_t kFirstPageButton = 3000061, kLastPageButton = 3000063;
constexpr uint32_t kFirstCategoryButton = 3000064, kLastCategoryButton = 3000067;
constexpr uint32_t kFirstSlotGrid = 3000008, kFirstSlotButton = 3000015, kLastSlotButton = 3000059;
constexpr uint32_t kPurchasePanel = 3000080, kPurchaseOk = 3000081, kPurchaseCancel = 3000082, kPurchaseText = 3000083;

// The slot (1..12) a slot button stands for, else 0.
int32_t SlotOfButton(uint32_t id) {
  if (id < kFirstSlotButton || id > kLastSlotButton || (id - kFirstSlotButton) % 4 != 0) return 0;
  return static_cast<int32_t>((id - kFirstSlotButton) / 4) + 1;
}

// The twelve slots of the chosen category and page, from the server's rows.
void RefillDonateShop(const KNFieldScene& scene) {
  for (int32_t slot = 1; slot <= kDonateShopSlots; ++slot) ClearDonateSlot(scene, slot);
  for (const DonateShopRow& row : g_DonateShopRows)
    if (row.ShopId == g_DonateCategory && row.Page == g_DonatePage && row.Item.ItemIndex != 0)
      ShowDonateSlot(scene, row.Slot, row.Item.ItemIndex, row.Price, row.Quantity);
}

// The purchase question for the pressed slot's item; nothing for an empty slot.
void AskToBuy(const KNFieldScene& scene, int32_t slot) {
  g_DonateSlot = slot;
  auto* grid = dynamic_cast<SGridControl*>(scene.FindLayoutControl(kFirstSlotGrid + 4 * static_cast<uint32_t>(slot)));
  SGridControlItem* item = grid != nullptr ? grid->GetItemAt(0, 0) : nullptr;
  if (item == nullptr || item->GetItemData() == nullptr) return;
  if (auto* text = dynamic_cast<SText*>(scene.FindLayoutControl(kPurchaseText)))
    text->SetText("Buy item " + ItemName(item->GetItemData()->ItemIndex));
  fieldplacing::Show(scene.FindLayoutControl(kPurchasePanel));
}

}  // namespace

int KNFieldScene::OnDonateShopControl(uint32_t controlId) {
  if (controlId == kPurchaseOk || controlId == kPurchaseCancel) {
    if (controlId == kPurchaseOk) RequestDonateShop();
    fieldplacing::Hide(FindLayoutControl(kPurchasePanel));
    return 1;
  }
  if (!fieldwindows::Shown(FindLayoutControl(kWindow))) return 1;
  if (controlId == kCloseButton) {
    fieldplacing::Hide(FindLayoutControl(kWindow));
  } else if (controlId >= kFirstCategoryButton && controlId <= kLastCategoryButton) {
    g_DonateCategory = static_cast<int32_t>(controlId - kFirstCategoryButton), g_DonatePage = 0;
    RefillDonateShop(*this);
  } else if (controlId >= kFirstPageButton && controlId <= kLastPageButton) {
    g_DonatePage = static_cast<int32_t>(controlId - kFirstPageButton);
    RefillDonateShop(*this);
  } else if (const int32_t slot = SlotOfButton(controlId); slot != 0) {
    AskToBuy(*this, slot);
  }
  return 1;
}

// Also the answer when the server opens the shop (0x301).
void KNFieldScene::RequestDonateShop() {
  char choice[48];
  std::snprintf(choice, sizeof choice, "%d %d %d", g_DonateCategory, g_DonatePage, g_DonateSlot);
  std::vector<uint8_t> record = BuildChatCommand(OwnObjectId(), "xLojaDonateX", choice);
  SendPacketThrottled(record.data(), static_cast<int>(record.size()));
}
