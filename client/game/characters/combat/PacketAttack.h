#pragma once
// The player's attack and pick-up requests as the client sends them. One attack layout
// serves both types; a type-0x39D record goes out as 168 or 72 bytes, a 0x39E record as
// 80 (one or two target entries). The local copy handed to the scene for display holds
// the whole 168 bytes with the size of its type. Offsets from the packet start, header
// included; unlisted bytes are 0.
#include <cstdint>

inline constexpr uint16_t kPacketAttackSingle = 0x39D;
inline constexpr uint16_t kPacketAttackDouble = 0x39E;
inline constexpr int kAttackRecordSize = 168;
inline constexpr int kAttackSingleSize = 72;
inline constexpr int kAttackDoubleSize = 80;
inline constexpr int kAttackTargetSlots = 13;  // target entries of the 168-byte record
inline constexpr uint16_t kPacketPickUpItem = 0x270;
inline constexpr int kPickUpItemSize = 28;

struct AttackTargetEntry {
  uint16_t Id = 0;
  int32_t Damage = 0;  // the client sends -2: a result the server fills in
};

struct PacketAttack {
  uint16_t Type = kPacketAttackSingle;
  uint16_t Id = 0;           // header ID: the attacker
  uint16_t SubCell = 0;      // 32: the target point inside its cell (x low byte, y high; 1/256)
  int16_t AttackerX = 0;     // 34: the attacker's cell (or its route's destination)
  int16_t AttackerY = 0;     // 36
  uint16_t TargetX = 0;      // 38: the target's cell
  uint16_t TargetY = 0;      // 40
  uint16_t AttackerId = 0;   // 42
  uint16_t Reserved44 = 0;   // 44: the client's roll index as read, before it wraps (0..1024)
  int8_t Motion = 4;         // 46: 4 + the sender's motion counter
  uint8_t LocalOnly = 0;     // 47: 1 in the copy the client plays itself
  uint8_t Flags = 0;         // 48: 2 critical; the local copy adds 4 with skill 101
  uint8_t ProjectileKind = 0;// 49: the weapon variant
  int32_t AttackerMp = -1;   // 52
  int16_t SkillIndex = -1;   // 56: -1, or the special attack kind of the weapon
  AttackTargetEntry Targets[kAttackTargetSlots];  // 60 + 8k
};

// The motion counters (0..2) of the two attack senders: the click or key attack and the
// automatic attack.
extern int32_t g_AttackMotionCounter;
extern int32_t g_AutoAttackMotionCounter;

// A skill the player casts without a blow: no motion, the cell (x, z) as attacker and
// target cell, the player itself as the one target with no result yet.
PacketAttack SelfCastAttack(uint16_t type, uint16_t ownId, int32_t x, int32_t z, int16_t skill);
// The whole 168-byte record.
void EncodeAttack(const PacketAttack& attack, uint8_t bytes[kAttackRecordSize]);
// The size of an attack type's record as the field reads it: 168 (0x367), 72 (0x39D) or
// 80 (0x39E); 0 for another type.
int AttackRecordSize(uint16_t type);
// Hands the current scene a copy of an attack record the client made, for its own
// display: the record's size for its type, `headerId` as the header ID, marked local and
// with `addFlags` added to its flags. The record itself is not changed. A non-zero `asType`
// hands the copy over as that type instead of the record's own.
void EchoAttack(const uint8_t bytes[kAttackRecordSize], uint16_t headerId, uint8_t addFlags, uint16_t asType = 0);

struct PacketPickUpItem {
  uint16_t Id = 0;             // header ID: the picker
  int32_t DestKind = 1;        // 12: inventory
  int32_t DestSlot = 0;        // 16: column + 5 x row + 15 x page
  uint16_t ItemObjectId = 0;   // 20
  int16_t ItemX = 0;           // 22: the item's cell
  int16_t ItemZ = 0;           // 24
};

void EncodePickUpItem(const PacketPickUpItem& pickUp, uint8_t bytes[kPickUpItemSize]);
