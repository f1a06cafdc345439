#pragma once
// A field described in a few lines of text, one setting a line ("#" starts a comment):
//   name <text>                  the field's name
//   field <x> <y>                its field coordinates
//   height <step>                every tile's height in tenths (-128..127)
//   base <number> [orientation]  every tile's base texture
//   overlay <number> [orientation]
//   colour <RRGGBB | AARRGGBB>   every tile's colour (hex; alpha FF when left out)
//   heights <file.pgm>           per-tile heights: sample - 128, the top row north
//   colours <file.ppm>           per-tile colours, the top row north
// Maps are 64 x 64 and named relative to the source's folder.
#include <functional>
#include <string>

#include "TerrainWriters.h"

namespace terrain {

using FileReader = std::function<bool(const std::string& name, std::string* bytes)>;

// False with `error` ("line N: ...") on a bad line or map.
bool ParseTerrainSource(const std::string& text, const FileReader& read, FieldSpec* field, std::string* error);

}  // namespace terrain
