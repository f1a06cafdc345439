#include "platform/http/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>
#include <thread>

namespace platform {
namespace {

template <class Function>
bool Resolve(void* handle, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(handle, name));
  return function != nullptr;
}

struct Loaded {
  CurlLibrary library;
  bool ok = false;
  std::string error;
};

Loaded Load() {
  Loaded loaded;
  // Kept for the life of the process, as a linked library would be.
  void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    loaded.error = std::string("libcurl not loaded: ") + (reason != nullptr ? reason : "unknown reason");
    return loaded;
  }
  CurlLibrary& l = loaded.library;
  const bool resolved = Resolve(handle, "curl_global_init", l.globalInit) &&
                        Resolve(handle, "curl_easy_init", l.easyInit) &&
                        Resolve(handle, "curl_easy_setopt", l.easySetopt) &&
                        Resolve(handle, "curl_easy_perform", l.easyPerform) &&
                        Resolve(handle, "curl_easy_getinfo", l.easyGetinfo) &&
                        Resolve(handle, "curl_easy_cleanup", l.easyCleanup) &&
                        Resolve(handle, "curl_easy_strerror", l.easyStrerror);
  if (!resolved) {
    loaded.error = "libcurl lacks a function the client uses";
    return loaded;
  }
  l.globalInit(CURL_GLOBAL_DEFAULT);
  loaded.ok = true;
  return loaded;
}

// One load per process. The worker that may run it is declared after the result, so it is
// joined at exit before the result it writes is destroyed.
std::once_flag g_loadOnce;
Loaded g_loaded;

struct Preloader {
  std::once_flag started;
  std::thread worker;
  ~Preloader() {
    if (worker.joinable()) worker.join();
  }
};
Preloader g_preloader;

}  // namespace

const CurlLibrary* LoadCurl(std::string& error) {
  std::call_once(g_loadOnce, [] { g_loaded = Load(); });
  if (!g_loaded.ok) {
    error = g_loaded.error;
    return nullptr;
  }
  return &g_loaded.library;
}

void PreloadCurl() {
  std::call_once(g_preloader.started, [] {
    g_preloader.worker = std::thread([] {
      std::string ignored;  // a failed load is reported again to the fetch that needs it
      LoadCurl(ignored);
    });
  });
}

}  // namespace platform
