/*
 * Works out display and hit point values from packed status and look fields. The functions keep no
 * state; the boss factor is meant to be multiplied through ScaledHitPoints, which guards the
 * result's range.
 */
#include "game/characters/records/CreateHumanRules.h"

#include <algorithm>

#include "game/characters/records/HumanRecordHelpers.h"

namespace {

constexpr float kPi = 3.14159265358979f;

}  // namespace

float FacingFromStatus(uint8_t statusByte12, int32_t classCode) {
  if (classCode == 44) return kPi;
  const int b = static_cast<int8_t>(statusByte12);
  const int u = (b >> 4) & 15;
  if (u == 6) return kPi;
  if (u == 9) return 3 * kPi / 4;
  // As a signed byte, below -112 means a high nibble of 8 and from 112 up a nibble of 7: 0x85 is
  // -123 and faces pi / 2. The switch handles only the nibbles left over.
  if (b < -112) return kPi / 2;
  if (b >= 112) return kPi / 4;
  switch (u) {
    case 1: return 7 * kPi / 4;
    case 2: return 3 * kPi / 2;
    case 3: return 5 * kPi / 4;
    default: return 0;
  }
}

int32_t BossHitPointFactor(uint16_t lookWord13) {
  const int item = lookWord13 & 0xFFF;
  if (!OneOf(item, {786, 1936, 1937})) return 0;
  // The top four bits are the variant, raised to 2 when lower: word 0x3791 is item 1937 with
  // variant 3 and gives 3000.
  const int32_t factor = std::max<int32_t>(lookWord13 >> 12, 2);
  return item == 1936 ? factor * 10 : item == 1937 ? factor * 1000 : factor;
}

int32_t ScaledHitPoints(int32_t factor, int32_t value) {
  // A factor of 15000 and a value of 200000 make 3,000,000,000, which would not fit 32 bits and is
  // cut to the cap.
  const int64_t product = static_cast<int64_t>(factor) * value;
  return static_cast<int32_t>(std::min<int64_t>(product, kHitPointCap));
}

int32_t GuildFrameTexture(int rank, int32_t previous) {
  if (rank == 1) return 535;
  // Ranks 3 to 8 use consecutive textures, 526 to 531, so rank 5 gives 528.
  if (rank >= 3 && rank <= 8) return 526 + (rank - 3);
  if (rank == 9) return 509;
  if (rank == 0 || rank == 2) return 508;
  return previous;
}

bool IsMonsterLookClass(uint8_t monsterClass) { return monsterClass != 0 && (monsterClass < 140 || monsterClass > 158); }

bool MonsterNameColoured(uint8_t statusByte12, int16_t faceItem, bool creating) {
  if ((statusByte12 & 15) != 0) return true;
  return creating ? OneOf(faceItem, {51, 54, 55, 56, 57, 67, 68}) : faceItem == 54;
}
