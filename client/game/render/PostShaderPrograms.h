#pragma once
// The five pixel-shader programs of post-processing (Direct3D 9 shader model 2.0 tokens,
// each ending in its end token), built into the program and created at run time: FXAA,
// sharpen, bloom bright pass, separable blur and bloom composite, in that order. The device
// creation creates each once to learn whether the device can run post-processing.
#include <cstdint>

inline constexpr int kPostShaderCount = 5;
extern const uint32_t* const PostShaderPrograms[kPostShaderCount];
