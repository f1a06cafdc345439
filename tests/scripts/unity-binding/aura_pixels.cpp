// Means the palette's background; after human_pixels.cpp in one batch, the anonymous
// namespace's black kBackground hides the one the using-directive brings in.
#include "effect_pixels.h"
namespace {
using namespace effect_pixels;
unsigned Background() { return kBackground; }
}  // namespace
unsigned Answer() { return Background(); }
