#pragma once
// What a quick-slot byte holds and which grid item shows a skill. Every reader of the
// twenty slot bytes decodes them here, so the bar, casting, aiming and the touch HUD agree
// on what a slot holds.
#include <cstdint>

inline constexpr int kNoSkill = -1;

// Bytes 0..104 are skills 0..104 and 105..152 skills 200..247 (the client writes only
// these and 255); 200..247, which the server keeps as they are, are those skills
// themselves; every other byte is an empty slot.
int SkillOfSlotByte(uint8_t slot);
// The slot byte the client writes for a skill (255 for no skill).
uint8_t SlotByteOfSkill(int skill);
// The grid item of a skill icon: 5000 + skill for 0..102, 5103 for 103, 5105 for 104,
// 5200 + skill for 200..247; 0 for no skill.
int SkillIconItem(int skill);
// The skill an icon item shows (5103/5104 are 103, 5105/5106 are 104); kNoSkill for an
// item that is no skill icon.
int SkillOfIconItem(int item);
// The cell (6 columns, 2 rows) of the skill window's common-skill grid at an offset from
// its corner; false for a grid without size.
bool CommonSkillCell(float width, float height, float offsetX, float offsetY, int* column, int* row);
