/*
 * Computes weights for texels 0 to 16, scales them so the centre plus both sides sum to 1, then
 * merges neighbours into pairs.
 */
#include "game/render/GaussianTaps.h"

#include <algorithm>
#include <cmath>

GaussianTaps ComputeGaussianTaps(float sigma) {
  const float s = std::max(sigma, 0.01f);
  float g[17];
  float sum = 0.0f;
  for (int i = 0; i <= 16; ++i) {
    const float exponent = -static_cast<float>(i * i) / (2.0f * s * s);
    g[i] = static_cast<float>(std::exp(static_cast<double>(exponent)));
    if (i > 0) sum += g[i];
  }
  sum = g[0] + 2.0f * sum;
  GaussianTaps taps;
  taps.centre = g[0] / sum;
  for (int k = 1; k <= 8; ++k) {
    const float near = g[2 * k - 1] / sum, far = g[2 * k] / sum;
    const float weight = near + far;
    taps.weight[k - 1] = weight;
    // A tiny sigma underflows both weights to zero; the nearer texel's offset then avoids dividing
    // by zero.
    taps.offset[k - 1] = weight > 0.0f
                             ? (static_cast<float>(2 * k - 1) * near + static_cast<float>(2 * k) * far) / weight
                             : static_cast<float>(2 * k - 1);
  }
  return taps;
}
