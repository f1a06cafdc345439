// The player's attack rhythm: the speed from class, skills, equipment, level and affects,
// tuned by combat_tune.ini, and the interval that gates every attack order.
#include "game/characters/KNHuman.h"
#include "game/core/data/CharacterRecord.h"
#include "game/core/data/ItemRules.h"
#include "game/field/KNFieldScene.h"
#include "game/field/combat/CombatTune.h"

int KNFieldScene::GetAttackSpeed() {
  const CharacterRecord* record = OwnCharacterRecord();
  if (Player == nullptr || record == nullptr) return 100;
  AttackSpeedInputs in;
  in.classCode = Player->ClassCode;
  in.firstLookWord = Player->LookParts[0].Mesh;
  in.learnedSkills = record->LearnedSkills;
  in.equipmentBonus = GetEquipAbility(record, 26);
  in.levelValue = record->Status.Value36;
  in.attribute2 = record->Status.Attributes[2];
  in.attackSlow = Player->AffectFlag1 != 0;
  in.speedPenalty = Player->AffectFlag7 != 0;
  in.attackPenalty = Player->AffectFlag58 != 0 || Player->AffectFlag61 != 0;
  return ComputeAttackSpeed(in, g_CombatTune);
}

uint32_t KNFieldScene::AttackInterval() { return AttackIntervalFor(AttackIntervalOverride, GetAttackSpeed()); }

bool KNFieldScene::IsAttackReady(uint32_t now) { return lastAttackTime + AttackInterval() < now; }
