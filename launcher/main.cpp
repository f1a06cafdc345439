// ZefLauncher: one launcher per user; a second start raises the first one's window.
#include <string>
#include <vector>

#include "instance_guard.h"
#include "launch_options.h"
#include "launcher_app.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const auto options = launcher::parse_command_line(arguments);
  auto instance = launcher::main::ensure_single_instance();
  if (!instance.first) return 0;
  launcher::InstanceGuard guard{std::move(instance.handle), nullptr};
  const int code = launcher::main::run(options, guard, arguments);
  guard.handle.reset();
  return code;
}
