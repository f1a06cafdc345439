#pragma once
// The loading screen's files of a game folder: the background, logo, bar frame and bar fill
// pictures under "UI\loading\" and the tips file "UI\loading\dicas.txt".
#include <filesystem>
#include <string>

namespace scenefiles {

// The tips the demo folder shows, one a line, UTF-8.
std::string WriteLoadingTips();
bool SaveLoadingScreenFiles(const std::filesystem::path& folder);

}  // namespace scenefiles
