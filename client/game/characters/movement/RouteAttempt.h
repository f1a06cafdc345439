#pragma once
// One attempt at planning a walk through the movement window: the straight line first,
// the greedy walk around obstacles when the line is blocked, and whichever ends nearer
// the target.
#include <cstdint>

#include "game/core/data/MoveWindow.h"

inline constexpr int kRouteDigitBytes = 48;

struct RouteAttempt {
  float StartX = 0, StartZ = 0;
  float TargetX = 0, TargetZ = 0;
  const int8_t* Window = nullptr;  // the 256 x 256 movement window
  char Digits[kRouteDigitBytes] = {};
  float EndX = 0, EndZ = 0;
  int32_t EndCellX = 0, EndCellZ = 0;
  int32_t TargetCellX = 0, TargetCellZ = 0;
  int32_t StartCellX = 0, StartCellZ = 0;

  // Plans at most `stepLimit` steps; fills Digits, the end point and the end cell.
  void TryRoute(int stepLimit);
};

// The number of direction digits at the head of a route (at most 47).
int CountRouteDigits(const char* digits);
// Moves a cell along a route's digits.
void StepRouteDigits(const char* digits, int32_t* cellX, int32_t* cellZ);
