#pragma once
// The small rules of a character announced into view: which way it faces, the hit points
// of a boss, the frame of its guild mark, and which look values count as none.
#include <cstdint>

// The yaw a character faces from the high nibble of its status byte 12 (a signed byte);
// a character of class 44 always faces pi.
float FacingFromStatus(uint8_t statusByte12, int32_t classCode);

// The multiplier of a boss's hit points from look word 13: items 786, 1936 and 1937 are
// bosses, their variant (at least 2) times 1, 10 or 1000; 0 for every other item.
int32_t BossHitPointFactor(uint16_t lookWord13);
// factor x value in 64 bits, capped at 2,000,000,000 (the product of a large factor and
// a large status value does not fit 32 bits).
int32_t ScaledHitPoints(int32_t factor, int32_t value);
inline constexpr int32_t kHitPointCap = 2'000'000'000;

// The texture of a guild mark's frame for ranks 0..9; `previous` for higher ranks.
int32_t GuildFrameTexture(int rank, int32_t previous);

// Monster look classes 0 and 140..158 mean none.
bool IsMonsterLookClass(uint8_t monsterClass);

// Whether a monster's name shows in its own colour: status byte 12 low nibble 1..15, or
// 0 with one of the faces that always do (on creation; a refresh only knows face 54).
bool MonsterNameColoured(uint8_t statusByte12, int16_t faceItem, bool creating);
