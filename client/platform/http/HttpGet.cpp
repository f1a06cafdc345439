#include "platform/http/HttpGet.h"

#include <curl/curl.h>

#include <cstdlib>
#include <memory>
#include <mutex>

namespace platform {
namespace {

struct Sink {
  HttpGetResult* result;
  size_t maxBytes;
};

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

void InitializeCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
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

struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

}  // namespace

HttpGetResult HttpGet(std::string_view url, const HttpGetOptions& options) {
  HttpGetResult result;
  InitializeCurlOnce();
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) {
    result.error = "no HTTP handle";
    return result;
  }
  const std::string address(url);
  Sink sink{&result, options.maxBytes};
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, address.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  // What began over TLS stays there: a redirect to http would hand the answer to whoever
  // sits on the way.
  const bool secure = IsHttps(address);
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
  if (const char* bundle = std::getenv("SSL_CERT_FILE"); bundle && *bundle) curl_easy_setopt(c, CURLOPT_CAINFO, bundle);
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(c, CURLOPT_USERAGENT, options.userAgent.c_str());
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, options.timeoutMs);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, options.timeoutMs);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
  const CURLcode code = curl_easy_perform(c);
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.status);
  const bool transferred = code == CURLE_OK || (code == CURLE_WRITE_ERROR && result.truncated);
  result.ok = transferred && result.status >= 200 && result.status < 300;
  if (!result.ok) {
    // Only a redirect can name a scheme the exchange may not use once it began over https.
    result.error = transferred                                     ? "HTTP status " + std::to_string(result.status)
                   : secure && code == CURLE_UNSUPPORTED_PROTOCOL ? "redirect away from https refused"
                                                                   : curl_easy_strerror(code);
    result.body.clear();
    result.truncated = false;
  }
  return result;
}

}  // namespace platform
