#pragma once
inline long Bound(long v) { return v > 99 ? 99 : v; }
// Only declared here; widget.h defines it.
struct Widget;
