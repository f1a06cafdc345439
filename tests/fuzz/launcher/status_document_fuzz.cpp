// The status endpoint's answer (at most 4096 bytes from the network): any bytes give a
// status, without a fault.
#include <cstdint>
#include <string_view>

#include "server_status.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto status =
      launcher::status::status_from_document(std::string_view(reinterpret_cast<const char*>(data), size));
  (void)status;
  return 0;
}
