/*
 * Answers potion uses against its own copy of the character, so stacks and points carry over from
 * one call to the next. A request is checked for form, slot and potion before anything changes; a
 * failed check gives no answers. Otherwise one item is taken, and the slot's new state is answered
 * first, followed by the new points.
 */
#include "PotionAnswers.h"

#include <algorithm>

#include "HumanRecords.h"
#include "Records.h"

namespace gameserver {
namespace {

constexpr uint8_t kAmountCode = 61;  // '=': the stack's count
constexpr int32_t kInventory = 1;

int32_t ReadI32(const std::vector<uint8_t>& body, size_t at) {
  return static_cast<int32_t>(static_cast<uint32_t>(body[at]) | static_cast<uint32_t>(body[at + 1]) << 8 |
                              static_cast<uint32_t>(body[at + 2]) << 16 | static_cast<uint32_t>(body[at + 3]) << 24);
}

// Takes one from the stack; false when it was the last (or no stack at all).
bool TakeOne(ItemDescription& item) {
  // A stack of 3 becomes 2. A count of 1, or an item without a count effect, gives false, and the
  // caller then clears the slot.
  for (auto& [code, value] : item.effects)
    if (code == kAmountCode && value >= 2) {
      --value;
      return true;
    }
  return false;
}

}  // namespace

PotionAnswers::PotionAnswers(const CharacterDescription& character, std::vector<Potion> potions)
    : character_(character), potions_(std::move(potions)) {}

const Potion* PotionAnswers::PotionIn(const ItemDescription& item) const {
  const auto it = std::find_if(potions_.begin(), potions_.end(), [&](const Potion& p) { return p.item == item.index; });
  // Index 0 counts as an empty slot, even if a potion were listed with item 0.
  return item.index != 0 && it != potions_.end() ? &*it : nullptr;
}

std::vector<Frame> PotionAnswers::operator()(const Frame& use) {
  // The size test has to precede the reads, which cover the first 8 body bytes.
  if (use.type != kItemUseType || use.body.size() < 8 || ReadI32(use.body, 0) != kInventory) return {};
  const int32_t slot = ReadI32(use.body, 4);
  if (slot < 0 || static_cast<size_t>(slot) >= character_.inventory.size()) return {};
  ItemDescription& item = character_.inventory[static_cast<size_t>(slot)];
  const Potion* potion = PotionIn(item);
  if (potion == nullptr) return {};
  const Potion drunk = *potion;
  if (!TakeOne(item)) item = ItemDescription{};
  const uint16_t id = character_.ownId;
  std::vector<Frame> answers = {ItemSlot(id, kInventory, static_cast<int16_t>(slot), item)};
  StatusDescription& s = character_.status;
  if (drunk.mana) {
    s.mp = std::min(s.maxMp, s.mp + drunk.worth);
    answers.push_back(HumanPoints(id, s.hp, s.mp));
  } else {
    const int32_t before = s.hp;
    // The change is measured after the cap: 90 of 100 points plus a worth of 50 gives 100 and a
    // change of 10.
    s.hp = std::min(s.maxHp, s.hp + drunk.worth);
    answers.push_back(HumanHeal(id, s.hp, static_cast<int16_t>(s.hp - before)));
  }
  return answers;
}

}  // namespace gameserver
