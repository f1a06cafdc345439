#pragma once
// The launcher's start: settles the game folder and the log, builds the window and the
// web view, starts the services and runs the event loop until it ends with a code.
#include <string>
#include <vector>

#include "instance_guard.h"
#include "launch_options.h"

namespace launcher::main {

int run(const LaunchOptions& options, InstanceGuard& guard, const std::vector<std::string>& arguments);

}  // namespace launcher::main
