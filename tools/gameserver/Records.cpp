/*
 * Builds server frames from plain values and character descriptions, and reads back two records
 * that a peer sends. The builders append fields in packet order to a body that starts at offset
 * 12, so each filler and field width fixes the offsets of what follows. Make wraps the body with
 * its type, and builders that take an id set it afterwards. The readers report malformed input in
 * a problem text instead of throwing.
 */
#include "Records.h"

#include <algorithm>
#include <cstdio>

#include "CharacterRecords.h"
#include "Cp1252Text.h"
#include "common/ByteWriter.h"

namespace gameserver {
namespace {

// The default empty body makes a frame that is only a header.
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
  // Flag at 16, number at 18; FormattedMessage adds its text directly after this, at 20.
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

namespace {
constexpr size_t kWhisperTextAt = 16;  // from the packet start
constexpr size_t kWhisperTextMax = 255;
// Whole packet size, chosen so that the text and its terminator fit: 127 characters need 128 bytes
// and give 144, while 128 characters give 272. ReadWhisper checks received sizes by the same rule.
size_t WhisperSize(size_t textLength) { return textLength < 128 ? 144 : 272; }
}  // namespace

Frame Whisper(uint16_t id, std::string_view text) {
  text = text.substr(0, kWhisperTextMax);
  tools::ByteWriter body;
  body.Zeros(4).Text(text, WhisperSize(text.size()) - kWhisperTextAt);
  Frame f = Make(kWhisperType, body);
  f.id = id;
  return f;
}

Frame SaidLine(uint16_t id, std::string_view text) {
  tools::ByteWriter body;
  // The field is 256 bytes whatever the text length, unlike in Whisper. ReadWhisper would
  // therefore report a size problem for a line under 128 characters built here.
  body.Zeros(4).Text(text.substr(0, kWhisperTextMax), 256);
  Frame f = Make(kWhisperType, body);
  f.id = id;
  return f;
}

Frame ChatLine(uint16_t id, std::string_view sender, std::string_view text, uint16_t channel) {
  tools::ByteWriter body;
  body.Text(sender.substr(0, 15), 16).Text(text.substr(0, 255), 256).U16(channel).Zeros(2);
  Frame f = Make(0x334, body);
  f.id = id;
  return f;
}

Frame LookRecord(uint16_t id, const std::array<uint16_t, 16>& words, const std::array<uint8_t, 8>& refines,
                 int8_t mountCode) {
  tools::ByteWriter body;
  for (uint16_t word : words) body.U16(word);
  // The words end at 44, so this filler puts the refines at 48, and the next one puts the mount
  // code at 62.
  body.Zeros(4);
  for (uint8_t refine : refines) body.U8(refine);
  body.Zeros(6).U8(static_cast<uint8_t>(mountCode));
  Frame f = Make(0x36B, body);
  f.id = id;
  return f;
}

Frame CharacterUpdate(uint16_t id, const CharacterDescription& c) {
  tools::ByteWriter body;
  WriteCharacterStatus(body, c.status);  // 12
  body.Zeros(2);                         // 60: two record values
  // The offsets noted below hold only while the affects fill 62 to 125, which is 32 words.
  for (uint16_t affect : c.affects) body.U16(affect);
  body.U16(c.guild).Zeros(2).I32(0).Zeros(2);           // 126, 128, 130, 134
  body.I32(c.status.hp).I32(c.status.mp).Zeros(5);      // 136, 140, 144..148
  Frame f = Make(0x336, body);
  f.id = id;
  return f;
}

Frame ItemSlot(uint16_t id, uint16_t kind, int16_t slot, const ItemDescription& item) {
  tools::ByteWriter body;
  body.U16(kind).I16(slot);
  WriteItem(body, item);
  Frame f = Make(0x182, body);
  f.id = id;
  return f;
}

Frame ShopList(int32_t kind, int32_t merchant, const std::vector<ItemDescription>& items) {
  constexpr size_t kShopItems = 27;
  tools::ByteWriter body;
  body.I32(kind);
  // Short lists are filled up with empty items and items past the 27th are dropped, so the
  // merchant stays at 232.
  for (size_t i = 0; i < kShopItems; ++i) WriteItem(body, i < items.size() ? items[i] : ItemDescription{});
  body.I32(merchant);
  return Make(0x17C, body);
}

Frame ItemReceived(uint16_t id, int32_t slot, const ItemDescription& item) {
  tools::ByteWriter body;
  body.Zeros(4).I32(slot);
  WriteItem(body, item);
  Frame f = Make(0x171, body);
  f.id = id;
  return f;
}

Frame InventoryReload(uint16_t id, const CharacterDescription& character) {
  tools::ByteWriter body;
  for (const ItemDescription& item : character.inventory) WriteItem(body, item);
  // The gold follows the last item directly, so its offset depends on the inventory's size.
  body.I32(character.gold);
  Frame f = Make(0x185, body);
  f.id = id;
  return f;
}

Frame ItemMoved(uint16_t id, uint8_t srcKind, uint8_t srcSlot, uint8_t destKind, uint8_t destSlot) {
  // The source goes first here, whereas ReadItemMove takes the destination first from a frame of
  // this type.
  const uint8_t slots[8] = {srcKind, srcSlot, destKind, destSlot};  // four zero bytes after them
  tools::ByteWriter body;
  body.Raw(slots, sizeof slots);
  Frame f = Make(0x376, body);
  f.id = id;
  return f;
}

WhisperText ReadWhisper(const Frame& frame) {
  WhisperText result;
  if (frame.type != kWhisperType) return {{}, "not a chat line"};
  if (frame.Size() != 144 && frame.Size() != 272) return {{}, "size " + std::to_string(frame.Size())};
  for (size_t i = 0; i < 4; ++i)
    if (frame.body[i] != 0) return {{}, "bytes 12..15 are not zero"};
  const auto* text = frame.body.data() + (kWhisperTextAt - kHeaderSize);
  // The room is 128 or 256 bytes. The scan stops at its end, so a text that fills it completely is
  // refused for lack of a terminator.
  const size_t room = frame.Size() - kWhisperTextAt;
  size_t length = 0;
  while (length < room && text[length] != 0) ++length;
  if (length == room) return {{}, "text without its terminator"};
  // The text is stored before the size check, so a result with a size problem still carries it.
  // The length counts the bytes received, not those of the UTF-8 form.
  result.text = Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(text), length));
  if (length > kWhisperTextMax) result.problem = "text above 255 characters";
  else if (WhisperSize(length) != frame.Size())
    result.problem = "size " + std::to_string(frame.Size()) + " for a text of " +
                     std::to_string(length) + " characters";
  return result;
}

