// The installed client version, from the [client] section of "version.ini".
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/app/NewApp.h"
#include "game/windows/FileIo.h"
#include "game/windows/TextHelpers.h"

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The value of a "cliver" key: 1..10 decimal digits up to 2147483647, else 0.
int32_t VersionValue(const std::string& value) {
  // Both length limits protect the conversion below: stoll throws on an empty string, and ten
  // digits, at most 9999999999, still fit a long long.
  if (value.empty() || value.size() > 10) return 0;
  for (char c : value)
    if (c < '0' || c > '9') return 0;
  const long long number = std::stoll(value);
  return number <= 2147483647LL ? static_cast<int32_t>(number) : 0;
}

}  // namespace

// Walks the text line by line and stops at the first "cliver" key inside a [client] section, even
// when its value is malformed and yields 0. "[Client]" followed by "CLIVER = 1207" gives 1207,
// because section and key names ignore case and surrounding blanks are trimmed. Null text counts
// as empty.
int32_t ParseClientVersion(const char* text) {
  std::string_view rest = text != nullptr ? text : "";
  bool inClient = false;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    std::string line(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    TrimWhitespace(line);
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    if (line[0] == '[') {
      const size_t close = line.find(']');
      // A header without its closing bracket runs to the end of the line, so "[client" still opens
      // the section.
      inClient = EqualsIgnoringCase(line.substr(1, close == std::string::npos ? std::string::npos
                                                                              : close - 1),
                                    "client");
      continue;
    }
    const size_t equals = line.find('=');
    if (!inClient || equals == std::string::npos) continue;
    std::string key = line.substr(0, equals), value = line.substr(equals + 1);
    TrimWhitespace(key);
    TrimWhitespace(value);
    if (EqualsIgnoringCase(key, "cliver")) return VersionValue(value);
  }
  return 0;
}

int32_t GetClientVersion(const char* fileName) {
  // The static is initialised once, so later calls ignore fileName, and a 0 from a failed read
  // stays until the process ends.
  static const int32_t version = [fileName] {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(fileName, bytes)) return 0;
    return ParseClientVersion(std::string(bytes.begin(), bytes.end()).c_str());
  }();
  return version;
}

void CopyString16(char* destination, const char* source, int count) {
  int n = 0;
  // The limit of 15 leaves room for the terminator: a count of 20 copies at most 15 characters,
  // and a count of 0 writes an empty string.
  for (; n < count && n < 15 && source[n] != '\0'; ++n) destination[n] = source[n];
  destination[n] = '\0';
}
