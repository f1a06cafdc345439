#pragma once
// The player's attack (0x39D, 0x39E) and pick-up (0x270) requests, read and checked as the
// server reads them. An attack is 168 or 72 bytes of type 0x39D, or 80 of 0x39E; its
// fields are named as the server names them (docs/protocol.md).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Framing.h"

namespace gameserver {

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
