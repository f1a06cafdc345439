/*
 * Decodes an attack record from its raw bytes. The type decides how many target entries exist, and
 * both the decoder and the effect gate stay within that count, so an unknown type has no targets.
 */
#include "game/field/combat/AttackResult.h"

#include "game/core/data/LittleEndian.h"
#include "game/core/net/PacketHeader.h"
#include "game/core/net/PacketType.h"

int AttackEntryCount(uint16_t type) {
  switch (type) {
    case PacketType::Attack1: return kAttackMaxTargets;
    case PacketType::Attack2: return 1;
    case PacketType::Attack3: return 2;
    default: return 0;
  }
}

AttackResult DecodeAttackResult(const uint8_t* p) {
  AttackResult r;
  r.Type = PacketTypeField(p);
  r.Cp = ReadI32(p + 12);
  r.Mp = ReadI32(p + 16);
  r.Exp = ReadU64(p + 24);
  r.SubCell = ReadU16(p + 32);
  r.TargetX = ReadU16(p + 38);
  r.TargetY = ReadU16(p + 40);
  r.AttackerId = ReadU16(p + 42);
  r.Motion = static_cast<int8_t>(p[46]);
  r.LocalOnly = p[47];
  r.Flags = p[48];
  r.ProjectileKind = p[49];
  r.Reserved50 = ReadU16(p + 50);
  r.AttackerMp = ReadI32(p + 52);
  r.SkillIndex = ReadI16(p + 56);
  r.Count = AttackEntryCount(r.Type);
  for (int k = 0; k < r.Count; ++k) {
    // Entries are 8 bytes apart: entry 1 has its id at 68 and its damage at 72.
    r.Targets[k].Id = ReadU16(p + 60 + 8 * k);
    r.Targets[k].Damage = ReadI32(p + 64 + 8 * k);
  }
  return r;
}

int AttackEffectGate(const AttackResult& record, int value) {
  for (int k = 0; k < record.Count; ++k)
    if (record.Targets[k].Id != 0 && record.Targets[k].Damage != 0) return 0;
  return value;
}
