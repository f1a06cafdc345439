/*
 * Checks, prints and orders post dates, with `parse_post_date` as the single test of what counts
 * as a date. Formatting reports a refused date as an error, while sorting gives it the epoch so
 * that a bad date cannot stop the feed.
 */
#include "patchcore/news/post_date.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace patchcore::news {

namespace {

// Seconds and nanoseconds since 1970, the unreadable dates at 0.
std::pair<std::int64_t, std::uint32_t> instant_or_epoch(std::string_view text) {
  const auto parsed = parse_post_date(text);
  if (!parsed.ok()) return {0, 0};
  return {parsed->utc_seconds(), parsed->nanos};
}

}  // namespace

Result<DateTime> parse_post_date(std::string_view text) {
  auto parsed = parse_rfc3339(text);
  if (!parsed.ok()) return parsed;
  const auto shown = at_offset(parsed->utc_seconds(), parsed->nanos, kDisplayOffsetMinutes);
  // The shift can cross a year boundary: 0000-01-01T00:00:00Z falls in year -1 at -03:00 and is
  // refused.
  if (shown.year < 0 || shown.year > 9999) return UpdateError::other("ano fora de 0000..9999 em -03:00");
  return parsed;
}

Result<std::string> format_post_date(std::string_view text) {
  const auto parsed = parse_post_date(text);
  if (!parsed.ok()) return UpdateError::other("data invalida '" + std::string(text) + "': " + parsed.error().text());
  const auto t = at_offset(parsed->utc_seconds(), parsed->nanos, kDisplayOffsetMinutes);
  char out[32];
  std::snprintf(out, sizeof out, "%04d-%02d-%02dT%02d:%02d:%02d-03:00", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return std::string(out);
}

void sort_posts(std::vector<NewsPost>& posts) {
  std::vector<std::pair<std::pair<std::int64_t, std::uint32_t>, NewsPost>> keyed;
  keyed.reserve(posts.size());
  // Each date is parsed once, not at each comparison. `std::move` is only a cast here, so the date
  // is read before the post is moved from.
  for (auto& post : posts) keyed.emplace_back(instant_or_epoch(post.date), std::move(post));
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first > b.first;
    return a.second.slug > b.second.slug;
  });
  posts.clear();
  for (auto& entry : keyed) posts.push_back(std::move(entry.second));
}

}  // namespace patchcore::news
