#pragma once
// The automatic hunt's table rules: what a mount holds, which skills are the buffs it
// keeps up, and when a buff is due again.
#include <cstdint>
#include <vector>

#include "game/core/data/CharacterRecord.h"
#include "game/core/data/CharacterStatus.h"
#include "game/core/data/SkillDataEntry.h"

// The food a mount item holds when full; 0 for the mounts never fed automatically and -1
// for items that are no mount with a capacity.
int HuntMountCapacity(int item);

enum class HuntSupply { MountFood, HpPotion, MpPotion };
// The supplies the hunt tries, in their order, for the own record: food for a mount below
// `foodPercent` of its capacity, potions below `potionPercent` of the maximum (MP ones
// unless `noMpPotions`), and food for a mount in states 1..5. Mounts without capacity are
// never fed.
std::vector<HuntSupply> DueHuntSupplies(const CharacterRecord& record, int foodPercent, int potionPercent,
                                        bool noMpPotions);

// Whether the hunt keeps a skill up as a buff.
bool IsHuntBuffSkill(int skill);
// Skills 56..63, recast on a fixed period.
bool IsHuntPeriodicSkill(int skill);
inline constexpr uint32_t kHuntPeriodicSkillMs = 80000;

// Milliseconds after its last cast when a buff is due again: the point value of its tree
// times the skill's duration factor times 100 ms, 0 for buffs with no tree of their own.
int64_t BuffRenewalMs(int skill, const CharacterStatus& status, const SkillDataEntry& row);

// The skill an affect type keeps up: the skill whose icon the affect shows; -1 for an
// affect without an icon.
int AffectSkill(int affectType);
