#pragma once
// The auction's records: the requests the window and its dialog send, and the pages,
// results and answers the server sends back. Readers take records already checked against
// their minimum sizes; counts come back clamped and names bounded.
#include <array>
#include <cstdint>

#include "game/core/data/ItemData.h"

inline constexpr uint16_t kAuctionSearchType = 0x3F0;        // client: a page of listings or orders
inline constexpr uint16_t kAuctionOrdersType = 0x3F1;        // server: that page
inline constexpr uint16_t kAuctionSellType = 0x3F2;          // client: list an inventory item
inline constexpr uint16_t kAuctionBuyOrderType = 0x3F3;      // client: place a buy order
inline constexpr uint16_t kAuctionBuyListingType = 0x3F4;    // client: buy from a listing
inline constexpr uint16_t kAuctionCancelType = 0x3F5;        // client: cancel an own row
inline constexpr uint16_t kAuctionBoxRequestType = 0x3F6;    // client: a page of the box
inline constexpr uint16_t kAuctionBoxType = 0x3F7;           // server: that page
inline constexpr uint16_t kAuctionCollectType = 0x3F8;       // client: withdraw (0 = all)
inline constexpr uint16_t kAuctionListedType = 0x3F9;        // server: result of a request
inline constexpr uint16_t kAuctionOpenType = 0x3FA;          // server: open at an NPC
inline constexpr uint16_t kAuctionBestBidRequestType = 0x3FB;  // client: best buy order of an item
inline constexpr uint16_t kAuctionBestBidType = 0x3FC;       // server: that order

inline constexpr int kAuctionSearchSize = 60, kAuctionOrdersSize = 908, kAuctionBoxSize = 504;
inline constexpr int kAuctionSellSize = 32, kAuctionTradeSize = 24, kAuctionIdRequestSize = 16;
inline constexpr int kAuctionListedSize = 28, kAuctionOpenSize = 16, kAuctionBestBidSize = 24;
inline constexpr int kAuctionPageRows = 20;
inline constexpr int kAuctionSearchTextSize = 28;  // 27 characters and a zero

// Result request types: the client types 0x3F2..0x3F8 as 1010..1016.
inline constexpr int32_t kAuctionResultSell = 1010, kAuctionResultOrder = 1011, kAuctionResultBuy = 1012,
                         kAuctionResultCancel = 1013, kAuctionResultCollect = 1016;

struct ListingRow {
  int32_t id = 0;
  ItemData item;
  int32_t quantity = 0;
  int32_t unitPrice = 0;
  int32_t minutesLeft = 0;
  uint8_t flags = 0;   // bit 0: the player's own row
  char name[16] = {};  // the other player, at most 15 bytes, Windows-1252
  bool Own() const { return (flags & 1) != 0; }
};

struct AuctionBoxEntry {
  int32_t id = 0;
  ItemData item;  // an index below 1: a gold entry
  int32_t count = 0;
  int32_t gold = 0;
  int32_t kind = 0;  // 1 bought, 2 sale, 3 refund, 4 item returned
};

struct AuctionPageHeader {
  int32_t page = 0, total = 0, rows = 0;  // page and total at least 0, rows 0..20
};

// 0x3F1 (at least 908 bytes): the header and 20 rows, each row's last name byte zeroed.
AuctionPageHeader ReadAuctionOrders(const uint8_t* packet, std::array<ListingRow, kAuctionPageRows>& rows);
// 0x3F7 (at least 504 bytes): the header and 20 entries.
AuctionPageHeader ReadAuctionBox(const uint8_t* packet, std::array<AuctionBoxEntry, kAuctionPageRows>& entries);

struct AuctionListed {
  int32_t requestType = 0, code = 0, bought = 0, atOnce = 0;
};
AuctionListed ReadAuctionListed(const uint8_t* packet);  // 0x3F9, at least 28 bytes

struct AuctionBestBid {
  int32_t item = 0, price = 0, quantity = 0;  // price and quantity at least 0
};
AuctionBestBid ReadAuctionBestBid(const uint8_t* packet);  // 0x3FC, at least 24 bytes

// Zero-fills a request of `size` bytes and writes its header (the send layer finishes it).
void WriteRequestHeader(uint8_t* out, uint16_t type, uint16_t ownId, int size);

struct AuctionSearch {
  int32_t side = 0, page = 0, type = 0, classFilter = -1, own = 0;
  const char* text = "";  // cut to 27 bytes
};
// The 60-byte 0x3F0 of character ownId.
void WriteAuctionSearch(uint8_t* out, uint16_t ownId, const AuctionSearch& search);
// The 16-byte requests that carry one word (0x3F5, 0x3F6, 0x3F8, 0x3FB).
void WriteAuctionWord(uint8_t* out, uint16_t type, uint16_t ownId, int32_t value);
// The 32-byte 0x3F2: the inventory slot, its item, quantity and unit price.
void WriteAuctionSell(uint8_t* out, uint16_t ownId, int32_t slot, const ItemData& item, int32_t quantity, int32_t price);
// The 24-byte 0x3F3 (item index) and 0x3F4 (listing id): that, quantity and unit price.
void WriteAuctionTrade(uint8_t* out, uint16_t type, uint16_t ownId, int32_t target, int32_t quantity, int32_t price);
