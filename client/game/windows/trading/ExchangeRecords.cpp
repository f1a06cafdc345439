/*
 * Converts between the exchange's raw little-endian records and the structs the window works with.
 * The window keeps a received book as bytes, has its counts clamped in place once, and decodes it
 * again whenever it needs values. The writers fill a buffer owned by the caller, which must hold
 * the request's full size.
 */
#include "game/windows/trading/ExchangeRecords.h"

#include <algorithm>

#include "game/core/data/LittleEndian.h"
#include "game/windows/trading/AuctionRecords.h"

namespace {

// The offsets chain: 16 + 10 * 16 = 176 for the bid count, 180 + 160 = 340 for the own count, 344
// + 20 * 24 = 824 for the waiting amounts, whose three words end at 836.
constexpr int kAskCount = 12, kAsks = 16, kBidCount = 176, kBids = 180, kOwnCount = 340, kOwn = 344, kWaiting = 824;
constexpr int kLevelSize = 16, kOwnOrderSize = 24;

// A count of -3 becomes 0 and 37 becomes 10, so loops bounded by it stay inside the fixed arrays.
int32_t Count(const uint8_t* book, int at, int32_t most) { return std::clamp(ReadI32(book + at), 0, most); }

ExchangeLevel Level(const uint8_t* at) { return {ReadI32(at), ReadI32(at + 4), ReadI32(at + 12)}; }

}  // namespace

void ClampExchangeBook(uint8_t* book) {
  WriteU32(book + kAskCount, static_cast<uint32_t>(Count(book, kAskCount, kExchangeLevels)));
  WriteU32(book + kBidCount, static_cast<uint32_t>(Count(book, kBidCount, kExchangeLevels)));
  WriteU32(book + kOwnCount, static_cast<uint32_t>(Count(book, kOwnCount, kExchangeOwnOrders)));
}

ExchangeBook ReadExchangeBook(const uint8_t* book) {
  ExchangeBook b;
  b.askCount = Count(book, kAskCount, kExchangeLevels);
  b.bidCount = Count(book, kBidCount, kExchangeLevels);
  b.ownCount = Count(book, kOwnCount, kExchangeOwnOrders);
  // Slots past the count are decoded too, so users of the struct must stop at the counts.
  for (int i = 0; i < kExchangeLevels; ++i) {
    b.asks[i] = Level(book + kAsks + kLevelSize * i);
    b.bids[i] = Level(book + kBids + kLevelSize * i);
  }
  for (int i = 0; i < kExchangeOwnOrders; ++i) {
    const uint8_t* o = book + kOwn + kOwnOrderSize * i;
    b.own[i] = {ReadI32(o), ReadI32(o + 4), ReadI32(o + 8), ReadI32(o + 12), ReadI32(o + 16), ReadI32(o + 20)};
  }
  b.goldWaiting = ReadI32(book + kWaiting);
  b.platinumWaiting = ReadI32(book + kWaiting + 4);
  b.lastPrice = ReadI32(book + kWaiting + 8);
  return b;
}

ExchangeResult ReadExchangeResult(const uint8_t* p) {
  return {ReadI32(p + 12), ReadI32(p + 16), ReadI32(p + 20), ReadI32(p + 24), ReadI32(p + 28), ReadI32(p + 32)};
}

void WriteExchangeWord(uint8_t* out, uint16_t type, uint16_t ownId, int32_t value) {
  WriteRequestHeader(out, type, ownId, kExchangeWordSize);
  WriteU32(out + 12, static_cast<uint32_t>(value));
}

void WriteExchangeOrder(uint8_t* out, uint16_t ownId, int32_t side, int32_t immediate, int32_t amount, int32_t price) {
  WriteRequestHeader(out, kExchangeOrderType, ownId, kExchangeOrderSize);
  WriteU32(out + 12, static_cast<uint32_t>(side));
  WriteU32(out + 16, static_cast<uint32_t>(immediate));
  WriteU32(out + 20, static_cast<uint32_t>(amount));
  WriteU32(out + 24, static_cast<uint32_t>(price));
}
