// Content objects (one gzip member) and deflated archive entries: the inflating source
// drained in reads of sizes the input picks, so partial reads and resumption are covered.
// The first byte picks the format and the read size; output is capped.
#include <cstdint>
#include <vector>

#include "patchcore/objects/byte_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace patchcore::objects;
  if (size == 0) return 0;
  const auto format = (data[0] & 1) ? InflateSource::Format::Gzip : InflateSource::Format::RawDeflate;
  const std::size_t chunk = 1 + (data[0] >> 1) * 97;
  MemorySource stored(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  InflateSource inflated(stored, format);
  std::vector<char> buffer(chunk);
  std::size_t total = 0;
  while (total < (4u << 20)) {
    auto n = inflated.read(buffer.data(), buffer.size());
    if (!n.ok() || *n == 0) break;
    total += *n;
  }
  return 0;
}
