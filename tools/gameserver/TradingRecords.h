#pragma once
// The auction page and the platinum order book as the server sends them, each described
// in a small text.
//
// An auction page (0x3F1):
//   page 0                                   the page number
//   total 25                                 rows of the whole list
//   count 20                                 rows on the page as sent (default: the rows given)
//   row ID ITEM QUANTITY PRICE MINUTES FLAGS "NAME"   up to 20; flags bit 0: the player's own
//   row ... CODE VALUE ...                   up to three effect pairs may follow the name
//
// An order book (0x3E3):
//   ask PRICE PLATINUM OWN                   up to 10 each, best first
//   bid PRICE PLATINUM OWN
//   own ID SIDE AMOUNT OPEN PRICE MINUTES    up to 20; side 1 sell, 0 buy
//   waiting GOLD PLATINUM
//   last PRICE
//   ask-count N / bid-count N / own-count N  the counts as sent (default: the lines given)
//
// Numbers are decimal or 0x-hexadecimal; '#' starts a comment.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Framing.h"

namespace gameserver {

struct AuctionRow {
  int32_t id = 0;
  uint16_t item = 0;
  std::array<std::pair<uint8_t, uint8_t>, 3> effects{};
  int32_t quantity = 0, price = 0, minutes = 0;
  uint8_t flags = 0;
  std::string name;  // at most 16 bytes
};

struct AuctionPage {
  int32_t page = 0, total = 0, count = -1;  // count -1: the rows given
  std::vector<AuctionRow> rows;              // at most 20
};

struct BookLevel {
  int32_t price = 0, platinum = 0, own = 0;
};
struct BookOrder {
  int32_t id = 0, side = 0, amount = 0, open = 0, price = 0, minutes = 0;
};
struct OrderBook {
  std::vector<BookLevel> asks, bids;  // at most 10 each
  std::vector<BookOrder> own;         // at most 20
  int32_t goldWaiting = 0, platinumWaiting = 0, lastPrice = 0;
  int32_t askCount = -1, bidCount = -1, ownCount = -1;  // -1: the lines given
};

// Throw std::invalid_argument naming the line of the first bad setting.
AuctionPage ParseAuctionPage(std::string_view text);
OrderBook ParseOrderBook(std::string_view text);

// 0x3F1, ID 0, 908 bytes: page i32 at 16, total at 20, rows on the page at 24, twenty 44-byte
// rows at 28 (id, item 8 bytes, quantity, price, minutes, flags byte at 24, name at 28).
Frame AuctionOrders(const AuctionPage& page);
// 0x3E3, ID 0, 836 bytes: ask count at 12, ten 16-byte levels at 16, bid count at 176,
// levels at 180, own count at 340, twenty 24-byte orders at 344, gold, platinum and last
// price at 824.
Frame ExchangeBook(const OrderBook& book);

// What the client sends: 0x3F0 the auction search (60 bytes), 0x3E2 the book request.
inline constexpr uint16_t kAuctionSearchType = 0x3F0, kBookRequestType = 0x3E2;

}  // namespace gameserver
