#include "Records.h"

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

}  // namespace gameserver
