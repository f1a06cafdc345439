#pragma once
// For readers that use a file only when it has its exact size (fixed tables of many
// kilobytes): an input shorter than that is repeated until it fills the size, so small
// inputs reach the reader's records; a longer input is written as it is.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "GameFolder.h"

namespace fuzz {

inline void WriteRepeatedGameFile(std::string_view name, const std::uint8_t* data, std::size_t size,
                                  std::size_t fileSize) {
  if (size == 0 || size >= fileSize) return WriteGameFile(name, data, size);
  std::vector<std::uint8_t> bytes(fileSize);
  for (std::size_t i = 0; i < fileSize; ++i) bytes[i] = data[i % size];
  WriteGameFile(name, bytes.data(), bytes.size());
}

}  // namespace fuzz
