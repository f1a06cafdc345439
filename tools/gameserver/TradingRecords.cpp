/*
 * Turns small descriptions of an auction page and a platinum order book into 0x3F1 and 0x3E3
 * frames. Text goes through a parser that fills a plain struct, checking word counts and list
 * limits as it reads, and a separate builder lays that struct out at fixed offsets in a zeroed
 * body. The struct is all the two halves share, so one filled in by hand can be built as well.
 */
#include "TradingRecords.h"

#include <stdexcept>

#include "BodyWriters.h"
#include "LineWords.h"

namespace gameserver {
namespace {

int32_t I32(const std::string& word) { return static_cast<int32_t>(Number(word, INT32_MIN, INT32_MAX)); }

// The count includes the setting's own name, so "page 0" has two words. The message reads w[0], so
// the line must hold at least one word.
void NeedCount(const std::vector<std::string>& w, size_t low, size_t high) {
  if (w.size() < low || w.size() > high) throw std::invalid_argument("wrong count of words for " + w[0]);
}

template <class T>
void Add(std::vector<T>& list, size_t most, T value, const char* what) {
  // Tested before the push, so a list may reach its limit exactly: the 20th row is taken and the
  // 21st throws.
  if (list.size() == most) throw std::invalid_argument(std::string("too many ") + what);
  list.push_back(value);
}

}  // namespace

AuctionPage ParseAuctionPage(std::string_view text) {
  AuctionPage page;
  ForEachLine(text, [&](const std::vector<std::string>& w, int) {
    if (w[0] == "page" || w[0] == "total" || w[0] == "count") {
      NeedCount(w, 2, 2);
      (w[0] == "page" ? page.page : w[0] == "total" ? page.total : page.count) = I32(w[1]);
    } else if (w[0] == "row") {
      // The name "row" and its seven fields make 8 words, and three effect pairs bring them to 14.
      // This upper bound also keeps `pair` below 3 in the loop that fills the effects.
      NeedCount(w, 8, 14);
      if ((w.size() - 8) % 2 != 0) throw std::invalid_argument("an effect code without its value");
      if (w[7].size() > 16) throw std::invalid_argument("row name above 16 bytes");
      AuctionRow row{I32(w[1]), static_cast<uint16_t>(Number(w[2], 0, 0xFFFF)), {}, I32(w[3]), I32(w[4]), I32(w[5]),
                     static_cast<uint8_t>(Number(w[6], 0, 255)), w[7]};
      for (size_t i = 8, pair = 0; i < w.size(); i += 2, ++pair)
        row.effects[pair] = {static_cast<uint8_t>(Number(w[i], 0, 255)), static_cast<uint8_t>(Number(w[i + 1], 0, 255))};
      Add(page.rows, 20, row, "rows");
    } else {
      throw std::invalid_argument("unknown setting: " + w[0]);
    }
  });
  return page;
}

OrderBook ParseOrderBook(std::string_view text) {
  OrderBook book;
  ForEachLine(text, [&](const std::vector<std::string>& w, int) {
    if (w[0] == "ask" || w[0] == "bid") {
      NeedCount(w, 4, 4);
      // Levels keep the order of their lines; nothing sorts them, so the text has to give the best
      // price first.
      Add(w[0] == "ask" ? book.asks : book.bids, 10, BookLevel{I32(w[1]), I32(w[2]), I32(w[3])}, "levels");
    } else if (w[0] == "own") {
      NeedCount(w, 7, 7);
      Add(book.own, 20, BookOrder{I32(w[1]), I32(w[2]), I32(w[3]), I32(w[4]), I32(w[5]), I32(w[6])}, "own orders");
    } else if (w[0] == "waiting") {
      NeedCount(w, 3, 3);
      book.goldWaiting = I32(w[1]), book.platinumWaiting = I32(w[2]);
    } else if (w[0] == "last") {
      NeedCount(w, 2, 2);
      book.lastPrice = I32(w[1]);
    } else if (w[0] == "ask-count" || w[0] == "bid-count" || w[0] == "own-count") {
      NeedCount(w, 2, 2);
      (w[0] == "ask-count" ? book.askCount : w[0] == "bid-count" ? book.bidCount : book.ownCount) = I32(w[1]);
    } else {
      throw std::invalid_argument("unknown setting: " + w[0]);
    }
  });
  return book;
}

Frame AuctionOrders(const AuctionPage& page) {
  Frame f;
  f.type = 0x3F1;
  // 28 bytes before the rows and 20 rows of 44 make 908. Rows that aren't given stay zero.
  f.body.assign(908 - kHeaderSize, 0);
  auto& b = f.body;
  const size_t base = kHeaderSize;  // offsets below are from the packet start
  PutI32(b, 16 - base, page.page);
  PutI32(b, 20 - base, page.total);
  // A count given in the text is sent even when it differs from the rows: "count 20" with three
  // rows sends 20. A negative one falls back to the number of rows.
  PutI32(b, 24 - base, page.count >= 0 ? page.count : static_cast<int32_t>(page.rows.size()));
  for (size_t i = 0; i < page.rows.size() && i < 20; ++i) {
    // Row 1, for example, starts at packet offset 28 + 44 = 72.
    const size_t at = 28 - base + 44 * i;
    const AuctionRow& r = page.rows[i];
    PutI32(b, at, r.id);
    PutU16(b, at + 4, r.item);
    for (size_t e = 0; e < 3; ++e) b[at + 6 + 2 * e] = r.effects[e].first, b[at + 7 + 2 * e] = r.effects[e].second;
    PutI32(b, at + 12, r.quantity);
    PutI32(b, at + 16, r.price);
    PutI32(b, at + 20, r.minutes);
    b[at + 24] = r.flags;
    PutText(b, at + 28, r.name, 16);
  }
  return f;
}

Frame ExchangeBook(const OrderBook& book) {
  Frame f;
  f.type = 0x3E3;
  f.body.assign(836 - kHeaderSize, 0);
  auto& b = f.body;
  const size_t base = kHeaderSize;
  // Takes packet offsets and subtracts the header itself. Bytes 8 to 11 of each level are left
  // zero.
  const auto levels = [&](size_t countAt, size_t at, const std::vector<BookLevel>& list, int32_t count) {
    PutI32(b, countAt - base, count >= 0 ? count : static_cast<int32_t>(list.size()));
    for (size_t i = 0; i < list.size() && i < 10; ++i) {
      PutI32(b, at - base + 16 * i, list[i].price);
      PutI32(b, at - base + 16 * i + 4, list[i].platinum);
      PutI32(b, at - base + 16 * i + 12, list[i].own);
    }
  };
  levels(12, 16, book.asks, book.askCount);
  levels(176, 180, book.bids, book.bidCount);
  PutI32(b, 340 - base, book.ownCount >= 0 ? book.ownCount : static_cast<int32_t>(book.own.size()));
  for (size_t i = 0; i < book.own.size() && i < 20; ++i) {
    const BookOrder& o = book.own[i];
    size_t at = 344 - base + 24 * i;
    // Six fields of four bytes fill the 24-byte order, so their sequence in this list is the wire
    // layout.
    for (int32_t v : {o.id, o.side, o.amount, o.open, o.price, o.minutes}) PutI32(b, at, v), at += 4;
  }
  PutI32(b, 824 - base, book.goldWaiting);
  PutI32(b, 828 - base, book.platinumWaiting);
  PutI32(b, 832 - base, book.lastPrice);
  return f;
}

}  // namespace gameserver
