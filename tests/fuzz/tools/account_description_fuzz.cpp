// The game-server peer's account description: a bad text is refused with an
// std::invalid_argument naming its line; a good one always makes a 1964-byte acceptance.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "AccountDescription.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    // No folder: a character file named by the input is never found outside the scratch.
    const gameserver::AccountDescription account = gameserver::ParseAccountDescription(
        std::string_view(reinterpret_cast<const char*>(data), size), "/nonexistent");
    if (gameserver::LoginAccepted(account).Size() != 1964) std::abort();
  } catch (const std::invalid_argument&) {
  }
  return 0;
}
