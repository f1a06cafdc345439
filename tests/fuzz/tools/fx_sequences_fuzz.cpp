// The effect sequence source: a bad text is refused with a line-numbered error; a good one
// gives steps in ascending time with textures 0..511 and a table that names each of them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FxSequenceSource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parsed = fxsequences::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!parsed.definitions) {
    if (parsed.error.empty()) std::abort();
    return 0;
  }
  size_t steps = 0;
  for (const fxsequences::Definition& d : *parsed.definitions) {
    for (size_t i = 0; i < d.steps.size(); ++i) {
      if (d.steps[i].texture < 0 || d.steps[i].texture > 511) std::abort();
      if (i > 0 && d.steps[i].time < d.steps[i - 1].time) std::abort();
    }
    steps += d.steps.size();
  }
  const std::string table = fxsequences::WriteTable(*parsed.definitions, "fuzz.fxs");
  if (table.find("kSteps[" + std::to_string(steps) + "]") == std::string::npos) std::abort();
  return 0;
}
