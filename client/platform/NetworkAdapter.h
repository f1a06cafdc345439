#pragma once
// The network adapter the login names: the first one the system lists that is not a
// loopback interface.
#include <string>

namespace platform {

// Its name, or an empty text when there is none. A name set for tests stands in for it.
std::string FirstNetworkAdapterName();
// Tests: the name FirstNetworkAdapterName returns from now on; null lists the system's again.
void SetNetworkAdapterNameForTesting(const char* name);

}  // namespace platform
