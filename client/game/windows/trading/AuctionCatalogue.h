#pragma once
// The auction's view of the item table: the key names are compared under, the item kinds
// the type filter picks, the name and attribute lines of an item, the items that cannot be
// traded, and the catalogue a buy order's item is picked from.
#include <cstdint>
#include <string>
#include <vector>

#include "game/core/data/ItemData.h"

// Type filter values, also AuctionItemCategory's results (1..7).
inline constexpr int32_t kAuctionTypeCount = 8;
extern const char* const kAuctionTypeNames[kAuctionTypeCount];
// Class filter -1..3 as index 0..4.
extern const char* const kAuctionClassNames[5];

// Lower-case a..z and 0..9 of a UTF-8 or Windows-1252 text, accented Latin letters folded
// to their base letter, everything else dropped: "Poção de Vida!" gives "pocaodevida".
std::string NormalizeSearchKey(const char* text);
// 1 weapons, 2 armour, 3 accessories, 4 mounts, 5 consumables, 6 refining, 7 others (also
// for an index outside the table).
int32_t AuctionItemCategory(int32_t index);
// The item's name ("_" as blanks, "+N" for a refine above 0) and its attribute line; both
// empty for an index outside the table.
void DescribeItem(const ItemData& item, char (&name)[128], char (&attributes)[160]);
// Items the auction never takes, by index.
bool IsUntradeableItem(int32_t index);

struct CatalogueFilter {
  int32_t type = 0;        // 0 all, else AuctionItemCategory
  int32_t classBit = -1;   // -1 all, else 0..3
  std::string key;         // NormalizeSearchKey of the search text; empty: any name
};
// The item indices 1..6499 a buy order may name under the filter, in order.
std::vector<int32_t> BuildCatalogueList(const CatalogueFilter& filter);
