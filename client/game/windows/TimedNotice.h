#pragma once
// A short notice in the current scene's notice bar.

#include <cstdint>

// Shows the text in the current scene's notice bar, with its sound, for `durationMs`
// (nothing without a scene).
void ShowTimedNotice(const char* text, int32_t durationMs = 4000);
