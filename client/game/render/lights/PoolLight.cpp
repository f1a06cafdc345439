/*
 * Turns light records and lamp colours into pool lights, computes their brightness over time and
 * builds the ground grid each is drawn on. The brightness functions keep no state: time, phase and
 * level come from the caller, so a light looks the same for the same clock.
 */
#include "game/render/lights/PoolLight.h"

#include <algorithm>
#include <cmath>

#include "game/effects/decals/KNShade.h"
#include "game/world/objects/KNObjectContainer.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

void SetColour(PoolLight& light, float r, float g, float b) {
  light.Color[0] = r;
  light.Color[1] = g;
  light.Color[2] = b;
}

// Glows in the fields 17..19 along x and from 30 along z are bluish.
bool InBlueGlowFields(float x, float z) {
  // Fields are 128 units wide, so 17 to 19 covers x from 2176 up to but not including 2560, and
  // field 30 starts at z 3840.
  const int fieldX = static_cast<int>(std::floor(static_cast<double>(static_cast<int>(x)) / 128.0));
  const int fieldZ = static_cast<int>(std::floor(static_cast<double>(static_cast<int>(z)) / 128.0));
  return fieldX >= 17 && fieldX <= 19 && fieldZ >= 30;
}

}  // namespace

// Phase and container are left at their defaults for the caller to fill in.
PoolLight LightFromRecord(const LightSourceRecord& record) {
  PoolLight light;
  light.Position[0] = record.x;
  light.Position[1] = record.height;
  light.Position[2] = record.z;
  switch (record.type) {
    case 506: {
      light.Kind = kGlowLight;
      light.Radius = 4.0f;
      light.StartTime = record.extra;
      const bool blue = InBlueGlowFields(record.x, record.z);
      const float r0 = blue ? 0.13333334f : 0.6f, g0 = blue ? 0.13333334f : 0.53333336f, b0 = 0.53333336f;
      const float m = std::max({r0, g0, b0});
      // Scales the brightest channel to 1, then averages with a pale tint. The bluish glow gives
      // 0.25, 0.25, 1 and ends as 0.535, 0.575, 1.
      SetColour(light, (r0 / m + 0.82f) / 2, (g0 / m + 0.9f) / 2, (b0 / m + 1.0f) / 2);
      break;
    }
    case 501:
    case 502: SetColour(light, 1.0f, 0.648072f, 0.266f); break;
    case 503: SetColour(light, 0.72f, 0.42f, 1.0f); break;
    default: SetColour(light, 1.0f, 0.72f, 0.38f); break;
  }
  return light;
}

void LampPoolColour(const float lamp[3], float out[3]) {
  const float m = std::max({lamp[0], lamp[1], lamp[2]});
  // Written as a negation so that a NaN maximum takes the default colour as well as a black lamp,
  // which would otherwise divide by zero.
  if (!(m > 1e-6f)) {
    out[0] = 1.0f, out[1] = 0.72f, out[2] = 0.38f;
    return;
  }
  static constexpr float kWarmth[3] = {1.0f, 0.72f, 0.38f};
  // The lamp's hue weighs only 0.3: a pure red lamp gives 1, 0.504, 0.266.
  for (int i = 0; i < 3; ++i) out[i] = (std::clamp(lamp[i] / m, 0.0f, 1.0f) * 0.3f + 0.7f) * kWarmth[i];
}

float LightPhase(float x, float z) {
  const double v = std::sin(static_cast<double>(z) * 78.233 + static_cast<double>(x) * 12.9898) * 43758.5453;
  const double phase = (v - std::floor(v)) * kTwoPi;
  // A position that is not finite fails both comparisons and gets phase 0.
  return phase >= 0.0 && phase <= kTwoPi ? static_cast<float>(phase) : 0.0f;
}

float FlickerIntensity(uint32_t now, float phase, float level) {
  const double t = now / 1000.0;
  // Two waves of about 2.3 and 0.9 cycles a second keep f within -1 to 1, so at level 1 the result
  // stays between 0.748 and 0.952.
  const double f = 0.4 * std::sin(t * 14.451326206513047 + phase * 1.7) +
                   0.6 * std::sin(t * 5.654866776461628 + phase);
  return static_cast<float>((1.0 + 0.12 * f) * level * 0.85);
}

float PulseIntensity(uint32_t now, int32_t startTime) {
  // Unsigned, so a start time ahead of the clock still pulses.
  const uint32_t elapsed = (now - static_cast<uint32_t>(startTime)) % 5000u;
  // Swings between 0.4335 and 0.5865, with the peak 1250 ms into each cycle.
  return static_cast<float>((1.0 + 0.15 * std::sin(elapsed / 5000.0 * kTwoPi)) * 0.51);
}

uint32_t LightVertexColour(const float colour[3], float intensity) {
  uint32_t argb = 0xFF000000u;
  for (int i = 0; i < 3; ++i) {
    const float c = std::clamp(colour[i] * intensity, 0.0f, 1.0f);
    argb |= static_cast<uint32_t>(c * 255.0f + 0.5f) << (16 - 8 * i);
  }
  return argb;
}

void PoolLight::BuildGrid() {
  const float r = Radius > 0.0f ? Radius : 5.0f;
  const float x = Position[0], z = Position[2];
  // Edges snap outward to even coordinates: with x 4 and radius 5 the columns run from -2 to 10.
  const int x0 = static_cast<int>(std::floor((x - r) / 2)), z0 = static_cast<int>(std::floor((z - r) / 2));
  const int x1 = static_cast<int>(std::ceil((x + r) / 2)), z1 = static_cast<int>(std::ceil((z + r) / 2));
  const int columns = x1 > x0 ? x1 - x0 : 1, rows = z1 > z0 ? z1 - z0 : 1;
  GridVertices.clear();
  GridIndices.clear();
  for (int i = 0; i <= rows; ++i) {
    for (int j = 0; j <= columns; ++j) {
      const float vx = static_cast<float>((x0 + j) * 2), vz = static_cast<float>((z0 + i) * 2);
      // Vertices outside the disc's square get coordinates beyond 0 to 1, here u -0.1 at -2. The
      // white colour is a placeholder that drawing replaces.
      GridVertices.push_back({vx, KNShade::GroundHeightAt(vx, vz) + 0.04f, vz, 0xFFFFFFFF,
                              (vx - (x - r)) / (2 * r), (vz - (z - r)) / (2 * r)});
    }
  }
  for (int k = 0; k < rows; ++k) {
    for (int l = 0; l < columns; ++l) {
      const auto a = static_cast<uint16_t>(k * (columns + 1) + l);
      const auto b = static_cast<uint16_t>(a + columns + 1);
      for (uint16_t index : {a, b, static_cast<uint16_t>(a + 1), b, static_cast<uint16_t>(b + 1),
                             static_cast<uint16_t>(a + 1)})
        GridIndices.push_back(index);
    }
  }
  GridBuilt = 1;
}
