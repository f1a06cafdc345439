/*
 * Opens game files as self-closing handles and copies text into fixed buffers.
 */
#include "game/core/data/DataFile.h"

#include <cstring>

#include "platform/Files.h"

DataFile OpenDataFile(std::string_view name, const char* mode) {
  return DataFile(platform::OpenFile(name, mode));
}

void CopyBounded(char* destination, size_t size, std::string_view text) {
  // Here size - 1 would wrap round to a huge count.
  if (size == 0) return;
  const size_t n = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(destination, text.data(), n);
  destination[n] = '\0';
}
