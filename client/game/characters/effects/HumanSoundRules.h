#pragma once
// Which sound a character's motions make: the blow sounds of attack, hit and death, the
// swing and whoosh of each weapon kind, and the steps of four-legged walkers. Pure
// functions over the character's numbers, so the tables can be checked row by row.
#include <cstdint>

enum class BlowMotion { Attack, Hit, Death };

// Who makes a blow sound: skin type, class, look number and body scale.
struct BlowSubject {
  int32_t skinType = 0, classCode = 0, look = 0;
  float scale = 1.0f;
};

// The sound of an attack (motions 4..9 at frames 6..7), hit (10) or death (11), where
// `keyFrameSound` is the motion's key-frame sound of the skin type.
int32_t BlowSound(const BlowSubject& who, BlowMotion motion, int32_t keyFrameSound);

// The weapon sound of a swing with `hand` (0 first, 1 second). `special` is skin type 3 or
// class 40; `handKind` the weapon kind in that hand, `leftKind` the first hand's kind;
// `heavy` either item needs above level 90; `rightHandKind` ability 17 of the second item.
// 0 = no sound; kKeepSwingHand = no sound and the swing hand is not recorded.
inline constexpr int32_t kKeepSwingHand = -1;
int32_t SwingSound(int hand, int32_t motion, bool special, int32_t handKind, int32_t leftKind, bool heavy,
                   int32_t rightHandKind);

// The whoosh of a weapon kind; 0 = none.
int32_t WhooshSound(bool special, int32_t kind);

// The step of a four-legged walker at a frame on a ground kind; 0 at other frames.
int32_t FourLeggedStepSound(uint32_t frame, int groundKind);
