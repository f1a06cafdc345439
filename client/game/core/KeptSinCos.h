#pragma once
// The cosine and sine of an angle, kept with the angle they were taken of. Objects that are
// placed every frame by an angle that seldom changes ask for the same pair again and again;
// while the angle is the same to the bit, the kept pair is given without working it out.
#include <bit>
#include <cmath>
#include <cstdint>

class KeptSinCos {
public:
  // Cosine and sine of `angle`, exactly as std::cos and std::sin give them.
  void Of(float angle, float* cosine, float* sine) {
    const auto bits = std::bit_cast<uint32_t>(angle);
    if (bits != angleBits_) {
      angleBits_ = bits;
      cos_ = std::cos(angle), sin_ = std::sin(angle);
    }
    *cosine = cos_, *sine = sin_;
  }

private:
  uint32_t angleBits_ = 0;  // +0.0f, whose cosine and sine are 1 and +0
  float cos_ = 1, sin_ = 0;
};
