#pragma once
// A strict reader of RFC 3339 date-times: full date, "T", time with seconds and an
// optional fraction, then "Z" or a numeric offset. Nothing before or after is allowed.
#include <cstdint>
#include <string_view>

#include "patchcore/error/update_error.h"

namespace patchcore::news {

struct DateTime {
  int year = 1970, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
  std::uint32_t nanos = 0;    // the fraction, to nine digits (further digits dropped)
  int offset_minutes = 0;     // east of UTC

  // The instant in seconds since 1970-01-01T00:00:00Z (the fraction aside).
  std::int64_t utc_seconds() const;
};

// Other with the reader's own message when the text is not an RFC 3339 date-time.
Result<DateTime> parse_rfc3339(std::string_view text);

// The calendar fields of an instant (UTC seconds) seen at a fixed offset.
DateTime at_offset(std::int64_t utc_seconds, std::uint32_t nanos, int offset_minutes);

}  // namespace patchcore::news
