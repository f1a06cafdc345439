// Decoding of the fixed records the data tables and rules read.
#include "game/core/data/CharacterRecord.h"
#include "game/core/data/ItemData.h"
#include "game/core/data/ItemListEntry.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/data/SkillDataEntry.h"

#include <cstring>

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

ItemListEntry DecodeItemListEntry(const uint8_t* r) {
  ItemListEntry e;
  std::memcpy(e.Name, r, sizeof e.Name);
  e.Name[sizeof e.Name - 1] = '\0';
  e.MeshIndex = ReadI16(r + 64);
  e.TextureIndex = ReadI16(r + 66);
  e.RequiredLevel = ReadI16(r + 70);
  e.Requirement22 = ReadI16(r + 72);
  e.Requirement23 = ReadI16(r + 74);
  e.Requirement24 = ReadI16(r + 76);
  e.Requirement25 = ReadI16(r + 78);
  for (int i = 0; i < 12; ++i) e.Effects[i] = {ReadI16(r + 80 + 4 * i), ReadI16(r + 82 + 4 * i)};
  e.Price = ReadI32(r + 128);
  e.Class = ReadI16(r + 132);
  e.PositionMask = ReadU32(r + 136);
  e.Look = ReadI16(r + 142);
  return e;
}

SkillDataEntry DecodeSkillDataEntry(const uint8_t* r) {
  SkillDataEntry s;
  int32_t* words[] = {&s.LearnValue, &s.TargetKind, &s.ManaCost, &s.Delay,     &s.Range,
                      &s.Kind,       &s.BaseValue,  &s.Word28,   &s.Word32,    &s.Word36,
                      &s.BaseValue2, &s.Word44};
  for (int i = 0; i < 12; ++i) *words[i] = ReadI32(r + 4 * i);
  for (int i = 0; i < 4; ++i) {
    s.EffectBytes[i] = static_cast<int8_t>(r[48 + i]);
    s.EffectBytes2[i] = static_cast<int8_t>(r[56 + i]);
  }
  s.Word64 = ReadI32(r + 64);
  s.Word68 = ReadI32(r + 68);
  s.Aggressive = ReadI32(r + 72);
  s.MaxTargets = ReadI32(r + 76);
  s.Word80 = ReadI32(r + 80);
  s.Word84 = ReadI32(r + 84);
  s.Passive = ReadI32(r + 88);
  return s;
}

CharacterStatus DecodeCharacterStatus(const uint8_t* s) {
  CharacterStatus st;
  st.Level = ReadI16(s);
  st.Value4 = ReadI32(s + 4);
  st.Value8 = ReadI32(s + 8);
  st.MaxHp = ReadI32(s + 16);
  st.MaxMp = ReadI32(s + 20);
  st.Hp = ReadI32(s + 24);
  st.Mp = ReadI32(s + 28);
  st.Value32 = ReadI16(s + 32);
  st.Value34 = ReadI16(s + 34);
  st.Value36 = ReadI16(s + 36);
  st.SizeValue = ReadI16(s + 38);
  for (int i = 0; i < 4; ++i) st.Attributes[i] = ReadU16(s + 40 + 2 * i);
  return st;
}

CharacterRecord DecodeCharacterRecord(const uint8_t* r) {
  CharacterRecord c;
  std::memcpy(c.Name, r, sizeof c.Name);
  c.Name[sizeof c.Name - 1] = '\0';
  c.Class = r[20];
  c.Status = DecodeCharacterStatus(r + 92);
  for (int i = 0; i < 18; ++i) c.Equipment[i] = DecodeItemData(r + 140 + kItemDataSize * i);
  c.LearnedSkills = ReadU32(r + 796);
  c.SkillFlags2 = ReadU32(r + 800);
  c.Byte817 = r[817];
  return c;
}

CharacterRecord& OwnCharacterRecord() {
  static CharacterRecord record;
  return record;
}
