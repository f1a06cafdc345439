/*
 * Thins crowded lights and ranks candidates by distance, working only on plain points, keys and
 * indices. Both functions break ties by index, so equal input gives the same result each time.
 */
#include "game/render/lights/LightSelection.h"

#include <algorithm>
#include <numeric>

std::vector<uint32_t> SelectLightsWithSpacing(const std::vector<LightPoint>& points, float spacing) {
  std::vector<int32_t> order(points.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
    const LightPoint &p = points[static_cast<size_t>(a)], &q = points[static_cast<size_t>(b)];
    if (p.kind != q.kind) return p.kind < q.kind;
    if (p.x != q.x) return p.x < q.x;
    if (p.z != q.z) return p.z < q.z;
    return a < b;
  });
  const float limit = spacing * spacing;
  // Rounded up to whole words: 33 points need 2.
  std::vector<uint32_t> kept((points.size() + 31) / 32, 0);
  std::vector<int32_t> keptIndices;
  for (int32_t index : order) {
    const LightPoint& p = points[static_cast<size_t>(index)];
    // Only kept points crowd others out. With spacing 1.5 and points of one kind at x 0, 1 and 2,
    // the second is dropped and the third stays, being 2 from the first. A distance of exactly 1.5
    // is allowed.
    const bool crowded = std::any_of(keptIndices.begin(), keptIndices.end(), [&](int32_t other) {
      const LightPoint& q = points[static_cast<size_t>(other)];
      const float dx = p.x - q.x, dz = p.z - q.z;
      return dx * dx + dz * dz < limit;
    });
    if (crowded) continue;
    keptIndices.push_back(index);
    kept[static_cast<size_t>(index) / 32] |= 1u << (index % 32);
  }
  return kept;
}

// Each index must be valid in `keys`. Entries behind the sorted front are left in no particular
// order.
void PartialSortLightsByDistance(std::vector<int32_t>& indices, const std::vector<CandidateKey>& keys,
                                 float bias) {
  auto key = [&](int32_t i) {
    const CandidateKey& k = keys[static_cast<size_t>(i)];
    return k.wasVisible != 0 ? k.distance - bias : k.distance;
  };
  const size_t count = std::min(indices.size(), static_cast<size_t>(kMaxDrawnLights));
  std::partial_sort(indices.begin(), indices.begin() + static_cast<std::ptrdiff_t>(count), indices.end(),
                    [&](int32_t a, int32_t b) {
                      const float ka = key(a), kb = key(b);
                      return ka < kb || (ka == kb && a < b);
                    });
}
