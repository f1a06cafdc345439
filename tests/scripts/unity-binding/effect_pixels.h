// The pixel tests' shared palette: the effect tests draw over this background.
#pragma once
namespace effect_pixels {
constexpr unsigned kBackground = 0xff203040u;
}
