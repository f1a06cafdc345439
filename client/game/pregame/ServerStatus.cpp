/*
 * Turns a status document's text into the ten counts, the mode and the day. ReadServerStatus
 * drives one Cursor through the text, taking a number and then a separator in turn, so the place
 * in the text lives in the cursor alone. It stops at the first step that fails and keeps what was
 * stored before. StatusNumber gives the same values back by position.
 */
#include "game/pregame/ServerStatus.h"

#include <cctype>
#include <limits>
#include <optional>

namespace {

constexpr int kStatusNumbers = 12;

class Cursor {
public:
  explicit Cursor(std::string_view text) : text_(text) {}

  // A decimal number as "%d" reads it; none when there are no digits or it leaves int32.
  std::optional<int32_t> Number() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    bool negative = false;
    if (pos_ < text_.size() && (text_[pos_] == '-' || text_[pos_] == '+')) negative = text_[pos_++] == '-';
    const size_t first = pos_;
    int64_t value = 0;
    for (; pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_])); ++pos_) {
      value = value * 10 + (text_[pos_] - '0');
      // One past the int32 maximum is let through here so that -2147483648 can still be read; a
      // positive 2147483648 is refused below. Leaving early also keeps the 64-bit value from
      // overflowing on a long run of digits.
      if (value > static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1) return std::nullopt;
    }
    if (pos_ == first) return std::nullopt;
    if (negative) value = -value;
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
      return std::nullopt;
    return static_cast<int32_t>(value);
  }

  // Steps over one separator; false when none follows.
  bool Separator() {
    for (std::string_view separator : {"\\n", "\r\n", "\n"}) {
      if (text_.substr(pos_, separator.size()) == separator) {
        pos_ += separator.size();
        return true;
      }
    }
    return false;
  }

private:
  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

ServerStatus ReadServerStatus(std::string_view text) {
  ServerStatus status;
  Cursor cursor(text);
  for (int i = 1; i <= kStatusNumbers; ++i) {
    const std::optional<int32_t> number = cursor.Number();
    if (!number) break;
    if (i <= 10)
      status.counts[i - 1] = *number;
    else if (i == 11)
      status.mode = *number;
    else
      status.day = *number;
    if (!cursor.Separator()) break;
  }
  return status;
}

int32_t StatusNumber(const ServerStatus& status, int i) {
  if (i >= 0 && i < 10) return status.counts[i];
  return i == 10 ? status.mode : i == 11 ? status.day : -1;
}
