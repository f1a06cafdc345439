#pragma once
// The weapon stance table: which stance (the column of the motion tables) a character of
// a skin type takes with the items in its hands, and which hands draw a swing trail.
#include <cstdint>

struct StanceInput {
  int32_t skinType = 0;
  bool mounted = false;
  int32_t leftClass = 0, rightClass = 0;  // ability 21 of the items
  int32_t leftHand = 0, rightHand = 0;    // ability 17 of the items
  uint16_t headMesh = 0;
  int32_t current = 0;  // the stance a "keep" row leaves
};

struct StanceChoice {
  int32_t stance = 0;
  int32_t leftTrail = 0, rightTrail = 0;
};

StanceChoice ChooseStance(const StanceInput& in);
