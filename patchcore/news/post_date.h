#pragma once
// The dates of news posts: the instant a post date names, the text shown for it (the
// calendar in -03:00, the players' time zone) and the feed's newest-first order.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "patchcore/documents/records.h"
#include "patchcore/error/update_error.h"
#include "patchcore/news/rfc3339.h"

namespace patchcore::news {

// The offset the launcher shows dates in.
inline constexpr int kDisplayOffsetMinutes = -180;

// An RFC 3339 date-time whose -03:00 form keeps a four-digit year; Other with the
// reader's message otherwise.
Result<DateTime> parse_post_date(std::string_view text);

// "YYYY-MM-DDThh:mm:ss-03:00" of the same instant (the fraction dropped); Other with
// "data invalida '<text>': <message>" when the text is no post date.
Result<std::string> format_post_date(std::string_view text);

// Newest first; equal instants by slug, the greater first. A date that does not read
// counts as 1970-01-01T00:00:00Z. Stable.
void sort_posts(std::vector<NewsPost>& posts);

}  // namespace patchcore::news
