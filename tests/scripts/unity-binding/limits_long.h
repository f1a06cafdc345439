/*
 * Caps a long at 99; smaller and negative values pass unchanged.
 */
#pragma once
inline long Clamp(long v) { return v > 99 ? 99 : v; }
