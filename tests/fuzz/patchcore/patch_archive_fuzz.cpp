// A downloaded patch archive extracted by libzip with the engine's path rules (no links,
// no unsafe or case-twin names). The reader insists on a path: the input is written to a
// scratch file and extracted into a scratch folder emptied after each run.
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "FuzzScratch.h"
#include "patchcore/update/engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto archive = fuzz::ScratchFolder::write("patch.zip", data, size);
  const auto target = fuzz::ScratchFolder::root() / "game";
  (void)patchcore::update::install_local_full_zip(archive, target);
  std::error_code ec;
  std::filesystem::remove_all(target, ec);
  return 0;
}
