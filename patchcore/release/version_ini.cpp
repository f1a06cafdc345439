/*
 * Reads and writes the small INI file that names the installed release. read_version_ini loads the
 * bytes and leaves their meaning to parse_version_ini, which walks the lines once, tracks whether
 * it is inside the client section and needs both keys to give a result. write_version_ini produces
 * text that this parser accepts and replaces the file through a temporary one.
 */
#include "patchcore/release/version_ini.h"

#include <fstream>
#include <sstream>

#include "patchcore/ignore/ignore_rules.h"
#include "patchcore/fileio/output_file.h"

namespace patchcore::release {

namespace {

bool is_unicode_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

std::u32string trim(std::u32string_view s) {
  while (!s.empty() && is_unicode_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_unicode_space(s.back())) s.remove_suffix(1);
  return std::u32string(s);
}

bool equals_ascii_nocase(std::u32string_view a, std::u32string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char32_t x = a[i], y = b[i];
    if (x >= U'A' && x <= U'Z') x += 32;
    if (y >= U'A' && y <= U'Z') y += 32;
    if (x != y) return false;
  }
  return true;
}

std::string narrow_ascii(std::u32string_view s) {
  std::string out;
  // A non-ASCII character becomes 0x7F, which Version::parse refuses. Plain truncation to a byte
  // would turn U+0131 into the digit '1'.
  for (char32_t c : s) out += c < 0x80 ? static_cast<char>(c) : '\x7f';
  return out;
}

}  // namespace

std::optional<InstalledVersion> parse_version_ini(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  const std::u32string text = ignore::to_u32(bytes);
  bool in_client = false;
  std::optional<std::uint32_t> cliver;
  std::optional<Version> version;
  bool cliver_seen = false, version_seen = false;
  std::size_t begin = 0;
  // Without a final newline lf becomes the text's size, so begin ends at size + 1 and stops the
  // loop. Empty text takes one pass over an empty line.
  while (begin <= text.size()) {
    std::size_t lf = text.find(U'\n', begin);
    if (lf == std::u32string::npos) lf = text.size();
    std::u32string_view raw(text.data() + begin, lf - begin);
    begin = lf + 1;
    if (!raw.empty() && raw.back() == U'\r') raw.remove_suffix(1);
    const std::u32string line = trim(raw);
    if (line.empty() || line[0] == U'#' || line[0] == U';') continue;
    if (line[0] == U'[') {
      // Case, inner spaces and text after the bracket do not matter: "[ Client ] x" opens the
      // section. Another name or a missing ']' closes it, and a later client header opens it
      // again.
      const std::size_t close = line.find(U']');
      in_client = close != std::u32string::npos &&
                  equals_ascii_nocase(trim(std::u32string_view(line).substr(1, close - 1)), U"client");
      continue;
    }
    if (!in_client) continue;
    const std::size_t eq = line.find(U'=');
    if (eq == std::u32string::npos) continue;
    const std::u32string key = trim(std::u32string_view(line).substr(0, eq));
    const std::u32string value = trim(std::u32string_view(line).substr(eq + 1));
    // The first occurrence of a key decides. A later duplicate is ignored even when malformed,
    // while a malformed first one makes the whole file count as none.
    if (equals_ascii_nocase(key, U"cliver") && !cliver_seen) {
      cliver_seen = true;
      // Ten characters are enough for 2147483647 and keep n far from overflowing 64 bits. Leading
      // zeros count too, so "00000000037" is refused for its eleven characters.
      if (value.empty() || value.size() > 10) return std::nullopt;
      std::uint64_t n = 0;
      for (char32_t c : value) {
        if (c < U'0' || c > U'9') return std::nullopt;
        n = n * 10 + (c - U'0');
      }
      if (n < 1 || n > 2147483647ull) return std::nullopt;
      cliver = static_cast<std::uint32_t>(n);
    } else if (equals_ascii_nocase(key, U"version") && !version_seen) {
      version_seen = true;
      auto v = Version::parse(narrow_ascii(value));
      if (!v.ok()) return std::nullopt;
      version = *v;
    }
  }
  if (!cliver || !version) return std::nullopt;
  return InstalledVersion{*version, *cliver};
}

std::optional<InstalledVersion> read_version_ini(const std::filesystem::path& game_dir) {
  std::ifstream in(game_dir / "version.ini", std::ios::binary);
  if (!in) return std::nullopt;
  // Through the stream buffer: an istreambuf_iterator copy draws false warnings from GCC 12
  // in optimised builds.
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return parse_version_ini(bytes.str());
}

// cliver must lie between 1 and 2147483647: it is written unchecked, and parse_version_ini answers
// none for a value outside that range.
Status write_version_ini(const std::filesystem::path& game_dir, const Version& version,
                         std::uint32_t cliver) {
  const auto target = game_dir / "version.ini";
  const auto temp = game_dir / "version.ini.tmp";
  // Both paths are made writable first, since a read-only temporary file may be left from an
  // earlier run.
  PATCHCORE_TRY(clear_readonly(temp));
  PATCHCORE_TRY(clear_readonly(target));
  const std::string text =
      "[client]\r\nversion=" + version.to_string() + "\r\ncliver=" + std::to_string(cliver) + "\r\n";
  return fileio::write_file_durably(temp, target, text);
}

}  // namespace patchcore::release
