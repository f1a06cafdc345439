/*
 * Decodes field-object records from a byte buffer, one per call. The type at the start of a record
 * decides its length, and that length is returned so a caller can step to the next record.
 */
#include "game/world/objects/FieldObjectRecord.h"

#include <cstring>

namespace {

// Copies the bytes because a record may start at an unaligned address, where a cast pointer would
// be undefined behaviour.
template <class T>
T At(const uint8_t* p, size_t offset) {
  T value;
  std::memcpy(&value, p + offset, sizeof value);
  return value;
}

}  // namespace

size_t FieldObjectRecordSize(int32_t type) {
  const bool sized = (type >= 501 && type <= 506) || (type >= 511 && type <= 518) || (type >= 520 && type <= 599);
  return sized ? kFieldObjectLongRecord : kFieldObjectShortRecord;
}

size_t ReadFieldObjectRecord(std::span<const uint8_t> data, size_t offset, FieldObjectRecord* record) {
  // Testing offset first keeps the unsigned subtraction from wrapping. The short length must be
  // present before the type can be read.
  if (offset > data.size() || data.size() - offset < kFieldObjectShortRecord) return 0;
  const uint8_t* p = data.data() + offset;
  const int32_t type = At<int32_t>(p, 0);
  const size_t length = FieldObjectRecordSize(type);
  if (data.size() - offset < length) return 0;
  *record = FieldObjectRecord{type,
                              At<float>(p, 4),
                              At<float>(p, 8),
                              At<float>(p, 12),
                              At<float>(p, 16),
                              At<int32_t>(p, 20),
                              At<int32_t>(p, 24)};
  if (length == kFieldObjectLongRecord) record->sizeA = At<float>(p, 28), record->sizeB = At<float>(p, 32);
  return length;
}
