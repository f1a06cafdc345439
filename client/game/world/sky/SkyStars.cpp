#include "game/world/sky/SkyStars.h"

#include <cmath>

namespace {

constexpr uint32_t kStarSeed = 1364413273u;
constexpr int kTries = 64;
constexpr double kMinMoonAngle = 14.0 * 3.14159265358979323846 / 180.0;

// A linear congruential generator whose draws are the top 24 bits as a fraction.
struct StarGenerator {
  uint32_t state = kStarSeed;
  float Draw() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 16777216.0f;
  }
};

bool FarFromMoon(float x, float y, float z) {
  const double length = std::sqrt(double{x} * x + double{y} * y + double{z} * z);
  if (length == 0) return true;
  const double mx = kMoonDirection[0], my = kMoonDirection[1], mz = kMoonDirection[2];
  const double cosine = (x * mx + y * my + z * mz) / (length * std::sqrt(mx * mx + my * my + mz * mz));
  return std::acos(std::fmax(-1.0, std::fmin(1.0, cosine))) >= kMinMoonAngle;
}

}  // namespace

void PlaceSkyStars(SkyStar* stars) {
  StarGenerator generator;
  for (int i = 0; i < kSkyStars; ++i) {
    SkyStar& star = stars[i];
    // The accepted try's position stays (the 64th is accepted whatever it is); the star's
    // own draws follow the two of that try.
    for (int attempt = 1;; ++attempt) {
      star.x = (generator.Draw() * 2 - 1) * 18;
      star.z = (generator.Draw() * 2 - 1) * 18;
      star.y = (0.5f - std::sqrt(star.x * star.x + star.z * star.z) / 50) * 20;
      if (FarFromMoon(star.x, star.y, star.z) || attempt == kTries) break;
    }
    star.size = generator.Draw() * 0.09f + 0.05f;
    star.phase = generator.Draw();
    star.period = static_cast<int32_t>(generator.Draw() * 3000) + 2000;
    star.group = i % 5;
  }
}
