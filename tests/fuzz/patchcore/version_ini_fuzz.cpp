// "version.ini" from the game folder: any bytes parse or are refused, and what parses
// survives being written back and read again unchanged.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzScratch.h"
#include "patchcore/release/version_ini.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto parsed = patchcore::release::parse_version_ini(bytes);
  if (!parsed) return 0;
  const auto& dir = fuzz::ScratchFolder::root();
  if (!patchcore::release::write_version_ini(dir, parsed->version, parsed->cliver).ok()) std::abort();
  const auto reread = patchcore::release::read_version_ini(dir);
  if (!reread || !(reread->version == parsed->version) || reread->cliver != parsed->cliver) std::abort();
  return 0;
}
