/*
 * Parses the words of a script line into a trade offer and writes that offer as a frame.
 * ParseTrade treats words with '=' as settings and the others as items, and TradeRecord then
 * writes the fifteen places in order. Places not given keep their default item.
 */
#include "PlayerTradeRecords.h"

#include <climits>
#include <stdexcept>

#include "CharacterRecords.h"
#include "LineWords.h"
#include "common/ByteWriter.h"

namespace gameserver {
namespace {

std::vector<std::string> Split(const std::string& word, char mark) {
  // Starting with one empty part keeps back() valid and preserves empty parts: "3::5" gives "3",
  // "" and "5".
  std::vector<std::string> parts(1);
  for (char c : word) {
    if (c == mark) parts.emplace_back();
    else parts.back() += c;
  }
  return parts;
}

// "K:ITEM[:CODE:VALUE]...": the offer's item K with at most three effect pairs.
void TakeItemWord(const std::string& word, TradeFields& f, std::array<bool, kTradeItems>& given) {
  const std::vector<std::string> parts = Split(word, ':');
  if (parts.size() < 2) throw std::invalid_argument("expected K:ITEM[:CODE:VALUE]...: " + word);
  const auto k = static_cast<size_t>(Number(parts[0], 0, static_cast<long>(kTradeItems) - 1));
  // An item place may be given once only; a repeated setting such as gold= simply replaces the
  // earlier value.
  if (given[k]) throw std::invalid_argument("offer item " + parts[0] + " given twice");
  given[k] = true;
  f.items[k] = ItemFromWords(parts, 1);
}

}  // namespace

Frame TradeRecord(const TradeFields& f) {
  tools::ByteWriter w;
  for (const ItemDescription& item : f.items) WriteItem(w, item);  // 12
  for (size_t i = 0; i < kTradeItems; ++i) w.U8(255);              // 132: no slot named
  // The order and the single filler bytes keep the offsets: 15 items of 8 bytes end at 132, and 15
  // slot bytes end at 147.
  w.U8(0).I32(f.gold).U8(f.accepted).U8(0).U16(f.partner);        // 147, 148, 152, 153, 154
  Frame frame;
  frame.type = kTradeType;
  frame.id = f.to;
  frame.body = w.Bytes();
  return frame;
}

TradeFields ParseTrade(const std::vector<std::string>& words) {
  if (words.empty()) throw std::invalid_argument("send trade ID ... expected");
  TradeFields f;
  f.to = static_cast<uint16_t>(Number(words[0], 0, 0xFFFF));
  std::array<bool, kTradeItems> given{};
  for (size_t i = 1; i < words.size(); ++i) {
    const std::string& word = words[i];
    const size_t eq = word.find('=');
    if (eq == std::string::npos) {
      TakeItemWord(word, f, given);
      continue;
    }
    const std::string name = word.substr(0, eq), value = word.substr(eq + 1);
    // The limits passed to Number make these narrowing casts lossless.
    if (name == "partner") f.partner = static_cast<uint16_t>(Number(value, 0, 0xFFFF));
    else if (name == "gold") f.gold = static_cast<int32_t>(Number(value, 0, INT32_MAX));
    else if (name == "accepted") f.accepted = static_cast<uint8_t>(Number(value, 0, 1));
    else throw std::invalid_argument("unknown trade word: " + name);
  }
  return f;
}

}  // namespace gameserver
