#pragma once
// Which food each mount eats: the pairs of mount and food item indices the feed key
// accepts.
#include <cstdint>

// Whether the mount item `mount` (the one in equipment slot 14) eats the item `food`.
bool IsMountFood(int32_t mount, int32_t food);
