#pragma once
// The edges of the fields the game ships with, used for every field "Env\fields.txt" does
// not list (or when that file is missing or rejected).
#include <cstdint>

// Writes the four edge kinds (west, east, south, north) of field (x, y); all 0 for a field
// the table does not know.
void BuiltInFieldEdges(int x, int y, uint8_t edges[4]);
