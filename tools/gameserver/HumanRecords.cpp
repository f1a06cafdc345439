/*
 * Builds the frames that tell a client about people in view: arrival, movement, points, gold,
 * motions, inspection and the transfer to another server. Each builder appends its fields to a
 * ByteWriter in wire order and passes the body to Make, which adds type and id; tick and key index
 * are left for the sender to fill. Offset notes count from the packet start, 12 bytes before the
 * body.
 */
#include "HumanRecords.h"

#include <algorithm>
#include <stdexcept>

#include "CharacterRecords.h"
#include "common/ByteWriter.h"

namespace gameserver {
namespace {

// One byte is kept for the terminating zero, so 23 digits are the most a move can carry.
constexpr size_t kDigitField = 24;

Frame Make(uint16_t type, uint16_t id, const tools::ByteWriter& body) {
  Frame f;
  f.type = type;
  f.id = id;
  f.body = body.Bytes();
  return f;
}

}  // namespace

Frame MoveRecord(const MoveRecordFields& m) {
  if (m.digits.size() >= kDigitField) throw std::invalid_argument("more than 23 direction digits");
  tools::ByteWriter w;
  w.I16(m.startX).I16(m.startZ).I32(m.kind).I32(m.speed).Text(m.digits, kDigitField);
  w.U16(m.destX).U16(m.destZ).Zeros(4);
  return Make(m.type, m.id, w);
}

Frame HumanLeave(uint16_t id, int32_t kind) { return Make(0x165, id, tools::ByteWriter().I32(kind)); }

Frame HumanPoints(uint16_t id, int32_t hp, int32_t mp) {
  // Both points are sent twice, and the second hp keeps only its low 16 bits: 70000 goes out there
  // as 4464.
  return Make(0x181, id, tools::ByteWriter().I32(hp).I32(mp).U16(static_cast<uint16_t>(hp)).Zeros(2).I32(mp));
}

Frame HumanHeal(uint16_t id, int32_t hp, int16_t change) {
  return Make(0x18A, id, tools::ByteWriter().I32(hp).I16(change));
}

Frame GoldSet(uint16_t id, int32_t gold) { return Make(0x3AF, id, tools::ByteWriter().I32(gold)); }

Frame MotionRecord(uint16_t id, int16_t motion, uint16_t mode, int32_t effect) {
  return Make(0x36A, id, tools::ByteWriter().I16(motion).U16(mode).I32(effect));
}

// The label's first value is capped rather than cut: 300 becomes 255, where a bare cast would give
// 44. The id stands in the body as well as in the header.
Frame CreateHuman(const CharacterDescription& c, const CreateHumanFields& f) {
  constexpr uint8_t kPlainLabel = 75;
  tools::ByteWriter w;
  w.I16(f.tileX).I16(f.tileZ).U16(f.id).Text(c.name, 12);  // 12
  // 30: the label byte, then a player's label pair (its first value a byte here).
  w.U8(kPlainLabel).U8(static_cast<uint8_t>(std::min<uint16_t>(c.label[0], 255))).U16(c.label[1]);
  // Only the item indexes of the first 16 equipment slots are sent, without effects; the loop
  // needs at least that many slots.
  for (size_t i = 0; i < 16; ++i) w.U16(c.equipment[i].index);  // 34
  w.Zeros(4);
  for (uint16_t affect : c.affects) w.U16(affect);  // 70
  w.U16(c.guild).U8(0).Zeros(3);                    // 134
  WriteCharacterStatus(w, c.status);                // 140
  // The 14 zeros fill 190 to 203, so the next byte lands on 204.
  w.U16(f.arrival).Zeros(8).Zeros(6);               // 188; refines at 190
  w.U8(0).Zeros(3).Zeros(25).U8(0);                 // 204 monster class, 208 guild name
  w.U8(0).U8(0).U8(0);                              // 234 group, 235 and 236 offsets
  return Make(0x364, f.id, w);
}

Frame InspectRecord(const CharacterDescription& c, uint16_t id, std::string_view guild) {
  if (guild.size() > 16) throw std::invalid_argument("a guild name of more than 16 bytes");
  tools::ByteWriter w;
  // The body's 188 bytes at once: GCC 12 otherwise takes the first text copy for an overflow.
  w.Bytes().reserve(188);
  // These fields take 44 bytes, which puts the equipment at 56. The id travels in the body; the
  // header's id stays 0.
  w.U32(id).Text(c.name, 16).Text(guild, 16).I32(c.status.level).Zeros(4);  // 12, 16, 32, 48
  for (const ItemDescription& item : c.equipment) WriteItem(w, item);       // 56
  return Make(0x3E1, 0, w);
}

Frame ServerTransfer(uint16_t id, std::string_view ticket, std::string_view account) {
  if (account.size() > 16 || ticket.size() > 52) throw std::invalid_argument("account or ticket too long");
  tools::ByteWriter w;
  // The account goes first on the wire although the ticket is the earlier parameter. Both are
  // string views, so swapped arguments would still compile.
  w.Text(account, 16).Text(ticket, 52);
  return Make(0x52A, id, w);
}

}  // namespace gameserver
