/*
 * Lays a character out in fixed binary form by appending fields in order to a ByteWriter. The
 * character record nests a status block and item entries, so each offset rests on the widths
 * written before it. Offset notes count from the start of the block or record, not of the packet.
 */
#include "CharacterRecords.h"

namespace gameserver {

void WriteItem(tools::ByteWriter& out, const ItemDescription& item) {
  out.U16(item.index);
  for (const auto& [code, value] : item.effects) out.U8(code).U8(value);
}

void WriteCharacterStatus(tools::ByteWriter& out, const StatusDescription& s) {
  out.I16(s.level).Zeros(2).I32(s.value4).I32(s.value8);
  out.U8(s.kind).U8(0).Zeros(2);             // kind and speed bytes
  out.I32(s.maxHp).I32(s.maxMp).I32(s.hp).I32(s.mp);
  for (int16_t figure : s.figures) out.I16(figure);  // 32, 34, 36
  out.I16(s.size);                                    // the body size at 38
  for (uint16_t value : s.attributes) out.U16(value);
}

void WriteCharacterRecord(tools::ByteWriter& out, const CharacterDescription& c) {
  // The writer may already hold earlier bytes, so the padding below measures from this point.
  const size_t start = out.Size();
  // The name keeps 12 bytes: the client takes byte 12 as the own name tag's hue.
  out.Text(c.name, 12).U8(c.nameHue).Zeros(3);
  out.Zeros(2).U16(c.guild).U8(c.characterClass).Zeros(3);
  out.I32(c.gold).Zeros(4);
  // The low half goes first: 0x100000002 is written as 2, then 1.
  out.U32(static_cast<uint32_t>(c.experience)).U32(static_cast<uint32_t>(c.experience >> 32));
  out.U16(c.tileX).U16(c.tileY).Zeros(48);
  WriteCharacterStatus(out, c.status);                         // 92
  for (const ItemDescription& item : c.equipment) WriteItem(out, item);  // 140
  for (const ItemDescription& item : c.inventory) WriteItem(out, item);  // 284
  out.U32(c.learnedSkills).U32(c.skillFlags2);                 // 796, 800
  for (uint16_t count : c.points) out.U16(count);              // 804
  out.U8(c.critical).Zeros(1);                                 // 810
  for (size_t i = 0; i < 4; ++i) out.U8(c.quickSlots[i]);      // 812
  out.Zeros(4);                                                // 816..819
  for (uint8_t resistance : c.resistances) out.U8(resistance); // 820
  // Pads up to the label: after 824 bytes, 1040 - 4 - 824 = 212 zeros. The subtraction is
  // unsigned, so the fields above must not pass 1036 bytes.
  out.Zeros(kCharacterRecordSize - 4 - (out.Size() - start));  // 824..1035
  for (uint16_t value : c.label) out.U16(value);               // 1036, 1038
}

}  // namespace gameserver
