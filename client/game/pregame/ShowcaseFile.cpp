// "UI\selchar.txt": up to four lines "face,helm,armour,mount,hand5,hand6,refinement". The
// file has always been read record by record as a scanner reads "%d,...,%d\r\n"; that
// reading is kept, but over a bounded copy of the file and with numbers that saturate at
// the 32-bit limits instead of overflowing.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>

#include "game/core/data/DataFile.h"
#include "game/pregame/KNSelectCharScene.h"

namespace {

// Far more than four records of seven numbers need; the rest of a larger file is not read.
constexpr size_t kLargestFile = 64 * 1024;
constexpr int kFields = 7;

class Scanner {
public:
  explicit Scanner(std::string_view text) : text_(text) {}

  bool AtEnd() const { return at_ >= text_.size(); }
  void SkipBlanks() {
    while (!AtEnd() && std::isspace(static_cast<unsigned char>(text_[at_])) != 0) ++at_;
  }
  bool Take(char c) {
    if (AtEnd() || text_[at_] != c) return false;
    ++at_;
    return true;
  }
  // A decimal number with an optional sign, after blanks; false (nothing stored) when no
  // digit follows.
  bool Number(int32_t& out) {
    SkipBlanks();
    const size_t start = at_;
    const bool negative = Take('-');
    if (!negative) Take('+');
    int64_t value = 0;
    size_t digits = 0;
    for (; !AtEnd() && std::isdigit(static_cast<unsigned char>(text_[at_])) != 0; ++at_, ++digits)
      value = std::min<int64_t>(value * 10 + (text_[at_] - '0'), int64_t{1} << 32);
    if (digits == 0) {
      at_ = start;
      return false;
    }
    value = negative ? -value : value;
    out = static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                   std::numeric_limits<int32_t>::max()));
    return true;
  }

private:
  std::string_view text_;
  size_t at_ = 0;
};

// One record's reading: false when the text ended before its first field (the file's end),
// true otherwise, even when a field did not read (the fields read so far are kept).
bool ReadRecord(Scanner& scanner, ShowcaseRecord& r) {
  int32_t* fields[kFields] = {&r.face, &r.helm, &r.armour, &r.mount, &r.hand5, &r.hand6, &r.refinement};
  scanner.SkipBlanks();
  if (scanner.AtEnd()) return false;
  for (int i = 0; i < kFields; ++i) {
    if (!scanner.Number(*fields[i])) return true;
    if (i + 1 < kFields && !scanner.Take(',')) return true;
  }
  scanner.SkipBlanks();
  return true;
}

}  // namespace

int ReadShowcaseFile(const char* fileName, ShowcaseRecord out[kShowcaseClasses]) {
  DataFile file = OpenDataFile(fileName, "rb");
  if (!file) return 0;
  std::string text(kLargestFile, '\0');
  text.resize(std::fread(text.data(), 1, text.size(), file.get()));
  Scanner scanner(text);
  // The fields live across records: one that does not read keeps the record before's value.
  ShowcaseRecord r;
  int count = 0;
  for (; count < kShowcaseClasses && ReadRecord(scanner, r); ++count) out[count] = r;
  return count;
}
