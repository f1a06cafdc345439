#pragma once
// The trade between two players as the server relays it to one of them: the trade record
// (0x383), which asks the player to trade when it names a partner the player has no trade
// with, and otherwise carries the partner's offer; described by the words of a script line.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "CharacterDescription.h"
#include "Framing.h"

namespace gameserver {

inline constexpr uint16_t kTradeType = 0x383;  // both ways, 156 bytes
inline constexpr size_t kTradeItems = 15;

// 0x383, 156 bytes, header ID the player it goes to: fifteen 8-byte items at 12, the
// inventory slot each came from at 132 (255 throughout: the peer names none), the gold
// i32 at 148, the accept mark at 152 and the partner's id u16 at 154.
struct TradeFields {
  uint16_t to = 0, partner = 0;
  int32_t gold = 0;
  uint8_t accepted = 0;
  std::array<ItemDescription, kTradeItems> items{};
};
Frame TradeRecord(const TradeFields& fields);

// "ID [partner=N] [gold=G] [accepted=A] [K:ITEM[:CODE:VALUE]...]..." (the words after
// "send trade"): the offer's item K (0..14) with up to three effect pairs; throws
// std::invalid_argument.
TradeFields ParseTrade(const std::vector<std::string>& words);

}  // namespace gameserver
