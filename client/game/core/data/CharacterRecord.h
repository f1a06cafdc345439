#pragma once
// The own character's record as the rules read it: the fields of the 1040-byte wire
// record that the item and skill rules need, decoded by offset. The object manager keeps
// the record; until it exists, OwnCharacterRecord() holds it.
#include <cstdint>

#include "game/core/data/ItemData.h"

struct CharacterStatus {
  int16_t Level = 0;
  int32_t Value4 = 0;
  int32_t Value8 = 0;
  int32_t MaxHp = 0, MaxMp = 0, Hp = 0, Mp = 0;
  int16_t Value32 = 0;
  int16_t Value34 = 0;
  int16_t Value36 = 0;
  int16_t SizeValue = 0;
  uint16_t Attributes[4] = {};  // status bytes 40..47; 42, 44, 46 are the skill-tree values
};

struct CharacterRecord {
  char Name[16] = {};
  uint8_t Class = 0;  // 0..3
  CharacterStatus Status;
  ItemData Equipment[18];
  uint32_t LearnedSkills = 0;
  uint32_t SkillFlags2 = 0;
  uint8_t Byte817 = 0;
};

inline constexpr int kCharacterRecordSize = 1040;
inline constexpr int kCharacterStatusSize = 48;

// Decodes the fields above from a whole record (1040 bytes) or status block (48 bytes).
CharacterRecord DecodeCharacterRecord(const uint8_t* record);
CharacterStatus DecodeCharacterStatus(const uint8_t* status);

// The player's own record, read by the skill rules.
CharacterRecord& OwnCharacterRecord();
