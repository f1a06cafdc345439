#pragma once
// The readable source of the effect sequence definitions and the C++ table made from it.
//
//   # a comment runs to the end of the line
//   sequence 40 flag 1 steps 2
//   billboard 0 231 160 size 0.3 0.3 growth 0.005 0.005 at -0.15 1.2 0 curve 1
//
// A definition starts with its header (ids from 0 up, one after the other, with its flag
// and its number of steps); each following line is one step: the kind (billboard, flat or
// decal), the time, the effect texture and the life in ms, then any of the attributes
//   size ACROSS UP        growth ACROSS UP      at FORWARD HEIGHT SIDE
//   motion MODE HEIGHT RADIUS FREQUENCY         velocity FORWARD UP SIDE
//   angle RADIANS MODE    spin PERIOD           colour RRGGBB      curve N
//   anchor 0|1            faint 0|1             grid N             frames COUNT MS
// Unnamed attributes are 0, except colour FFFFFF, faint 1 and frames 1 80.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/effects/sequences/FxSequenceDef.h"

namespace fxsequences {

struct Definition {
  int32_t flag = 0;
  std::vector<FxStep> steps;
};

struct ParseResult {
  std::optional<std::vector<Definition>> definitions;
  std::string error;  // "line N: ..." when the text is refused
};

// Steps must come in ascending time within their definition and use textures 0..511.
ParseResult Parse(std::string_view text);

// The C++ source defining g_FxSequenceDefs from the definitions (which must number
// kFxSequenceDefCount).
std::string WriteTable(const std::vector<Definition>& definitions, std::string_view sourceName);

}  // namespace fxsequences
