#pragma once
// The player's attack (0x39D, 0x39E) and pick-up (0x270) requests, read and checked as the
// server reads them. An attack is 168 or 72 bytes of type 0x39D, or 80 of 0x39E; a skill
// of more targets comes as 168 bytes of 0x367. The fields are named as the server names
// them (docs/protocol.md).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Framing.h"

namespace gameserver {

inline constexpr uint16_t kAttackResultType = 0x367;
inline constexpr uint16_t kAttackSingleType = 0x39D;
inline constexpr uint16_t kAttackDoubleType = 0x39E;
inline constexpr uint16_t kPickUpType = 0x270;  // 28 bytes

// The fields an expectation names, with their values: "Motion=5 Target0=1001".
using AttackFields = std::vector<std::pair<std::string, int64_t>>;
// Parses "name=value ..." naming only known fields; throws std::invalid_argument.
AttackFields ParseAttackFields(const std::string& text);

// Why the frame is not an attack of a size its type allows, or differs from `want`;
// empty when it matches.
std::string AttackMismatch(const Frame& frame, const AttackFields& want);

// The attack result the server sends to everyone in view (0x367 of 168 bytes with 13
// target entries, 0x39D of 72 with one, 0x39E of 80 with two).
struct AttackResultFields {
  uint16_t type = kAttackSingleType;
  uint16_t attacker = 0;
  int16_t skill = -1;
  int8_t motion = 4;
  uint8_t flags = 0, local = 0;
  uint16_t pointX = 0, pointY = 0;
  uint16_t interval = 0;
  int32_t mp = 0;  // the attacker's mana after the attack
  std::vector<std::pair<uint16_t, int32_t>> targets;  // id, damage
};
Frame AttackResult(const AttackResultFields& fields);
// "TYPE ATTACKER [skill=S] [motion=M] [flags=F] [local=L] [point=X,Y] [interval=I] [mp=V]
// ID:DAMAGE..." (the words after "send attack"); throws std::invalid_argument, also for
// more targets than the type carries.
AttackResultFields ParseAttackResult(const std::vector<std::string>& words);

struct PickUp {
  int32_t slot = 0;  // inventory slot 0..59
  uint16_t item = 0;
  int16_t x = 0, z = 0;
  std::string problem;  // empty when well formed
};
PickUp ReadPickUp(const Frame& frame);
// "slot item x z", or empty with `problem` set.
std::string PickUpText(const Frame& frame, std::string& problem);

}  // namespace gameserver
