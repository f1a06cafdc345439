#pragma once
// Names of a field's two files and the movement-window blocks the loaded fields fill.
#include <cstdint>
#include <string>

#include "game/world/terrain/KNGround.h"

// "<folder>\Field%02d%02d<extension>", field x first.
std::string FieldFileName(const char* folder, int fieldX, int fieldY, const char* extension);

// The top-left cell of a 128 x 128 field block in the 256 x 256 movement window.
struct WindowBlock {
  int row, column;
};
void CopyBlockIn(int8_t window[256][256], WindowBlock at, const int8_t block[kFieldCells][kFieldCells]);
void CopyBlockOut(const int8_t window[256][256], WindowBlock at, int8_t block[kFieldCells][kFieldCells]);
