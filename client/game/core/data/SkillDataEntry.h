#pragma once
// One skill definition of "SkillData.bin", decoded from its 104-byte file record.
#include <cstdint>

struct SkillDataEntry {
  int32_t LearnValue = 0;
  int32_t TargetKind = 0;
  int32_t ManaCost = 0;
  int32_t Delay = 0;
  int32_t Range = 0;
  int32_t Kind = 0;
  int32_t BaseValue = 0;
  int32_t Word28 = 0;
  int32_t Word32 = 0;
  int32_t Word36 = 0;
  int32_t BaseValue2 = 0;
  int32_t Word44 = 0;
  int8_t EffectBytes[4] = {};
  int8_t EffectBytes2[4] = {};
  int32_t Word64 = 0;
  int32_t Word68 = 0;
  int32_t Aggressive = 0;
  int32_t MaxTargets = 0;
  int32_t Word80 = 0;
  int32_t Word84 = 0;
  int32_t Passive = 0;
  // Bytes 48..63: the display's motion numbers + 1, three on foot and three mounted from
  // byte 48, the same for skin type 1 from byte 56 (overlapping the effect bytes).
  int8_t MotionBytes[16] = {};
};

inline constexpr int kSkillCount = 248;
inline constexpr int kSkillRecordSize = 104;

// Decodes one unmasked file record.
SkillDataEntry DecodeSkillDataEntry(const uint8_t* record);
