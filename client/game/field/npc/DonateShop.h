#pragma once
// The donate shop's goods as the server lists them: per shop (category) and page, a row for
// each of the twelve slots of the page with its item, price and quantity left.
#include <cstdint>
#include <vector>

#include "game/core/data/ItemData.h"

class KNFieldScene;

struct DonateShopRow {
  int32_t ShopId = 0;
  int32_t Page = 0;
  ItemData Item;
  int32_t Price = 0;
  int32_t Quantity = 0;
  int32_t Slot = 0;  // 1..12 on its page
};

inline constexpr int kDonateShopRowSize = 28;
inline constexpr int kDonateShopSlots = 12;
inline constexpr int kDonateShopRowCap = 1000;

// A row as its 28 bytes carry it.
DonateShopRow ReadDonateShopRow(const uint8_t* bytes);

// The rows of the last list (0xAA2).
extern std::vector<DonateShopRow> g_DonateShopRows;
// The shop (category 0..3) and page (0..2) the donate window shows and the slot (1..12)
// last pressed: the window's buttons set them, the purchase names them.
extern int32_t g_DonateCategory, g_DonatePage, g_DonateSlot;

// A slot (1..12) of the donate window: an item by its index with "$: price" and
// "Qtd: quantity", or emptied. Other slots have no controls and show nothing.
void ShowDonateSlot(const KNFieldScene& scene, int32_t slot, int16_t itemIndex, int32_t price, int32_t quantity);
void ClearDonateSlot(const KNFieldScene& scene, int32_t slot);
