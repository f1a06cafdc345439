// Decoding of the fixed records the data tables and rules read.
#include "game/core/data/ItemData.h"
#include "game/core/data/ItemListEntry.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/data/SkillDataEntry.h"

#include <cstring>

// The index takes bytes 0 and 1, then three code and value pairs follow at 2, 4 and 6.
ItemData DecodeItemData(const uint8_t* bytes) {
  ItemData item;
  item.ItemIndex = ReadI16(bytes);
  for (int i = 0; i < 3; ++i) item.Effects[i] = {bytes[2 + 2 * i], bytes[3 + 2 * i]};
  return item;
}

void EncodeItemData(const ItemData& item, uint8_t* bytes) {
  WriteU16(bytes, static_cast<uint16_t>(item.ItemIndex));
  for (int i = 0; i < 3; ++i) {
    bytes[2 + 2 * i] = item.Effects[i].Code;
    bytes[3 + 2 * i] = item.Effects[i].Value;
  }
}

// Reads fields at fixed offsets; the bytes at 68, 134 and 140 are passed over, so a field cannot
// be found by adding up the sizes before it.
ItemListEntry DecodeItemListEntry(const uint8_t* r) {
  ItemListEntry e;
  std::memcpy(e.Name, r, sizeof e.Name);
  // A name that fills its whole field has no terminator in the file, so its last byte is given up
  // for one.
  e.Name[sizeof e.Name - 1] = '\0';
  e.MeshIndex = ReadI16(r + 64);
  e.TextureIndex = ReadI16(r + 66);
  e.RequiredLevel = ReadI16(r + 70);
  e.Requirement22 = ReadI16(r + 72);
  e.Requirement23 = ReadI16(r + 74);
  e.Requirement24 = ReadI16(r + 76);
  e.Requirement25 = ReadI16(r + 78);
  // Twelve pairs of four bytes fill 80..127, ending right before the price at 128.
  for (int i = 0; i < 12; ++i) e.Effects[i] = {ReadI16(r + 80 + 4 * i), ReadI16(r + 82 + 4 * i)};
  e.Price = ReadI32(r + 128);
  e.Class = ReadI16(r + 132);
  e.PositionMask = ReadU32(r + 136);
  e.Look = ReadI16(r + 142);
  return e;
}

SkillDataEntry DecodeSkillDataEntry(const uint8_t* r) {
  SkillDataEntry s;
  // The order of these pointers is the file order: entry i is read from byte 4 * i, so Word44
  // comes from byte 44.
  int32_t* words[] = {&s.LearnValue, &s.TargetKind, &s.ManaCost, &s.Delay,     &s.Range,
                      &s.Kind,       &s.BaseValue,  &s.Word28,   &s.Word32,    &s.Word36,
                      &s.BaseValue2, &s.Word44};
  for (int i = 0; i < 12; ++i) *words[i] = ReadI32(r + 4 * i);
  for (int i = 0; i < 4; ++i) {
    s.EffectBytes[i] = static_cast<int8_t>(r[48 + i]);
    s.EffectBytes2[i] = static_cast<int8_t>(r[56 + i]);
  }
  // Reads 48..63 again as one run, so MotionBytes[0] equals EffectBytes[0] and MotionBytes[8]
  // equals EffectBytes2[0].
  for (int i = 0; i < 16; ++i) s.MotionBytes[i] = static_cast<int8_t>(r[48 + i]);
  s.Word64 = ReadI32(r + 64);
  s.Word68 = ReadI32(r + 68);
  s.Aggressive = ReadI32(r + 72);
  s.MaxTargets = ReadI32(r + 76);
  s.Word80 = ReadI32(r + 80);
  s.Word84 = ReadI32(r + 84);
  s.Passive = ReadI32(r + 88);
  return s;
}
