/*
 * Caps an int at 9 with no lower limit: 12 gives 9.
 */
#pragma once
inline int Bound(int v) { return v > 9 ? 9 : v; }
