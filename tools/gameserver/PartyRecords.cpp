/*
 * Builds party, kill and friend frames by writing the fields in packet order, starting at offset
 * 12. Names that leave no room for a terminator throw instead of being cut.
 */
#include "PartyRecords.h"

#include <stdexcept>

#include "common/ByteWriter.h"

namespace gameserver {
namespace {

constexpr size_t kNameField = 16;

Frame Make(uint16_t type, const tools::ByteWriter& body) {
  Frame f;
  f.type = type;
  f.body = body.Bytes();
  return f;
}

}  // namespace

Frame PartyRow(const PartyRowFields& r) {
  if (r.name.size() >= kNameField) throw std::invalid_argument("a party name of more than 15 characters");
  tools::ByteWriter w;
  w.U8(0).U8(r.present).I16(r.index).I16(r.maxHp).I16(r.hp).U16(r.memberId).Text(r.name, kNameField);
  w.Zeros(6);
  return Make(r.type, w);
}

Frame PartyLeave(int32_t memberId) { return Make(0x37E, tools::ByteWriter().I32(memberId)); }

Frame KillLog(uint16_t killer, uint16_t victim, uint64_t experience, int32_t cp) {
  tools::ByteWriter w;
  // The victim goes before the killer, the reverse of the parameter order.
  w.I32(cp).U16(victim).U16(killer).Zeros(4);
  // The experience is split into halves, low first: 0x100000002 is sent as 2, then 1.
  w.I32(static_cast<int32_t>(experience & 0xFFFFFFFFu)).I32(static_cast<int32_t>(experience >> 32));
  return Make(0x338, w);
}

Frame FriendRequest(int32_t requester, std::string_view name) {
  if (name.size() >= kNameField) throw std::invalid_argument("a friend name of more than 15 characters");
  // The zeroed array supplies the terminator and padding, which copy does not write.
  char field[kNameField] = {};
  name.copy(field, kNameField - 1);
  return Make(0x90C, tools::ByteWriter().I32(requester).Raw(field, kNameField).Zeros(4));
}

}  // namespace gameserver
