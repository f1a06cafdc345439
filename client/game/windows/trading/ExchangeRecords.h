#pragma once
// The platinum exchange's records: the order book and the results the server sends, and
// the requests the window sends. Readers take records already checked against their
// minimum sizes.
#include <cstdint>

inline constexpr uint16_t kExchangeBookRequestType = 0x3E2;  // client: the book, please
inline constexpr uint16_t kExchangeBookType = 0x3E3;         // server: the book
inline constexpr uint16_t kExchangeOrderType = 0x3E4;        // client: trade now or a standing order
inline constexpr uint16_t kExchangeCancelType = 0x3E5;       // client: cancel an own order
inline constexpr uint16_t kExchangeCollectType = 0x3E6;      // client: collect what waits
inline constexpr uint16_t kExchangeResultType = 0x3E7;       // server: result of a request
inline constexpr int kExchangeBookSize = 836, kExchangeResultSize = 36, kExchangeWordSize = 16, kExchangeOrderSize = 28;
inline constexpr int kExchangeLevels = 10, kExchangeOwnOrders = 20;
// Result request types.
inline constexpr int32_t kExchangeResultOrder = 996, kExchangeResultCancel = 997, kExchangeResultCollect = 998;

struct ExchangeLevel {
  int32_t price = 0;     // gold per platinum
  int32_t platinum = 0;  // offered at this price
  int32_t own = 0;       // the player's own share of it
};

struct ExchangeOwnOrder {
  int32_t id = 0, side = 0, amount = 0, open = 0, price = 0, minutesLeft = 0;  // side 1 sell, 0 buy
};

struct ExchangeBook {
  int32_t askCount = 0, bidCount = 0, ownCount = 0;  // 0..10, 0..10, 0..20
  ExchangeLevel asks[kExchangeLevels], bids[kExchangeLevels];
  ExchangeOwnOrder own[kExchangeOwnOrders];
  int32_t goldWaiting = 0, platinumWaiting = 0, lastPrice = 0;
};

// Clamps the three counts of an 836-byte book copy in place.
void ClampExchangeBook(uint8_t* book);
// The book of an 836-byte copy, its counts clamped.
ExchangeBook ReadExchangeBook(const uint8_t* book);

struct ExchangeResult {
  int32_t requestType = 0, code = 0, traded = 0, price = 0, goldMoved = 0, platinumMoved = 0;
};
ExchangeResult ReadExchangeResult(const uint8_t* packet);  // at least 36 bytes

// The 16-byte requests with one word (0x3E2, 0x3E5, 0x3E6).
void WriteExchangeWord(uint8_t* out, uint16_t type, uint16_t ownId, int32_t value);
// The 28-byte 0x3E4.
void WriteExchangeOrder(uint8_t* out, uint16_t ownId, int32_t side, int32_t immediate, int32_t amount, int32_t price);
