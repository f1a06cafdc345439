/*
 * Turns a name as the game writes it into a filesystem path, walking it one component at a time
 * from the root or the current folder. WalkName serves both public lookups and leaves the path
 * matched so far plus the components still unmatched. ResolveExisting treats leftovers as failure,
 * while ResolveForWrite appends them as written. Nothing is cached, so each call reads the disk
 * again.
 */
#include "platform/GamePath.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

namespace platform {
namespace fs = std::filesystem;
namespace {

// Folds only A to Z, so bytes of accented UTF-8 letters must match exactly. The size check must
// come first, as std::equal reads as many characters of b as a has.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [&](char x, char y) { return lower(x) == lower(y); });
}

std::vector<std::string> SplitComponents(std::string_view name) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : name) {
    // Empty components are dropped: "a//b/" gives {"a", "b"}. A leading separator is lost too, so
    // WalkName checks for it itself.
    if (c == '/' || c == '\\') {
      if (!current.empty()) parts.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) parts.push_back(std::move(current));
  return parts;
}

// The entry of `folder` called `component`, exactly or ignoring case.
std::optional<fs::path> FindEntry(const fs::path& folder, const std::string& component) {
  std::error_code ec;
  fs::path exact = folder / component;
  if (fs::exists(fs::symlink_status(exact, ec))) return exact;
  // An unreadable folder sets ec and ends the search as not found.
  for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end;
       !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (EqualsIgnoringAsciiCase(entry, component)) return folder / entry;
  }
  return std::nullopt;
}

struct Walk {
  fs::path resolved;
  std::vector<std::string> missing;  // the components after the first one not found
};

Walk WalkName(std::string_view name) {
  const std::string normal = NormalizeSeparators(name);
  Walk walk;
  if (!normal.empty() && normal.front() == '/') walk.resolved = "/";
  const auto parts = SplitComponents(normal);
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    // Directory iteration never lists these two, so they are appended without a lookup.
    if (part == "." || part == "..") {
      walk.resolved /= part;
      continue;
    }
    auto found = FindEntry(walk.resolved, part);
    if (!found) {
      // The missing component is included: if only Env exists, "Env/new/a.dat" stops at i = 1 and
      // leaves {"new", "a.dat"}.
      walk.missing.assign(parts.begin() + static_cast<long>(i), parts.end());
      return walk;
    }
    walk.resolved = *found;
  }
  return walk;
}

}  // namespace

std::string NormalizeSeparators(std::string_view name) {
  std::string out(name);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

std::optional<fs::path> ResolveExisting(std::string_view name) {
  if (name.empty()) return std::nullopt;
  Walk walk = WalkName(name);
  if (!walk.missing.empty()) return std::nullopt;
  return walk.resolved.empty() ? fs::path(".") : walk.resolved;
}

fs::path ResolveForWrite(std::string_view name) {
  Walk walk = WalkName(name);
  for (const auto& part : walk.missing) walk.resolved /= part;
  return walk.resolved;
}

}  // namespace platform
