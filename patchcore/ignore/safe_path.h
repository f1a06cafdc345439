#pragma once
// Every relative path that comes from the server passes this check before it names a
// file or a request: no absolute paths, no "..", no drive letters or streams, no device
// names, no characters that the game's platform cannot store.
#include <filesystem>
#include <string>
#include <string_view>

#include "patchcore/error/update_error.h"

namespace patchcore::ignore {

struct SafePath {
  std::string text;  // '/'-separated, the key for manifests and URLs

  // The same components, to join under the game folder. Made on demand: an index of a
  // hundred thousand files holding each one's components costs more than the texts.
  std::filesystem::path path() const { return std::filesystem::path(text); }
};

// UnsafePath with the input unchanged when the text is refused.
Result<SafePath> safe_relative_path(std::string_view text);

}  // namespace patchcore::ignore
