#pragma once
// The player's route slices (0x36C, 56 bytes) as the server reads them: the start cell,
// the move kind (0 for a route), the speed, up to 23 direction digits, the end cell and
// the fine offsets of both ends (docs/protocol.md).
#include <cstdint>
#include <string>

#include "Framing.h"

namespace gameserver {

inline constexpr uint16_t kMoveType = 0x36C;
inline constexpr size_t kMoveSize = 56;

struct MoveSlice {
  uint16_t startX = 0, startZ = 0, endX = 0, endZ = 0;
  int32_t kind = 0, speed = 0;
  std::string digits;
  int8_t offsets[4] = {};  // start x, start z, end x, end z
  std::string problem;     // empty when well formed
};

MoveSlice ReadMoveSlice(const Frame& frame);
// "SX SZ EX EZ DIGITS" ("SX SZ EX EZ" for a report without digits), or empty with
// `problem` set.
std::string MoveSliceText(const Frame& frame, std::string& problem);

}  // namespace gameserver
