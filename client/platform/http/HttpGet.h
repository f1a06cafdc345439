#pragma once
// A plain HTTP(S) GET of a short resource, in place of the system's Internet functions.
#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

struct HttpGetOptions {
  size_t maxBytes = 1 << 20;   // the body is cut at this size; the fetch still succeeds
  long timeoutMs = 10000;      // for the whole exchange
  std::string userAgent = "MS";
  // When set, the exchange gives up soon after the flag turns true (a worker that must
  // end before its owner goes).
  const std::atomic<bool>* cancel = nullptr;
};

struct HttpGetResult {
  bool ok = false;      // the exchange completed with a 2xx status
  long status = 0;      // HTTP status, 0 when no answer arrived
  bool truncated = false;
  std::string body;
  std::string error;    // why it failed, for the log
};

// Only http and https addresses are fetched. Redirects are followed within those schemes,
// except that an exchange begun over https never goes on over http. TLS is verified against
// the system's roots, or the bundle SSL_CERT_FILE names when it is set.
HttpGetResult HttpGet(std::string_view url, const HttpGetOptions& options = {});

// Begins loading what HttpGet needs (libcurl and its libraries) on a worker thread, for a
// caller that knows a fetch will follow: the fetch then finds it loaded.
void PreloadHttp();

}  // namespace platform
