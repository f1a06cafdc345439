#include "HumanRecords.h"

#include <stdexcept>

#include "common/ByteWriter.h"

namespace gameserver {
namespace {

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
  return Make(0x181, id, tools::ByteWriter().I32(hp).I32(mp).U16(static_cast<uint16_t>(hp)).Zeros(2).I32(mp));
}

Frame MotionRecord(uint16_t id, int16_t motion, uint16_t mode, int32_t effect) {
  return Make(0x36A, id, tools::ByteWriter().I16(motion).U16(mode).I32(effect));
}

}  // namespace gameserver
