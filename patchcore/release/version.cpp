/*
 * Parses and prints three-part versions, formats UTC instants as RFC 3339 text and gives a file's
 * owner write permission back. These jobs share no state; parse relies on parse_piece for each
 * number, and now_rfc3339 hands the system clock to format_rfc3339.
 */
#include "patchcore/release/version.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace patchcore {

namespace {

bool parse_piece(std::string_view piece, std::uint32_t& out) {
  if (piece.empty()) return false;
  std::uint64_t value = 0;
  for (char c : piece) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    // Tested after each digit, so the 64-bit value cannot overflow however long the piece is:
    // 4294967295 passes, 4294967296 is refused.
    if (value > 0xFFFFFFFFull) return false;
  }
  out = static_cast<std::uint32_t>(value);
  return true;
}

}  // namespace

Result<Version> Version::parse(std::string_view text) {
  Version v;
  std::uint32_t* fields[] = {&v.major, &v.minor, &v.revision};
  std::size_t begin = 0;
  for (int i = 0; i < 3; ++i) {
    const std::size_t dot = text.find('.', begin);
    const bool last = i == 2;
    if (last != (dot == std::string_view::npos)) return UpdateError::bad_version(std::string(text));
    const std::string_view piece = text.substr(begin, last ? std::string_view::npos : dot - begin);
    if (!parse_piece(piece, *fields[i])) return UpdateError::bad_version(std::string(text));
    begin = dot + 1;
  }
  return v;
}

std::string Version::to_string() const {
  return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(revision);
}

namespace release {

std::string format_rfc3339(std::int64_t unix_nanos) {
  std::int64_t secs = unix_nanos / 1000000000;
  std::int64_t frac = unix_nanos % 1000000000;
  // Division truncates toward zero, so an instant before 1970 is moved to the second below it: -1
  // ns becomes secs -1 and frac 999999999, printed as 1969-12-31T23:59:59.999999999Z.
  if (frac < 0) {
    frac += 1000000000;
    secs -= 1;
  }
  const std::time_t t = static_cast<std::time_t>(secs);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  std::string out = buf;
  if (frac != 0) {
    char digits[16];
    // Padding to nine digits keeps the leading zeros: 5000000 ns gives "005000000", which is
    // trimmed to "005".
    std::snprintf(digits, sizeof digits, "%09lld", static_cast<long long>(frac));
    std::string f = digits;
    while (!f.empty() && f.back() == '0') f.pop_back();
    out += "." + f;
  }
  return out + "Z";
}

std::string now_rfc3339() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return format_rfc3339(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

Status clear_readonly(const std::filesystem::path& path) {
  struct stat st {};
  // lstat looks at a link itself; stat would report the file behind it, and chmod would then
  // change that file.
  if (lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return success();
    return UpdateError::io_errno(errno);
  }
  if (S_ISDIR(st.st_mode) || S_ISLNK(st.st_mode)) return success();
  if ((st.st_mode & S_IWUSR) != 0) return success();
  // Adds the owner's write bit and keeps the other permission, set-id and sticky bits: 0444
  // becomes 0644.
  if (chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR) != 0) return UpdateError::io_errno(errno);
  return success();
}

}  // namespace release
}  // namespace patchcore
