// The game-server peer's character description (a character file): a bad text is refused
// with an std::invalid_argument naming its line; a good one always makes a whole
// character record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "CharacterDescription.h"
#include "CharacterRecords.h"
#include "common/ByteWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const gameserver::CharacterDescription character =
        gameserver::ParseCharacterDescription(std::string_view(reinterpret_cast<const char*>(data), size));
    tools::ByteWriter record;
    gameserver::WriteCharacterRecord(record, character);
    if (record.Size() != gameserver::kCharacterRecordSize) std::abort();
  } catch (const std::invalid_argument&) {
  }
  return 0;
}
