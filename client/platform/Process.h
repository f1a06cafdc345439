#pragma once
// Starting programs: never through a shell, so no argument can change what runs.
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// Remembers the program's own arguments (call once from main) for RelaunchSelf.
void SetCommandLine(int argc, char** argv);
const std::vector<std::string>& CommandLineArguments();  // without the program name

std::filesystem::path ExecutablePath();
std::filesystem::path ExecutableDirectory();

// Starts `program` with `arguments` in `workingFolder` and does not wait; the child is
// reaped in the background when it ends. False when it could not be started.
bool StartProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                  const std::filesystem::path& workingFolder);

// Starts a new copy of this program with the same arguments in the current folder.
bool RelaunchSelf();

// Opens a web address in the desktop's browser (ShellExecute "open"); false when no
// browser could be started. Only http and https addresses are opened.
bool OpenInBrowser(const std::string& address);
}  // namespace platform
