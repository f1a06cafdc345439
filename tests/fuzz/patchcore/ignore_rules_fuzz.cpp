// Ignore rules and the paths they are asked about: the input is a rules text, a NUL, then
// paths one per line (a trailing '/' asks about a folder).
#include <cstdint>
#include <string_view>

#include "patchcore/ignore/ignore_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace patchcore::ignore;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = input.find('\0');
  const IgnoreRules rules = IgnoreRules::parse(input.substr(0, nul));
  if (nul == std::string_view::npos) return 0;
  std::string_view paths = input.substr(nul + 1);
  for (int i = 0; i < 16 && !paths.empty(); ++i) {
    const std::size_t lf = paths.find('\n');
    std::string_view path = paths.substr(0, lf);
    paths = lf == std::string_view::npos ? std::string_view() : paths.substr(lf + 1);
    const bool is_dir = !path.empty() && path.back() == '/';
    if (is_dir) path.remove_suffix(1);
    (void)rules.is_ignored(path, is_dir);
  }
  return 0;
}
