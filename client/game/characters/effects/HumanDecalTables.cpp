/*
 * Picks the size and texture of a character's shadow and footprints, and the time between prints,
 * from plain numbers and without touching any shared state.
 */
#include "game/characters/effects/HumanDecalTables.h"

ShadowLook ShadowOf(int32_t skinType, bool mounted, int32_t helmMesh) {
  switch (skinType) {
    case 0: case 1: case 2: case 3: case 4: case 5: return {mounted ? 5 : 3};
    case 7: case 29: return {4};
    case 11: case 35: case 42: return {6};
    case 12: case 24: case 32: return {2};
    // For this skin type any helm mesh other than 0 removes the shadow.
    case 20: return {helmMesh != 0 ? 0 : 6};
    case 34: case 36: case 44: return {8};
    case 37: return {2, 203};
    case 38: return {5};
    case 39: return {6};
    // Other types from 0 to 44 get the common size of 3; anything outside that range gets no
    // shadow.
    default: return {skinType >= 0 && skinType < 45 ? 3 : 0};
  }
}

FootprintLook FootprintOf(int32_t footprintKind, bool mounted, float scale, int32_t skinType, int groundKind) {
  const uint32_t tint = groundKind == 9 ? 0x990000FF : 0xFFFF8866;
  FootprintLook look;
  switch (footprintKind) {
    case 0: return look;
    case 2: look = {195, tint, scale > 1.3f ? 3 : 2}; break;
    case 3: look = {196, 0xFFFFAA88, 3}; break;
    case 4: look = {197, tint, 4}; break;
    case 5: look = {198, tint, 4}; break;
    default: look = {mounted ? 195 : 194, tint, !mounted && scale > 1.5f ? 3 : 2}; break;
  }
  if (skinType == 39) look.gridCells = 4;
  return look;
}

int FootprintInterval(float scale, float moveSpeed, int32_t footprintKind, int32_t skinType) {
  int interval = moveSpeed > 0 ? static_cast<int>(scale * 1000.0f / moveSpeed) : 0;
  if (interval >= 231 && interval <= 349) interval = 230;  // kept as the game has always spaced them
  // With scale 1, speed 4 gives 250 and becomes 230, while speed 2 gives 500 and becomes 340. The
  // doubling below comes after this cap, so skin types 11 and 39 can reach 680.
  if (interval > 340) interval = 340;
  if (footprintKind == 3) interval = 200;
  if (skinType == 11 || skinType == 39) interval *= 2;
  return interval;
}
