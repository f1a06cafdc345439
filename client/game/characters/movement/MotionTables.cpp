/*
 * Answers every motion lookup by skin type and row with bounds checks in front of the raw tables,
 * so callers can pass values straight from records. The plain and tier lookups share two helpers
 * that differ only in the column they read, and both give 0 outside the tables. Animation lengths
 * are computed from a frame count and a frame time that the caller looks up first.
 */
#include "game/characters/movement/MotionTables.h"

#include "game/core/scene/ObjectManager.h"
#include "game/render/MeshManager.h"
#include "game/render/skin/SkinLogOnce.h"

namespace {

// The values are the middle index of both tables, so they must stay in step with the table layout.
enum Column { kFrameTime = 0, kAnimation = 1, kSound = 2 };

// The skin type is tested first, so an unknown one is logged even when the row is bad too.
bool InTable(int32_t skinType, int32_t row) { return HasMotionRows(skinType) && row >= 0 && row < kMotionRows; }

int32_t Plain(int32_t skinType, Column column, int32_t row) {
  return InTable(skinType, row) ? g_AniSound[skinType][column][row] : 0;
}

int32_t Tier(int32_t tier, int32_t skinType, Column column, int32_t row) {
  // Skin types other than 0 and 1 have no tiers and read the plain row whatever tier is asked for:
  // tier 3 of skin type 5 is its plain row. For types 0 and 1 a tier above 3 reads 0.
  if (tier == 0 || skinType < 0 || skinType > 1) return Plain(skinType, column, row);
  if (tier < 0 || tier > 3 || row < 0 || row >= kMotionRows) return 0;
  return g_AniSoundVariants[tier][skinType][column][row];
}

}  // namespace

bool HasMotionRows(int32_t skinType) {
  if (skinType >= 0 && skinType < kSkinTypes) return true;
  LogOncePrintf("Skin type %d has no motion rows\r\n", skinType);
  return false;
}

int32_t MotionAnim(int32_t skinType, int32_t row) { return Plain(skinType, kAnimation, row); }
int32_t MotionFrameTime(int32_t skinType, int32_t row) { return Plain(skinType, kFrameTime, row); }
int32_t MotionSound(int32_t skinType, int32_t row) { return Plain(skinType, kSound, row); }
int32_t TierAnim(int32_t tier, int32_t skinType, int32_t row) { return Tier(tier, skinType, kAnimation, row); }
int32_t TierFrameTime(int32_t tier, int32_t skinType, int32_t row) { return Tier(tier, skinType, kFrameTime, row); }

int32_t AnimIndex(int32_t skinType, int32_t stance, int32_t row) {
  if (skinType < 0 || skinType > 5 || stance < 0 || stance >= 60 || row < 0 || row >= kMotionRows) return -1;
  return g_AnimationIndex[skinType][stance][row];
}

uint32_t MotionLengthMs(int32_t frames, int32_t frameTime) {
  // For example, 10 frames at 30 ms play 8 x 120 = 960 ms. The cut starts only above two frames,
  // so 2 frames play 240 ms but 3 play 120.
  const int64_t played = frames > 2 ? frames - 2 : frames;
  if (played <= 0 || frameTime <= 0) return 0;
  const int64_t quarters = 4 * int64_t{frameTime};
  // Comparing by division avoids forming the product first, which could overflow even 64 bits when
  // both inputs are near 2^31.
  return static_cast<uint32_t>(played > INT32_MAX / quarters ? INT32_MAX : played * quarters);
}

int32_t MotionFrames(int32_t skinType, int32_t animation) {
  if (g_MeshManager == nullptr || skinType < 0 || skinType >= kSkinTypeCount || animation < 0 ||
      animation >= kMaxMotions)
    return 0;
  return static_cast<int32_t>(g_MeshManager->skins[static_cast<size_t>(skinType)].frameCounts[static_cast<size_t>(animation)]);
}
