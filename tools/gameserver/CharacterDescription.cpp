/*
 * Turns a character text into a CharacterDescription by looking up the first word of each line in
 * a table of setters. A setter checks the word count, then the range of each number, and stores
 * the values in the character or its status block. Plain numeric settings are made by One and Row
 * from a pointer to the field, and the irregular ones have their own lambdas. Lines apply in text
 * order, so a later one overwrites an earlier one. Errors are thrown as std::invalid_argument.
 */
#include "CharacterDescription.h"

#include <functional>
#include <map>
#include <stdexcept>
#include <type_traits>

#include "LineWords.h"

namespace gameserver {
namespace {

using Line = std::vector<std::string>;

// The setting's own word counts too, so a setting of two values needs 3.
void NeedCount(const Line& w, size_t low, size_t high) {
  if (w.size() < low || w.size() > high) throw std::invalid_argument("wrong count of words");
}

template <class T>
T Value(const std::string& word, long low, long high) {
  // The cast does no check of its own, so the limits passed in must fit T.
  return static_cast<T>(Number(word, low, high));
}

// "equip SLOT ITEM [CODE VALUE]..." and "item ..." into the table of slots.
template <size_t N>
void Item(std::array<ItemDescription, N>& slots, const Line& w) {
  NeedCount(w, 3, 9);
  // The upper limit comes from the array itself, which gives slots 0..17 for equipment and 0..63
  // for the inventory.
  slots[Value<size_t>(w[1], 0, N - 1)] = ItemFromWords(w, 2);
}

// The two values are not compared, so a current value above the maximum is stored as given.
void Pair(const Line& w, int32_t& current, int32_t& maximum) {
  NeedCount(w, 3, 3);
  current = Value<int32_t>(w[1], INT32_MIN, INT32_MAX);
  maximum = Value<int32_t>(w[2], INT32_MIN, INT32_MAX);
}

using Setter = std::function<void(CharacterDescription&, const Line&)>;

// The part of the description a setting writes into: the character or its status block.
template <class Owner>
Owner& PartOf(CharacterDescription& c) {
  // The choice has to be made at compile time: a plain if would compile both returns, and one of
  // them never has the type Owner.
  if constexpr (std::is_same_v<Owner, StatusDescription>) return c.status;
  else return c;
}

// A setting of N numbers in a row, each within [low, high].
template <class Owner, class T, size_t N>
Setter Row(std::array<T, N> Owner::*field, long low, long high) {
  // The captures are copies because the setter is kept in the table long after this call has
  // returned.
  return [=](CharacterDescription& c, const Line& w) {
    // The count must be exact: "attributes" takes 5 words and "points" 4, so a row cannot be given
    // in part.
    NeedCount(w, N + 1, N + 1);
    for (size_t i = 0; i < N; ++i) (PartOf<Owner>(c).*field)[i] = Value<T>(w[i + 1], low, high);
  };
}

// A setting of one number.
template <class Owner, class T>
Setter One(T Owner::*field, long low, long high) {
  return [=](CharacterDescription& c, const Line& w) {
    NeedCount(w, 2, 2);
    PartOf<Owner>(c).*field = Value<T>(w[1], low, high);
  };
}

// The table is built on the first call and shared by later ones. The owner is deduced from each
// field pointer, so status fields and character fields are listed in the same way.
const std::map<std::string, Setter>& Settings() {
  static const std::map<std::string, Setter> settings = {
      {"name",
       [](CharacterDescription& c, const Line& w) {
         NeedCount(w, 2, 2);
         // The limit is in bytes, so a letter that UTF-8 stores in two bytes counts twice.
         if (w[1].size() > 12) throw std::invalid_argument("a name of more than 12 bytes");
         c.name = w[1];
       }},
      {"hue", One(&CharacterDescription::nameHue, 0, 255)},
      {"class", One(&CharacterDescription::characterClass, 0, 255)},
      {"guild", One(&CharacterDescription::guild, 0, 0xFFFF)},
      {"gold", One(&CharacterDescription::gold, INT32_MIN, INT32_MAX)},
      {"experience", One(&CharacterDescription::experience, 0, INT64_MAX)},
      {"level", One(&StatusDescription::level, INT16_MIN, INT16_MAX)},
      {"hp", [](CharacterDescription& c, const Line& w) { Pair(w, c.status.hp, c.status.maxHp); }},
      {"mp", [](CharacterDescription& c, const Line& w) { Pair(w, c.status.mp, c.status.maxMp); }},
      {"size", One(&StatusDescription::size, INT16_MIN, INT16_MAX)},
      {"value4", One(&StatusDescription::value4, INT32_MIN, INT32_MAX)},
      {"kind", One(&StatusDescription::kind, 0, 255)},
      {"attributes", Row(&StatusDescription::attributes, 0, 0xFFFF)},
      {"value8", One(&StatusDescription::value8, INT32_MIN, INT32_MAX)},
      {"figures", Row(&StatusDescription::figures, INT16_MIN, INT16_MAX)},
      {"points", Row(&CharacterDescription::points, 0, 0xFFFF)},
      {"critical", One(&CharacterDescription::critical, 0, 255)},
      {"resist", Row(&CharacterDescription::resistances, 0, 255)},
      {"label", Row(&CharacterDescription::label, 0, 0xFFFF)},
      {"skills",
       [](CharacterDescription& c, const Line& w) {
         NeedCount(w, 2, 3);
         c.learnedSkills = Value<uint32_t>(w[1], 0, UINT32_MAX);
         // Without the third word the second mask keeps its value, be it 0 or one set by an
         // earlier line.
         if (w.size() == 3) c.skillFlags2 = Value<uint32_t>(w[2], 0, UINT32_MAX);
       }},
      {"equip", [](CharacterDescription& c, const Line& w) { Item(c.equipment, w); }},
      {"item", [](CharacterDescription& c, const Line& w) { Item(c.inventory, w); }},
      {"quick",
       [](CharacterDescription& c, const Line& w) {
         NeedCount(w, 3, 3);
         c.quickSlots[Value<size_t>(w[1], 0, 19)] = Value<uint8_t>(w[2], 0, 255);
       }},
      {"tile",
       [](CharacterDescription& c, const Line& w) {
         NeedCount(w, 3, 3);
         c.tileX = Value<uint16_t>(w[1], 0, 0xFFFF);
         c.tileY = Value<uint16_t>(w[2], 0, 0xFFFF);
       }},
      {"own-id", One(&CharacterDescription::ownId, 0, 0xFFFF)},
      {"slot-code", One(&CharacterDescription::slotCode, 0, 0xFFFF)},
      {"weather", One(&CharacterDescription::weather, 0, 0xFFFF)},
      {"cp", One(&CharacterDescription::cp, INT32_MIN, INT32_MAX)},
      {"affect",
       [](CharacterDescription& c, const Line& w) {
         NeedCount(w, 4, 4);
         // The type goes in the high byte and the value in the low one: type 5 with value 20 is
         // stored as 0x0514. Both are held to 255 so that neither spills into the other.
         c.affects[Value<size_t>(w[1], 0, 31)] =
             static_cast<uint16_t>(Value<uint16_t>(w[2], 0, 255) << 8 | Value<uint16_t>(w[3], 0, 255));
       }},
      {"sync-mark",
       [](CharacterDescription& c, const Line& w) {
         // The word alone sets the mark, and a value behind it is refused.
         NeedCount(w, 1, 1);
         c.syncMark = true;
       }},
  };
  return settings;
}

}  // namespace

ItemDescription ItemFromWords(const std::vector<std::string>& w, size_t first) {
  // One item number and whole pairs always make an odd count: "equip 0 100 5 7" with `first` 2
  // leaves 3 words, one pair. The test of `first` comes first because the unsigned subtraction
  // would wrap around.
  if (first >= w.size() || (w.size() - first) % 2 != 1) throw std::invalid_argument("an effect code without its value");
  const size_t pairs = (w.size() - first) / 2;
  // The item has room for three pairs, and this keeps the loop below inside it whatever length of
  // line a caller allows.
  if (pairs > 3) throw std::invalid_argument("more than three effect pairs");
  ItemDescription item;
  item.index = Value<uint16_t>(w[first], 0, 0xFFFF);
  for (size_t pair = 0; pair < pairs; ++pair)
    item.effects[pair] = {Value<uint8_t>(w[first + 1 + 2 * pair], 0, 255), Value<uint8_t>(w[first + 2 + 2 * pair], 0, 255)};
  return item;
}

CharacterDescription ParseCharacterDescription(std::string_view text) {
  CharacterDescription character;
  ForEachLine(text, [&](const Line& words, int) {
    const auto setting = Settings().find(words[0]);
    // A misspelt setting is an error and not skipped, as its field would otherwise keep the
    // default unnoticed.
    if (setting == Settings().end()) throw std::invalid_argument("unknown setting: " + words[0]);
    setting->second(character, words);
  });
  return character;
}

}  // namespace gameserver
