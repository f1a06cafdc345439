// The guild-mark check on the bytes one read brought: an accepted file has its 576 pixel
// bytes inside what was read (each is read here, so a wrong offset rule shows as an
// overflow). Decoding the accepted file is the image target's (BMP) work.
#include <cstddef>
#include <cstdint>

#include "game/core/data/LittleEndian.h"
#include "game/field/social/GuildMarkBitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!IsGuildMarkBitmap({data, size})) return 0;
  const uint32_t offset = ReadU32(data + 10);
  volatile uint32_t sum = 0;
  for (uint32_t i = 0; i < 16 * 12 * 3; ++i) sum = sum + data[offset + i];
  return 0;
}
