/*
 * Walks the system's interface list and returns the first non-loopback name, unless a test name is
 * set.
 */
#include "platform/NetworkAdapter.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <optional>

namespace platform {

namespace {
std::optional<std::string> g_TestName;
}

std::string FirstNetworkAdapterName() {
  if (g_TestName) return *g_TestName;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return {};
  std::string name;
  for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    if (entry->ifa_name == nullptr || (entry->ifa_flags & IFF_LOOPBACK) != 0) continue;
    name = entry->ifa_name;
    break;
  }
  // The name was copied into a string above, so freeing the list cannot invalidate it.
  freeifaddrs(list);
  return name;
}

// An empty, non-null name still counts as set.
void SetNetworkAdapterNameForTesting(const char* name) {
  if (name == nullptr)
    g_TestName.reset();
  else
    g_TestName = name;
}

}  // namespace platform