Frame EnterWorldResult(const CharacterDescription& c) {
  constexpr uint32_t kSyncMark = 0x5A434331;
  tools::ByteWriter w;
  w.U16(c.tileX).U16(c.tileY);                         // 12
  WriteCharacterRecord(w, c);                          // 16
  w.U16(c.slotCode).U16(c.ownId).U16(c.weather);       // 1056
  // Only the entries from index 4 on go here; sixteen of them fill 1062 to 1077 and keep the
  // fields below in place.
  for (size_t i = 4; i < c.quickSlots.size(); ++i) w.U8(c.quickSlots[i]);  // 1062
  w.Zeros(2).I32(c.cp).Zeros(24);                      // 1078; Cp at 1080
  w.U32(c.syncMark ? kSyncMark : 0).Zeros(616);        // 1108
  return Make(0x114, w);
}

CriticalDataReport ReadCriticalData(const Frame& frame) {
  CriticalDataReport report;
  const auto refused = [&report](std::string why) {
    report.problem = std::move(why);
    return report;
  };
  if (frame.type != kCriticalDataType) return refused("not a critical-data report");
  if (frame.Size() != 140) return refused("size " + std::to_string(frame.Size()));
  const auto* text = reinterpret_cast<const char*>(frame.body.data());
  const size_t room = frame.body.size();
  // sscanf reads until a zero byte, so one must be found inside the body first.
  if (std::find(text, text + room, '\0') == text + room) return refused("text without its terminator");
  char tail = 0;
  // The closing %c detects trailing characters: a full match converts 7 values, and anything after
  // the last number makes it 8. On an early mismatch the values already converted stay in the
  // report, beside the problem text.
  const int read = std::sscanf(text, "%d , Critical Data Err Cl,%d,%d,%d,%d,%d, %d%c", &report.first, &report.second,
                               &report.playerX, &report.playerZ, &report.third, &report.fourth, &report.code, &tail);
  if (read != 7) report.problem = std::string("text \"") + text + "\"";
  return report;
}

}  // namespace gameserver
