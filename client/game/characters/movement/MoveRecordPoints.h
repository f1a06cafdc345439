#pragma once
// The two rules every move record handler shares: the clock a route is timed by, and the
// fine point of a cell and its offset.
#include <cstdint>

// The server time, or the frame time when that is positive, not later and less than
// 100 ms older, so that a route starts on the frame the character is drawn in.
uint32_t RouteTimeBase();
// cell + 0.5 + offset / 256, an offset of -128 counting as -127 (the point stays inside).
float FinePoint(int cell, int8_t offset);
