#pragma once
// libcurl, loaded the first time the client fetches over HTTP. Linked at start, it and the
// thirty libraries it needs (TLS, Kerberos, LDAP, compression...) were mapped and relocated
// before the first frame, for one status document fetched later if at all.
#include <curl/curl.h>

#include <string>

namespace platform {

struct CurlLibrary {
  CURLcode (*globalInit)(long flags) = nullptr;
  CURL* (*easyInit)() = nullptr;
  CURLcode (*easySetopt)(CURL* curl, CURLoption option, ...) = nullptr;
  CURLcode (*easyPerform)(CURL* curl) = nullptr;
  CURLcode (*easyGetinfo)(CURL* curl, CURLINFO info, ...) = nullptr;
  void (*easyCleanup)(CURL* curl) = nullptr;
  const char* (*easyStrerror)(CURLcode code) = nullptr;
};

// The library with curl_global_init done, loaded once per process; null when it cannot be
// loaded, with the reason in `error`. Waits for a load PreloadCurl began.
const CurlLibrary* LoadCurl(std::string& error);

// Begins loading the library on a worker thread, so that a fetch made later on the main
// thread finds it mapped (loading it and its libraries takes tens of milliseconds). The
// worker is joined at exit; later calls do nothing.
void PreloadCurl();

}  // namespace platform
