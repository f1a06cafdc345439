// Server paths: refused, or made safe. A safe path is its own safe form again, has no
// empty, "." or ".." component and is relative.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "patchcore/ignore/safe_path.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto safe = patchcore::ignore::safe_relative_path(text);
  if (!safe.ok()) return 0;
  const auto again = patchcore::ignore::safe_relative_path(safe->text);
  if (!again.ok() || again->text != safe->text) std::abort();
  const std::filesystem::path path = safe->path();
  if (path.is_absolute() || path.empty()) std::abort();
  for (const auto& part : path)
    if (part.empty() || part == "." || part == "..") std::abort();
  return 0;
}
