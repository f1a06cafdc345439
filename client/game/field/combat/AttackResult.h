#pragma once
// An attack result as the field reads it: the server's record of an attack, skill use or
// heal in view (three types that differ only in the number of target entries), or a copy
// the client made of its own attack for display only. The handler decodes the record
// into this value and works on it, so the received bytes are never written.
#include <cstdint>

inline constexpr int kAttackMaxTargets = 13;

struct AttackResultTarget {
  uint16_t Id = 0;      // 0: an empty entry
  int32_t Damage = 0;   // > 0 damage; -3, -4 miss; a negative heal amount for healing skills
};

struct AttackResult {
  uint16_t Type = 0;
  int32_t Cp = 0;            // 12: the attacker's CP after the attack
  int32_t Mp = 0;            // 16: a mana value (the own mana, or a drain of it)
  uint64_t Exp = 0;          // 24: the attacker's experience after the attack
  uint16_t SubCell = 0;      // 32: the target point's offsets inside its cell (x low, y high)
  uint16_t TargetX = 0;      // 38: the target point's cell
  uint16_t TargetY = 0;      // 40
  uint16_t AttackerId = 0;   // 42
  int8_t Motion = 0;         // 46: -2 no attack motion, -3/-4 skill variants
  uint8_t LocalOnly = 0;     // 47: 1 in a copy the client made for its own display
  uint8_t Flags = 0;         // 48: 1 double, 2 critical, 4 bonus in entry 1, 8 weapon flash
  uint8_t ProjectileKind = 0;  // 49
  uint16_t Reserved50 = 0;   // 50: the attacker's attack interval (ms)
  int32_t AttackerMp = 0;    // 52: the attacker's mana after the attack
  int16_t SkillIndex = 0;    // 56
  int32_t Count = 0;         // entries the type carries: 13, 1 or 2
  AttackResultTarget Targets[kAttackMaxTargets];
};

// The number of target entries of an attack type (13 for the whole record, 1 and 2 for
// the short ones; 0 for another type).
int AttackEntryCount(uint16_t type);
// The record's fields; the caller has checked that the record reaches its last entry.
AttackResult DecodeAttackResult(const uint8_t* packet);
// 0 when an entry within the record's count names a target and carries damage, else
// `value`: a record that hit something fires its effects at once.
int AttackEffectGate(const AttackResult& record, int value);
