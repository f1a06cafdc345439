// "object.bin": the scrambled footprint masks with their check value (shorter inputs are
// repeated to the file's size).
#include <cstddef>
#include <cstdint>

#include "RepeatedFile.h"
#include "game/render/ObjectBinFormat.h"
#include "game/render/ObjectFootprints.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteRepeatedGameFile("object.bin", data, size, dataformat::kObjectFootprintBytes + 4);
  ReadObjectBin();
  return 0;
}
