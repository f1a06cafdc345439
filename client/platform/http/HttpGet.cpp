#include "platform/http/HttpGet.h"

#include <curl/curl.h>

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
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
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
    result.error = transferred ? "HTTP status " + std::to_string(result.status) : curl_easy_strerror(code);
    result.body.clear();
    result.truncated = false;
  }
  return result;
}

}  // namespace platform
