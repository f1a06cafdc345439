/*
 * Reads date-times and converts between calendar fields and UTC seconds. The parser walks one
 * cursor, `at`, through `digits` and `literal`, which advance it only on a match. `utc_seconds`
 * and `at_offset` rest on two day-count functions that are inverses of each other.
 */
#include "patchcore/news/rfc3339.h"

namespace patchcore::news {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
std::int64_t days_from_civil(std::int64_t y, int m, int d) {
  // Years are counted from March, which puts the leap day last; January and February belong to the
  // year before.
  y -= m <= 2;
  // An era is 400 years, or 146097 days. Subtracting 399 makes the division round down for
  // negative years: -1 gives era -1, not 0.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // Days since 1 March: 1 April gives (153 * 1 + 2) / 5 = 31.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the day number of 1970-01-01 counted from 0000-03-01, so that date gives 0.
  return era * 146097 + doe - 719468;
}

void civil_from_days(std::int64_t z, DateTime& out) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // Leap days are taken out before dividing. The last day of an era, 146096, gives 145999 / 365 =
  // 399, where a plain division would give 400.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  out.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  out.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // Reads `out.month`, so the month must be set first.
  out.year = static_cast<int>(yoe + era * 400 + (out.month <= 2));
}

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int days_in_month(int y, int m) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // `m` must be 1 to 12, as it indexes the table.
  return m == 2 && leap(y) ? 29 : kDays[m - 1];
}

// Reads exactly `n` ASCII digits at `at`.
bool digits(std::string_view s, std::size_t& at, std::size_t n, int& value) {
  if (at + n > s.size()) return false;
  value = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const char c = s[at + i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  at += n;
  return true;
}

bool literal(std::string_view s, std::size_t& at, char a, char b = '\0') {
  if (at >= s.size() || (s[at] != a && (b == '\0' || s[at] != b))) return false;
  ++at;
  return true;
}

UpdateError fault(const char* message) { return UpdateError::other(message); }

}  // namespace

std::int64_t DateTime::utc_seconds() const {
  // An eastern offset is subtracted: 1970-01-01T00:00:00-03:00 gives 10800.
  return days_from_civil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second -
         std::int64_t{offset_minutes} * 60;
}

DateTime at_offset(std::int64_t utc_seconds, std::uint32_t nanos, int offset_minutes) {
  const std::int64_t local = utc_seconds + std::int64_t{offset_minutes} * 60;
  std::int64_t days = local / 86400, rest = local % 86400;
  // Division truncates toward zero, so instants before 1970 need a borrow: second 0 at -180
  // minutes leaves -10800, which becomes 75600 (21:00) on the day before.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  DateTime out;
  civil_from_days(days, out);
  out.hour = static_cast<int>(rest / 3600);
  out.minute = static_cast<int>(rest / 60 % 60);
  out.second = static_cast<int>(rest % 60);
  out.nanos = nanos;
  out.offset_minutes = offset_minutes;
  return out;
}

Result<DateTime> parse_rfc3339(std::string_view s) {
  DateTime t;
  std::size_t at = 0;
  if (!digits(s, at, 4, t.year) || !literal(s, at, '-') || !digits(s, at, 2, t.month) || !literal(s, at, '-') ||
      !digits(s, at, 2, t.day))
    return fault("data completa esperada (AAAA-MM-DD)");
  // The month is tested before `days_in_month` uses it as an index.
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > days_in_month(t.year, t.month))
    return fault("dia ou mes fora do calendario");
  if (!literal(s, at, 'T', 't')) return fault("'T' esperado entre data e hora");
  if (!digits(s, at, 2, t.hour) || !literal(s, at, ':') || !digits(s, at, 2, t.minute) || !literal(s, at, ':') ||
      !digits(s, at, 2, t.second))
    return fault("hora completa esperada (hh:mm:ss)");
  // A leap second, written as 60, is refused.
  if (t.hour > 23 || t.minute > 59 || t.second > 59) return fault("hora fora do intervalo");
  if (literal(s, at, '.')) {
    std::size_t count = 0;
    std::uint32_t scale = 100000000;
    for (; at < s.size() && s[at] >= '0' && s[at] <= '9'; ++at, ++count) {
      // ".25" adds 200000000 and 50000000. After nine digits `scale` is 0, so further digits are
      // consumed but add nothing.
      t.nanos += static_cast<std::uint32_t>(s[at] - '0') * scale;
      scale /= 10;
    }
    if (count == 0) return fault("digitos esperados apos o ponto");
  }
  if (literal(s, at, 'Z', 'z')) {
    t.offset_minutes = 0;
  } else {
    if (at >= s.size() || (s[at] != '+' && s[at] != '-')) return fault("fuso esperado (Z ou +hh:mm)");
    const int sign = s[at++] == '-' ? -1 : 1;
    int hours = 0, minutes = 0;
    if (!digits(s, at, 2, hours) || !literal(s, at, ':') || !digits(s, at, 2, minutes))
      return fault("fuso esperado (Z ou +hh:mm)");
    if (hours > 23 || minutes > 59) return fault("fuso fora do intervalo");
    // The sign covers hours and minutes alike: "-03:30" gives -210.
    t.offset_minutes = sign * (hours * 60 + minutes);
  }
  if (at != s.size()) return fault("texto apos a data");
  return t;
}

}  // namespace patchcore::news
