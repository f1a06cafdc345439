#pragma once
// The motion tables under the names the motion rules use, as views over the tables read
// from AniSound4.txt: per skin type and row (0..27 on foot, 28..55 riding) the animation
// row (for monsters the animation itself), the frame time and the key-frame sound; skin
// types 0 and 1 also have four tiers of animation row and frame time, tier 0 being the
// plain tables. A skin type or row outside the tables reads 0 (no animation) and the
// skin type is logged once.
#include <cstdint>

inline constexpr int kMotionRows = 56;

// Whether the tables have rows for the skin type; logs an unknown type once.
bool HasMotionRows(int32_t skinType);

int32_t MotionAnim(int32_t skinType, int32_t row);
int32_t MotionFrameTime(int32_t skinType, int32_t row);
int32_t MotionSound(int32_t skinType, int32_t row);
int32_t TierAnim(int32_t tier, int32_t skinType, int32_t row);
int32_t TierFrameTime(int32_t tier, int32_t skinType, int32_t row);

// The animation of a humanoid skin type (0..5) for a weapon stance and row; -1 outside.
int32_t AnimIndex(int32_t skinType, int32_t stance, int32_t row);
// Frames of an animation of a skin type; 0 when unknown.
int32_t MotionFrames(int32_t skinType, int32_t animation);
// How long a motion of `frames` frames plays (two less above two) at `frameTime` ms a
// quarter frame. Both come from files: the product is taken wide and held at 2^31 - 1 ms;
// no frames or a frame time below 1 plays 0 ms.
uint32_t MotionLengthMs(int32_t frames, int32_t frameTime);
