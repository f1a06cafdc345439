#pragma once
// Choosing which pool lights exist and which are drawn: thinning clusters once per pool
// build, and picking the nearest each frame with a bonus for the lights already shown.
#include <cstdint>
#include <vector>

struct LightPoint {
  float x, z;
  int32_t kind;
};

// Keeps a point unless it lies closer than `spacing` (in x and z) to one kept before it in
// the order kind, x, z, index: record lights win over glows, both over lamps. The kept set
// as bits, 32 indices a word.
std::vector<uint32_t> SelectLightsWithSpacing(const std::vector<LightPoint>& points, float spacing);

struct CandidateKey {
  float distance;
  uint8_t wasVisible;
};

// Moves the min(n, 128) nearest candidates to the front of `indices`, nearest first; a
// candidate shown last frame counts `bias` nearer. Ties go to the lower index.
void PartialSortLightsByDistance(std::vector<int32_t>& indices, const std::vector<CandidateKey>& keys,
                                 float bias);

inline constexpr int kMaxDrawnLights = 128;
