#pragma once
// The server's side of drinking a potion: the client asks to use an item of its inventory
// (0x373) and, as it does not wait, has already taken one from the stack; the server takes
// it too, answers with the slot as it now is, and heals the character by the potion's
// worth. The character's points and stacks are kept from one use to the next.
#include <cstdint>
#include <vector>

#include "CharacterDescription.h"
#include "Framing.h"

namespace gameserver {

inline constexpr uint16_t kItemUseType = 0x373;  // 36 bytes: source kind i32 at 12, slot i32 at 16

// What one potion gives: hit points, or mana.
struct Potion {
  uint16_t item = 0;
  bool mana = false;
  int32_t worth = 0;
};

class PotionAnswers {
public:
  PotionAnswers(const CharacterDescription& character, std::vector<Potion> potions);

  // The answers to one item use: none when it names no potion in the inventory; else the
  // used slot (0x182, one fewer in the stack, empty after the last) and the new hit points
  // with the healed amount (0x18A) or the new points (0x181).
  std::vector<Frame> operator()(const Frame& use);

private:
  const Potion* PotionIn(const ItemDescription& item) const;

  CharacterDescription character_;
  std::vector<Potion> potions_;
};

}  // namespace gameserver
