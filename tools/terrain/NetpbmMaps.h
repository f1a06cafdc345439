#pragma once
// 64 x 64 maps for a terrain source: greyscale PGM (P2, P5) for heights and colour PPM
// (P3, P6) for tile colours, 8-bit samples.
#include <cstdint>
#include <string>
#include <vector>

namespace terrain {

struct Netpbm {
  int width = 0, height = 0, channels = 0;
  std::vector<uint8_t> samples;  // row after row, top row first
};

// Reads the picture; false with `error` set when it is not an 8-bit PGM or PPM.
bool ReadNetpbm(const std::string& bytes, Netpbm* picture, std::string* error);

}  // namespace terrain
