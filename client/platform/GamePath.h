#pragma once
// The game names its files the Windows way ("Env\Field0101.dat", "./mesh/X.msh", any
// letter case). These map such a name to the file that exists on this system: separators
// become '/', and each component is found exactly or, failing that, ignoring ASCII case
// among its folder's entries. Relative names start in the current folder (the game folder).
#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

// The existing file or folder the name means, or nothing when a component is missing.
std::optional<std::filesystem::path> ResolveExisting(std::string_view name);

// The path to create or replace: existing folders and an existing file are matched as
// above; components that do not exist yet keep the letters the game wrote.
std::filesystem::path ResolveForWrite(std::string_view name);

// The name with '\' turned into '/', nothing looked up.
std::string NormalizeSeparators(std::string_view name);

}  // namespace platform
