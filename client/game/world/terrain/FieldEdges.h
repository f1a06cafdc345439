#pragma once
// The table of open field edges read from "Env\fields.txt": for each of the 32 x 32
// fields a presence flag and four edge kinds (toward x - 1, x + 1, y - 1, y + 1;
// 0 closed, 1 open to a loaded neighbour, 2 open without one).
#include <cstdint>
#include <string_view>

inline constexpr int kFieldGrid = 32;
inline constexpr const char* kFieldEdgesFile = "Env\\fields.txt";

struct FieldEdgeTable {
  uint8_t present[kFieldGrid][kFieldGrid];    // [y][x]
  int32_t edges[kFieldGrid][kFieldGrid][4];  // [y][x][west, east, south, north]
};
static_assert(sizeof(FieldEdgeTable) == 17408);

extern FieldEdgeTable g_FieldEdges;

// Parses the text of "Env\fields.txt" into `table`. On the first bad line the table is
// zeroed, `line` gets its 1-based number and the answer is false; a good text leaves
// `line` at 0.
bool ParseFieldEdges(std::string_view text, FieldEdgeTable* table, int* line);

enum FieldEdgesResult { kFieldEdgesMissing = 0, kFieldEdgesLoaded = 1, kFieldEdgesRejected = 2 };

// Reads "Env\fields.txt" into g_FieldEdges, which stays zero unless the whole file is good.
// A rejected file (bad line, NUL byte, read error) reports its line in `line`.
FieldEdgesResult LoadFieldEdges(int* line);
