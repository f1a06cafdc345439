#pragma once
// Which of the four daily skies the selection scenes show: server selection picks it from
// the day of the month and leaves the next one for the following scene.
#include <cstdint>

inline constexpr int32_t kSkyVariants = 4;

extern int32_t g_SkyVariant;
