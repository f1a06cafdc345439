#pragma once
// The seeds of the client's fuzz targets: for each target, a handful of small inputs in
// the form docs/fuzzing.md gives for it, made by the tools' writers of each format.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace fuzzseeds {

// Target name -> seed file name -> bytes. `repository` is the source root, for the shader
// sources and the image files ImageMagick made for the decoder tests.
using Seeds = std::map<std::string, std::map<std::string, std::vector<uint8_t>>>;
Seeds ClientSeeds(const std::string& repository);

}  // namespace fuzzseeds
