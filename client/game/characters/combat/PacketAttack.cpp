/*
 * Lays out attack and pick-up requests as little-endian records at fixed offsets, and replays the
 * client's own attacks on its scene. An attack is filled in as a struct, then encoded to the full
 * 168 bytes whatever its type. The encoders leave the header's size at 0; EchoAttack writes the
 * size for the type into its own copy.
 */
#include "game/characters/combat/PacketAttack.h"

#include <cstring>

#include "game/core/data/LittleEndian.h"
#include "game/core/net/PacketHeader.h"
#include "game/core/net/PacketType.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"

void EncodeAttack(const PacketAttack& a, uint8_t bytes[kAttackRecordSize]) {
  // Clearing first gives the gaps no later write covers, such as bytes 50..51 and 58..59, their
  // required 0.
  std::memset(bytes, 0, kAttackRecordSize);
  PacketHeader{0, 0, 0, a.Type, a.Id, 0}.Write(bytes);
  WriteU16(bytes + 32, a.SubCell);
  WriteU16(bytes + 34, static_cast<uint16_t>(a.AttackerX));
  WriteU16(bytes + 36, static_cast<uint16_t>(a.AttackerY));
  WriteU16(bytes + 38, a.TargetX);
  WriteU16(bytes + 40, a.TargetY);
  WriteU16(bytes + 42, a.AttackerId);
  WriteU16(bytes + 44, a.Reserved44);
  bytes[46] = static_cast<uint8_t>(a.Motion);
  bytes[47] = a.LocalOnly;
  bytes[48] = a.Flags;
  bytes[49] = a.ProjectileKind;
  WriteU32(bytes + 52, static_cast<uint32_t>(a.AttackerMp));
  WriteU16(bytes + 56, static_cast<uint16_t>(a.SkillIndex));
  // Entries are 8 bytes apart with the damage 4 after the ID. One entry ends at 68, two at 76 and
  // thirteen at 164, so each record size leaves four zero bytes behind its last entry.
  for (int k = 0; k < kAttackTargetSlots; ++k) {
    WriteU16(bytes + 60 + 8 * k, a.Targets[k].Id);
    WriteU32(bytes + 64 + 8 * k, static_cast<uint32_t>(a.Targets[k].Damage));
  }
}

int AttackRecordSize(uint16_t type) {
  switch (type) {
    case PacketType::Attack1: return kAttackRecordSize;
    case PacketType::Attack2: return kAttackSingleSize;
    case PacketType::Attack3: return kAttackDoubleSize;
    default: return 0;
  }
}

PacketAttack SelfCastAttack(uint16_t type, uint16_t ownId, int32_t x, int32_t z, int16_t skill) {
  PacketAttack attack;
  attack.Type = type;
  attack.Id = attack.AttackerId = ownId;
  attack.AttackerX = static_cast<int16_t>(x), attack.AttackerY = static_cast<int16_t>(z);
  attack.TargetX = static_cast<uint16_t>(x), attack.TargetY = static_cast<uint16_t>(z);
  attack.SkillIndex = skill;
  // Replaces the default of 4, which would stand for a blow; it is encoded as byte 255.
  attack.Motion = -1;
  attack.AttackerMp = -1;
  attack.Targets[0].Id = ownId;
  attack.Targets[0].Damage = -1;
  return attack;
}

void EchoAttack(const uint8_t bytes[kAttackRecordSize], uint16_t headerId, uint8_t addFlags, uint16_t asType) {
  if (g_CurrentScene == nullptr) return;
  // The caller's bytes may still have to be sent, so only this copy is altered. It lives on the
  // stack and is valid only during the scene call.
  uint8_t copy[kAttackRecordSize];
  std::memcpy(copy, bytes, kAttackRecordSize);
  const uint16_t type = asType != 0 ? asType : PacketTypeField(copy);
  WriteU16(copy + 4, type);
  // The size follows the type chosen above, not the record's own: a 72-byte type handed over as
  // Attack1 is marked 168. An unknown type is marked 0.
  WriteU16(copy, static_cast<uint16_t>(AttackRecordSize(type)));
  WriteU16(copy + 6, headerId);
  copy[47] = 1;
  // Flags are merged, not replaced: 2 with 4 added gives 6.
  copy[48] |= addFlags;
  g_CurrentScene->OnPacketEvent(type, copy);
}

void EncodePickUpItem(const PacketPickUpItem& p, uint8_t bytes[kPickUpItemSize]) {
  std::memset(bytes, 0, kPickUpItemSize);
  PacketHeader{0, 0, 0, kPacketPickUpItem, p.Id, 0}.Write(bytes);
  WriteU32(bytes + 12, static_cast<uint32_t>(p.DestKind));
  WriteU32(bytes + 16, static_cast<uint32_t>(p.DestSlot));
  WriteU16(bytes + 20, p.ItemObjectId);
  WriteU16(bytes + 22, static_cast<uint16_t>(p.ItemX));
  WriteU16(bytes + 24, static_cast<uint16_t>(p.ItemZ));
}
