#pragma once
// The engine's progress reports, in the order a run makes them: Checking first, then
// Downloading / Verifying / Applying, and exactly one Done at the end of a successful run.
#include <cstdint>
#include <string>

#include "patchcore/release/version.h"

namespace patchcore {

struct Progress {
  enum class Kind { Checking = 0, Downloading = 1, Applying = 2, Verifying = 3, Done = 4 };

  Kind kind = Kind::Checking;
  std::string file;          // Downloading: the file (empty when a phase of several starts)
  std::uint64_t done = 0;    // Downloading: bytes; Applying, Verifying: files
  std::uint64_t total = 0;
  std::uint32_t cliver = 0;  // Done
  Version version;           // Done

  static Progress checking() { return {}; }
  static Progress downloading(std::string file, std::uint64_t done, std::uint64_t total) {
    return {Kind::Downloading, std::move(file), done, total, 0, {}};
  }
  static Progress applying(std::uint64_t done, std::uint64_t total) {
    return {Kind::Applying, {}, done, total, 0, {}};
  }
  static Progress verifying(std::uint64_t done, std::uint64_t total) {
    return {Kind::Verifying, {}, done, total, 0, {}};
  }
  static Progress finished(std::uint32_t cliver, Version version) {
    return {Kind::Done, {}, 0, 0, cliver, version};
  }
  bool operator==(const Progress&) const = default;
};

}  // namespace patchcore
