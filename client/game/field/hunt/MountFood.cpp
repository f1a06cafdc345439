#include "game/field/hunt/MountFood.h"

namespace {

// A block of mount indices (each of the two generations counted alike) and the one or two
// foods they eat (0: none).
struct MountFoodRow {
  int32_t first, last;
  int32_t foods[2];
};

constexpr MountFoodRow kRows[] = {
    {2330, 2330, {2420, 0}},    {2331, 2331, {2421, 3368}}, {2332, 2332, {2422, 3369}},
    {2333, 2333, {2423, 3370}}, {2334, 2334, {2424, 3371}}, {2335, 2335, {2425, 3372}},
    {2336, 2345, {2426, 3373}}, {2346, 2346, {2436, 3383}}, {2347, 2347, {2437, 3384}},
    {2348, 2348, {2438, 3465}}, {2349, 2349, {2427, 3374}}, {2350, 2350, {2428, 3375}},
    {2351, 2353, {2429, 3376}}, {2354, 2356, {2430, 3377}}, {2357, 2357, {2426, 3373}},
    {2358, 2358, {2429, 3376}}, {2359, 2359, {2439, 3466}}, {2960, 2999, {2426, 3373}},
};

// The second generation 2360..2389 eats what the first 2330..2359 does.
constexpr int32_t kSecondGenerationFirst = 2360, kSecondGenerationLast = 2389, kGenerationGap = 30;

}  // namespace

bool IsMountFood(int32_t mount, int32_t food) {
  if (food == 0) return false;
  if (mount >= kSecondGenerationFirst && mount <= kSecondGenerationLast) mount -= kGenerationGap;
  for (const MountFoodRow& row : kRows)
    if (mount >= row.first && mount <= row.last) return food == row.foods[0] || food == row.foods[1];
  return false;
}
