/*
 * Converts between slot bytes, skill numbers and icon items by fixed ranges; values outside them
 * give kNoSkill, 255 or 0.
 */
#include "game/field/combat/SkillSlots.h"

int SkillOfSlotByte(uint8_t slot) {
  if (slot <= 104) return slot;
  if (slot <= 152) return slot + 95;
  // Bytes 200 to 247 stand for themselves, so 105 and 200 both give skill 200, but SlotByteOfSkill
  // only returns 105.
  if (slot >= 200 && slot <= 247) return slot;
  return kNoSkill;
}

uint8_t SlotByteOfSkill(int skill) {
  if (skill >= 0 && skill <= 104) return static_cast<uint8_t>(skill);
  if (skill >= 200 && skill <= 247) return static_cast<uint8_t>(skill - 95);
  return 255;
}

int SkillIconItem(int skill) {
  if (skill >= 0 && skill <= 102) return 5000 + skill;
  if (skill == 103) return 5103;
  if (skill == 104) return 5105;
  if (skill >= 200 && skill <= 247) return 5200 + skill;
  return 0;
}

int SkillOfIconItem(int item) {
  if (item >= 5400 && item <= 5447) return item - 5200;
  if (item == 5103 || item == 5104) return 103;
  if (item == 5105 || item == 5106) return 104;
  if (item >= 5000 && item <= 5102) return item - 5000;
  return kNoSkill;
}
