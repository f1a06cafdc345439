#include "Records.h"

#include "CharacterRecords.h"
#include "common/ByteWriter.h"

namespace gameserver {
namespace {

Frame Make(uint16_t type, const tools::ByteWriter& body = {}) {
  Frame f;
  f.type = type;
  f.body = body.Bytes();
  return f;
}

// Text field of 128 bytes: at most 127 characters and a terminator.
Frame TextAt12(uint16_t type, std::string_view text) {
  return Make(type, tools::ByteWriter().Text(text.substr(0, 127), 128));
}

tools::ByteWriter MessageHead(int16_t number, uint8_t flag) {
  tools::ByteWriter w;
  w.Zeros(4).U8(flag).U8(0).I16(number);  // bytes 12..19
  return w;
}

}  // namespace

Frame NoticeText(std::string_view text) { return TextAt12(0x101, text); }
Frame ChatNotice(std::string_view text) { return TextAt12(0xD1D, text); }

Frame Message(int16_t number, uint8_t flag) { return Make(0x105, MessageHead(number, flag)); }

Frame FormattedMessage(int16_t number, std::string_view words, uint8_t flag) {
  tools::ByteWriter w = MessageHead(number, flag);
  w.Text(words.substr(0, 127), 128);
  return Make(0x106, w);
}

Frame ServerMessageBox() { return Make(0x194); }
Frame ServerChallenge() { return Make(0xBFF); }
Frame StartTime(int32_t seconds) { return Make(0x7DB, tools::ByteWriter().I32(seconds)); }
Frame ServerClose() { return Make(0x3AE); }

Frame EnterWorldResult(const CharacterDescription& c) {
  constexpr uint32_t kSyncMark = 0x5A434331;
  tools::ByteWriter w;
  w.U16(c.tileX).U16(c.tileY);                         // 12
  WriteCharacterRecord(w, c);                          // 16
  w.U16(c.slotCode).U16(c.ownId).U16(c.weather);       // 1056
  for (size_t i = 4; i < c.quickSlots.size(); ++i) w.U8(c.quickSlots[i]);  // 1062
  w.Zeros(2).I32(c.cp).Zeros(24);                      // 1078; Cp at 1080
  w.U32(c.syncMark ? kSyncMark : 0).Zeros(616);        // 1108
  return Make(0x114, w);
}

}  // namespace gameserver
