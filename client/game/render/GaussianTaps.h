#pragma once
// The weights of a 33-tap gaussian read with bilinear samples: the centre and eight taps per
// side, each joining two neighbouring texels at the offset between them that their weights
// give.

struct GaussianTaps {
  float centre = 0.0f;
  float offset[8] = {};
  float weight[8] = {};
};

// sigma in texels; below 0.01 it counts as 0.01 (all weight on the centre).
GaussianTaps ComputeGaussianTaps(float sigma);
