/*
 * Fetches one resource with libcurl, which is loaded at run time and reached through a table of
 * its functions. Each call makes a handle of its own, sets it up, performs the exchange while a
 * callback gathers the body into the result under a size cap, and then judges libcurl's code and
 * the HTTP status together. Failure is reported in the result and not thrown: the error text is
 * set and the body is left empty.
 */
#include "platform/http/HttpGet.h"

#include <cstdlib>
#include <memory>

#include "platform/http/CurlLibrary.h"

namespace platform {
namespace {

struct Sink {
  HttpGetResult* result;
  size_t maxBytes;
};

// The body never grows past maxBytes, so the subtraction for the room cannot wrap. With maxBytes
// 10, 8 bytes held and 5 arriving, the room is 2: two bytes are added, truncated is set and 0 is
// returned. libcurl reports the short count as CURLE_WRITE_ERROR, which HttpGet accepts because of
// the flag. A piece that fills the room exactly is not a truncation.
size_t Collect(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const size_t length = size * count;
  std::string& body = sink->result->body;
  const size_t room = sink->maxBytes - body.size();
  if (length > room) {
    body.append(data, room);
    sink->result->truncated = true;
    return 0;  // ends the transfer: the rest is not wanted
  }
  body.append(data, length);
  return length;
}

bool IsHttps(std::string_view url) {
  constexpr std::string_view kScheme = "https://";
  if (url.size() < kScheme.size()) return false;
  for (size_t i = 0; i < kScheme.size(); ++i) {
    const char c = url[i];
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != kScheme[i]) return false;
  }
  return true;
}

int CheckCancel(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

struct CurlDeleter {
  const CurlLibrary* library;
  void operator()(CURL* curl) const { library->easyCleanup(curl); }
};

}  // namespace

HttpGetResult HttpGet(std::string_view url, const HttpGetOptions& options) {
  HttpGetResult result;
  const CurlLibrary* lib = LoadCurl(result.error);
  if (lib == nullptr) return result;
  // The deleter needs the library table to release the handle, and it runs on every return below;
  // for a null handle it is not called.
  std::unique_ptr<CURL, CurlDeleter> curl(lib->easyInit(), CurlDeleter{lib});
  if (!curl) {
    result.error = "no HTTP handle";
    return result;
  }
  // A string_view need not end in a zero byte, which libcurl expects of the address.
  const std::string address(url);
  Sink sink{&result, options.maxBytes};
  CURL* c = curl.get();
  lib->easySetopt(c, CURLOPT_URL, address.c_str());
  lib->easySetopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  // What began over TLS stays there: a redirect to http would hand the answer to whoever
  // sits on the way.
  const bool secure = IsHttps(address);
  lib->easySetopt(c, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
  if (const char* bundle = std::getenv("SSL_CERT_FILE"); bundle && *bundle) lib->easySetopt(c, CURLOPT_CAINFO, bundle);
  lib->easySetopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  lib->easySetopt(c, CURLOPT_MAXREDIRS, 5L);
  lib->easySetopt(c, CURLOPT_USERAGENT, options.userAgent.c_str());
  lib->easySetopt(c, CURLOPT_TIMEOUT_MS, options.timeoutMs);
  lib->easySetopt(c, CURLOPT_CONNECTTIMEOUT_MS, options.timeoutMs);
  // Keeps libcurl from using signals for its timeouts, which would be unsafe in a process with
  // several threads.
  lib->easySetopt(c, CURLOPT_NOSIGNAL, 1L);
  lib->easySetopt(c, CURLOPT_WRITEFUNCTION, Collect);
  lib->easySetopt(c, CURLOPT_WRITEDATA, &sink);
  if (options.cancel != nullptr) {
    lib->easySetopt(c, CURLOPT_XFERINFOFUNCTION, CheckCancel);
    lib->easySetopt(c, CURLOPT_XFERINFODATA, options.cancel);
    // libcurl calls the progress callback only when its progress meter is not turned off, so
    // without this line the cancel flag would go unread.
    lib->easySetopt(c, CURLOPT_NOPROGRESS, 0L);
  }
  const CURLcode code = lib->easyPerform(c);
  lib->easyGetinfo(c, CURLINFO_RESPONSE_CODE, &result.status);
  // A write error counts as success only when Collect caused it by reaching the cap.
  const bool transferred = code == CURLE_OK || (code == CURLE_WRITE_ERROR && result.truncated);
  // Both halves are needed: a timeout in the middle of a body can leave status 200 with an
  // incomplete answer.
  result.ok = transferred && result.status >= 200 && result.status < 300;
  if (!result.ok) {
    // Only a redirect can name a scheme the exchange may not use once it began over https.
    result.error = transferred                                     ? "HTTP status " + std::to_string(result.status)
                   : secure && code == CURLE_UNSUPPORTED_PROTOCOL ? "redirect away from https refused"
                                                                   : lib->easyStrerror(code);
    result.body.clear();
    result.truncated = false;
  }
  return result;
}

void PreloadHttp() { PreloadCurl(); }

}  // namespace platform
