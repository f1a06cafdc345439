#include "game/field/hunt/BotReconnectState.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include "game/windows/FileIo.h"

namespace {

// Lines are read in pieces of at most 127 characters; a key has at most 63.
constexpr size_t kLineLimit = 127;
constexpr size_t kKeyLimit = 63;

bool SameKey(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// A decimal integer after optional blanks and a sign, as "%d" reads it; false without a
// digit. A value beyond 32 bits saturates instead of wrapping.
bool ReadNumber(std::string_view text, int32_t& value) {
  size_t at = 0;
  while (at < text.size() && IsBlank(text[at])) ++at;
  const bool negative = at < text.size() && text[at] == '-';
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
  if (at >= text.size() || std::isdigit(static_cast<unsigned char>(text[at])) == 0) return false;
  int64_t magnitude = 0;
  for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0; ++at)
    magnitude = std::min<int64_t>(magnitude * 10 + (text[at] - '0'), int64_t{INT32_MAX} + 1);
  value = static_cast<int32_t>(std::clamp<int64_t>(negative ? -magnitude : magnitude, INT32_MIN, INT32_MAX));
  return true;
}

void ApplyLine(std::string_view line, BotReconnectState& r) {
  line = line.substr(0, line.find('\0'));  // the line ends at a NUL, as a C string does
  const size_t eq = line.find('=');
  if (eq == 0 || eq == std::string_view::npos || eq > kKeyLimit) return;
  int32_t value = 0;
  if (!ReadNumber(line.substr(eq + 1), value)) return;
  const std::string_view key = line.substr(0, eq);
  const uint8_t on = value != 0 ? 1 : 0;
  if (SameKey(key, "armed")) r.armed = on;
  else if (SameKey(key, "pending")) r.pending = on;
  else if (SameKey(key, "start_farm")) r.start_farm = on;
  else if (SameKey(key, "farm_x")) r.farm_x = value;
  else if (SameKey(key, "farm_y")) r.farm_y = value;
  else if (SameKey(key, "loot")) r.loot = on;
  else if (SameKey(key, "flee")) r.flee = on;
  else if (SameKey(key, "flee_hp")) r.flee_hp = value;
  else if (SameKey(key, "support")) r.support = on;
}

int Switch(int32_t value) { return value != 0 ? 1 : 0; }

}  // namespace

void ParseBotReconnect(std::string_view text, BotReconnectState& record) {
  while (!text.empty()) {
    const size_t end = std::min(text.find('\n'), kLineLimit - 1);
    const size_t length = std::min(end + 1, text.size());
    ApplyLine(text.substr(0, length), record);
    text.remove_prefix(length);
  }
}

std::string FormatBotReconnect(const BotReconnectState& r) {
  // Text-mode lines, as the client's other option files are written.
  char text[512];
  const int n = std::snprintf(text, sizeof text,
                              "armed=%d\r\npending=%d\r\nstart_farm=%d\r\nfarm_x=%d\r\nfarm_y=%d\r\n"
                              "loot=%d\r\nflee=%d\r\nflee_hp=%d\r\nsupport=%d\r\n",
                              Switch(r.armed), Switch(r.pending), Switch(r.start_farm), r.farm_x, r.farm_y,
                              Switch(r.loot), Switch(r.flee), r.flee_hp, Switch(r.support));
  return std::string(text, static_cast<size_t>(std::max(n, 0)));
}

bool BotReconnectState::Load() {
  loaded = 1, armed = 0, pending = 0, start_farm = 0;
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(kBotReconnectFile, bytes)) return false;
  ParseBotReconnect(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), *this);
  // The flags serve one resume per process.
  armed = 0, pending = 0, start_farm = 0;
  Save();
  return true;
}

bool BotReconnectState::Save() {
  // A sibling file renamed over the old one: a crash mid-write keeps the previous record.
  const std::string text = FormatBotReconnect(*this);
  return WriteFileAtomic(kBotReconnectFile, text.data(), text.size());
}
