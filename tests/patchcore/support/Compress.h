#pragma once
// Deflate streams made in the test, raw (ZIP method 8) or as one gzip member.
#include <zlib.h>

#include <string>

namespace patchtest {

enum class Wrapping { Raw = -15, Gzip = 31 };

inline std::string compress(const std::string& in, Wrapping wrapping) {
  z_stream z{};
  deflateInit2(&z, 1, Z_DEFLATED, static_cast<int>(wrapping), 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&z, in.size()) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

}  // namespace patchtest
