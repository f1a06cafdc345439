#pragma once
// A character as a small readable text, for the records that carry characters (the world
// entry now; the roster and the characters in view later). One setting a line:
//
//   name "Ana"                 at most 12 bytes (a longer one is refused)
//   hue 90                     the own name tag's hue, the record's byte 12 behind the
//                              name (75, the plain one, when not given; 0 pulses red)
//   class 3                    0..3
//   guild 12                   guild id
//   gold 5000
//   experience 123456
//   level 41                   the status block's level (texts show it + 1)
//   hp 310 400                 current, maximum
//   mp 90 120
//   size 1000                  the body-size value
//   value4 1                   the status block's value at byte 4 (a monster with 0 wears
//                              the plain monster tag, which a click never strikes)
//   kind 1                     the status block's kind byte (an NPC's merchant kind in
//                              the low four bits: 1 a shop, 6 and 7 a service)
//   attributes 10 20 30 40     the four attribute values
//   value8 85                  the status block's value at byte 8
//   figures 48 20 31           the status block's three words at bytes 32, 34 and 36
//   points 5 3 0               the record's three point counters (bytes 804, 806, 808)
//   critical 6                 the record's byte 810 (shown as 4 x its value, in tenths
//                              of a per cent)
//   resist 10 12 8 15          the record's four resistances (bytes 820 to 823)
//   label 3 10                 the label pair (the record's bytes 1036 and 1038; in an
//                              announcement into view, its first value as a byte), which
//                              the status frame shows as "3/10"
//   skills 0x80000001 0x1000   learned-skill mask, second mask
//   equip SLOT ITEM [CODE VALUE]...   equipment slot 0..17, up to three effect pairs
//   item SLOT ITEM [CODE VALUE]...    inventory slot 0..63
//   quick SLOT BYTE            quick slot 0..19 (255 = empty, the default)
//   tile 2048 2050             entry cell
//   own-id 77                  the own object id
//   slot-code 13               roster index: page 3, slot 1
//   weather 2
//   cp 15
//   sync-mark                  asks for the chat-channel synchronisation
//   affect SLOT TYPE VALUE     affect slot 0..31: its type and remaining count
//
// Numbers are decimal or 0x-hexadecimal; '#' starts a comment; what is not given is 0, but
// the hue (75) and the quick slots (255).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gameserver {

struct ItemDescription {
  uint16_t index = 0;  // 0 = no item
  std::array<std::array<uint8_t, 2>, 3> effects{};  // {code, value}
};

// "ITEM [CODE VALUE]..." from word `first` to the end: an item with at most three effect
// pairs; throws std::invalid_argument.
ItemDescription ItemFromWords(const std::vector<std::string>& words, size_t first);

// What the 48-byte status block carries.
struct StatusDescription {
  int16_t level = 0;
  int32_t value4 = 0, value8 = 0;
  int32_t hp = 0, maxHp = 0, mp = 0, maxMp = 0;
  std::array<int16_t, 3> figures{};  // the words at 32, 34 and 36
  int16_t size = 0;
  std::array<uint16_t, 4> attributes{};
  uint8_t kind = 0;  // an NPC's merchant kind (low four bits) and facing
};

struct CharacterDescription {
  std::string name;
  uint8_t nameHue = 75;
  uint8_t characterClass = 0;
  uint16_t guild = 0;
  int32_t gold = 0;
  uint64_t experience = 0;
  StatusDescription status;
  std::array<ItemDescription, 18> equipment{};
  std::array<ItemDescription, 64> inventory{};
  uint32_t learnedSkills = 0, skillFlags2 = 0;
  std::array<uint16_t, 3> points{};
  uint8_t critical = 0;
  std::array<uint8_t, 4> resistances{};
  std::array<uint16_t, 2> label{};
  std::array<uint8_t, 20> quickSlots = Empty();
  uint16_t tileX = 0, tileY = 0;
  uint16_t ownId = 0;
  uint16_t slotCode = 0;
  uint16_t weather = 0;
  int32_t cp = 0;
  bool syncMark = false;
  std::array<uint16_t, 32> affects{};  // type << 8 | value

private:
  static std::array<uint8_t, 20> Empty() {
    std::array<uint8_t, 20> slots;
    slots.fill(255);
    return slots;
  }
};

// Parses a description; throws std::invalid_argument naming the line of the first error.
CharacterDescription ParseCharacterDescription(std::string_view text);

}  // namespace gameserver
