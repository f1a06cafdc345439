/*
 * Caps an int at 9 with no lower limit: 12 becomes 9.
 */
#pragma once
namespace fixture_limits {
inline int Clamp(int v) { return v > 9 ? 9 : v; }
}  // namespace fixture_limits
