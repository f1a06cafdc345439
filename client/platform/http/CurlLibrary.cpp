#include "platform/http/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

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

}  // namespace

const CurlLibrary* LoadCurl(std::string& error) {
  static std::once_flag once;
  static Loaded loaded;
  std::call_once(once, [] { loaded = Load(); });
  if (!loaded.ok) {
    error = loaded.error;
    return nullptr;
  }
  return &loaded.library;
}

}  // namespace platform
