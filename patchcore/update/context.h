#pragma once
// What an update or verify run is given. The caller owns everything the context points
// to for the whole call; the engine calls back only through the three callbacks.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "patchcore/error/update_error.h"
#include "patchcore/ignore/ignore_rules.h"
#include "patchcore/remote/remote.h"
#include "patchcore/sign/signed.h"
#include "patchcore/update/progress.h"

namespace patchcore {

struct UpdateContext {
  // Test hook: committing stops with Injected once this many files were moved (0: before
  // the first). The launcher leaves it empty.
  std::optional<std::uint64_t> fail_after;
  // A first installation writes straight into the game folder instead of staging first.
  bool direct_first_install = false;
  std::filesystem::path game_dir;
  const remote::Remote* remote = nullptr;
  const sign::VerifyingKey* key = nullptr;
  const ignore::IgnoreRules* ignore = nullptr;
  // True while the game client runs.
  std::function<bool()> is_game_running = [] { return false; };
  // Every report, on the thread that makes it (the run's thread).
  std::function<void(const Progress&)> progress = [](const Progress&) {};
  // Called with the path text before each file is moved into the game folder; an error
  // stops the run.
  std::function<Status(const std::string&)> before_replace = [](const std::string&) { return success(); };
};

// The files a verify run (or a manifest application) rewrote and how many it checked.
struct VerifyReport {
  std::vector<std::string> repaired;  // normalised path texts, byte order
  std::uint64_t checked = 0;          // paths neither protected nor ignored
};

}  // namespace patchcore
