// "Mesh\BoneAni4.txt": the skin list (type, motion count, part count, file prefix per
// line), read with the demo skin's bone and animation files beside it.
#include <cstddef>
#include <cstdint>

#include "SkinFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteSkinFolder();
  fuzz::WriteGameFile(fuzz::kSkinList, data, size);
  fuzz::ReadSkins();
  return 0;
}
