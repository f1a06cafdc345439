/*
 * Fetches a short web text into a caller's fixed buffer, which is emptied first so that each
 * failure leaves an empty text.
 */
#include "game/core/data/FetchUrlText.h"

#include <cstring>

#include "platform/http/HttpGet.h"

bool FetchUrlText(const char* address, char* buffer) {
  buffer[0] = '\0';
  if (!address || !*address) return false;
  platform::HttpGetOptions options;
  // Keeps one byte free for the terminator written after the copy.
  options.maxBytes = kFetchBufferSize - 1;
  const platform::HttpGetResult result = platform::HttpGet(address, options);
  if (!result.ok) return false;
  std::memcpy(buffer, result.body.data(), result.body.size());
  buffer[result.body.size()] = '\0';
  return true;
}
