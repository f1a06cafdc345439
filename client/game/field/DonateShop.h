#pragma once
// The donate shop's goods as the server lists them: per shop (category) and page, a row for
// each of the twelve slots of the page with its item, price and quantity left.
#include <cstdint>
#include <vector>

#include "game/core/data/ItemData.h"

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
// The shop and page the donate window shows (the window's requests set them).
extern int32_t g_DonateCategory, g_DonatePage;
