// A skin's bone file ("<prefix>.bon") and animation files ("<prefix>NNNN.ani"): the first
// byte picks which of the demo skin's three files the rest replaces.
#include <cstddef>
#include <cstdint>

#include "SkinFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  fuzz::WriteSkinFolder();
  fuzz::WriteGameFile(fuzz::kSkinFiles[data[0] % 3], data + 1, size - 1);
  fuzz::ReadSkins();
  return 0;
}
