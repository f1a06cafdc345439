/*
 * Parses the text description of a dungeon ready check and builds the frames that announce or
 * refuse one. The parser enforces the name lengths and the member limit, so that its result fits
 * the fixed layout DungeonReady fills. Repeated single settings overwrite each other, while member
 * lines add up in order.
 */
#include "DungeonRecords.h"

#include <stdexcept>

#include "BodyWriters.h"
#include "LineWords.h"

namespace gameserver {

DungeonCheck ParseDungeonCheck(std::string_view text) {
  DungeonCheck check;
  ForEachLine(text, [&](const std::vector<std::string>& w, int) {
    // The count includes the keyword itself, so a member line needs five words.
    const auto need = [&](size_t n) {
      if (w.size() != n) throw std::invalid_argument("wrong count of words for " + w[0]);
    };
    if (w[0] == "dungeon") {
      need(2);
      if (w[1].size() > 24) throw std::invalid_argument("dungeon name above 24 bytes");
      check.dungeon = w[1];
    } else if (w[0] == "countdown") {
      need(2);
      check.countdown = static_cast<int32_t>(Number(w[1], INT32_MIN, INT32_MAX));
    } else if (w[0] == "count") {
      need(2);
      check.count = static_cast<int32_t>(Number(w[1], INT32_MIN, INT32_MAX));
    } else if (w[0] == "member") {
      need(5);
      if (check.members.size() == 5) throw std::invalid_argument("more than five members");
      if (w[4].size() > 16) throw std::invalid_argument("member name above 16 bytes");
      check.members.push_back({static_cast<uint16_t>(Number(w[1], 0, 0xFFFF)), static_cast<uint8_t>(Number(w[2], 0, 255)),
                               static_cast<uint16_t>(Number(w[3], 0, 0xFFFF)), w[4]});
    } else {
      throw std::invalid_argument("unknown setting: " + w[0]);
    }
  });
  return check;
}

Frame DungeonReady(const DungeonCheck& check) {
  Frame f;
  f.type = 0x3DB;
  f.body.assign(156 - kHeaderSize, 0);
  auto& b = f.body;
  // The body starts after the header, so packet offset 36 is body offset 24.
  const size_t base = kHeaderSize;  // offsets below are from the packet start
  PutText(b, 12 - base, check.dungeon, 24);
  PutI32(b, 36 - base, check.countdown);
  // A count given in the text is sent even if it differs from the members listed; any negative
  // value selects the real number.
  PutI32(b, 40 - base, check.count >= 0 ? check.count : static_cast<int32_t>(check.members.size()));
  for (size_t i = 0; i < check.members.size() && i < 5; ++i) {
    // Members are 22 bytes apart: the second starts at packet offset 66, and the fifth ends at 154
    // of 156. Unused entries stay zero.
    const size_t at = 44 - base + 22 * i;
    const DungeonMember& m = check.members[i];
    PutU16(b, at, m.id);
    b[at + 3] = m.state;
    PutU16(b, at + 4, m.level);
    PutText(b, at + 6, m.name, 16);
  }
  return f;
}

Frame DungeonRefused(int32_t reason) {
  Frame f;
  f.type = 0x3DC;
  f.body.assign(4, 0);
  PutI32(f.body, 0, reason);
  return f;
}

}  // namespace gameserver
