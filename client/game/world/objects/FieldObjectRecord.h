#pragma once
// One record of a field-object file ("Env\FieldXXYY.dat"): little endian, no header, no
// count; 28 bytes, or 36 for the types that carry a size pair (docs/formats-terrain.md).
#include <cstddef>
#include <cstdint>
#include <span>

inline constexpr size_t kFieldObjectShortRecord = 28;
inline constexpr size_t kFieldObjectLongRecord = 36;

struct FieldObjectRecord {
  int32_t type = 0;
  float x = 0, z = 0;  // field-local
  float height = 0;    // world height
  float angle = 0;     // yaw
  int32_t param1 = 0, param2 = 0;
  float sizeA = 0, sizeB = 0;  // long records only
};

// 36 for types 501..506, 511..518 and 520..599; 28 for every other type.
size_t FieldObjectRecordSize(int32_t type);

// Reads the record at `offset`; its length, or 0 when fewer bytes remain than it needs
// (nothing is read past the data).
size_t ReadFieldObjectRecord(std::span<const uint8_t> data, size_t offset, FieldObjectRecord* record);
