// "Mesh\ValidIndex.bin": the motion file numbers of every skin (100 x 186 int32), read
// with the demo skin list; shorter inputs are repeated to the file's size.
#include <cstddef>
#include <cstdint>

#include "RepeatedFile.h"
#include "SkinFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteSkinFolder();
  fuzz::WriteRepeatedGameFile("Mesh\\ValidIndex.bin", data, size, sizeof(int32_t) * kSkinTypeCount * kMaxMotions);
  fuzz::ReadSkins();
  return 0;
}
