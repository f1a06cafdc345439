#pragma once
// Rules over the skill table and the player's own record: learned and usable skills,
// attribute caps, mana cost and power of a skill, and the checks of typed names and texts.
#include <cstdint>

#include "game/core/data/CharacterRecord.h"

// Against the own record (OwnCharacterRecord; false while there is none), or the one given.
bool IsSkillLearned(int skill);
bool IsSkillLearned(int skill, const CharacterRecord& record);
bool CanUseSkill(int skill);
bool CanUseSkill(int skill, const CharacterRecord& record);

int32_t GetStatPointCap(int attribute, int characterClass, int level, bool flag);
// `skill` must be a table entry 0..247 (0 otherwise).
int32_t ComputeSkillManaCost(int skill, int reductionPercent, int level);
// The player's level for a skill's mana cost: the status level for the common skills from
// 96 on, the class tree's points below.
int32_t SkillManaLevel(int32_t skill, const CharacterRecord& me);
int32_t ComputeSkillValue(int skill, const CharacterRecord* record, int mode, int bonus, int classValue);
bool IsSkillFlagged(int skillId);

bool IsValidCharacterName(const char* text);
bool IsValidInputText(const char* text, bool allowBlanks);
bool IsDbcsBoundary(const char* text, int position);
