/*
 * Shows the news feed in two passes: first from the index kept on disk, then from the one fetched
 * from the server. Both pass through open_signed_index, so a damaged cached index is dropped just
 * like a bad download. The accepted index goes into NewsShared, where posts can be looked up by
 * slug, and the feed items go out through the event sink. The cache lock is held only for short
 * steps on the folder and is released before any call that may download.
 */
#include "news_feed.h"

#include <map>
#include <thread>

#include "external_url.h"
#include "news_cache.h"
#include "patchcore/news/post_date.h"
#include "patchcore/news/validation.h"
#include "read_file.h"
#include "write_atomic.h"

namespace launcher::news {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kFeedLimit = 30;
constexpr std::size_t kCoverDownloads = 3;

// Checks the shape only: "2024-99-99" passes, while "2024-1-005" fails because its seventh
// character is a dash where a digit must stand.
bool is_date_prefix(std::string_view t) {
  if (t.size() < 10) return false;
  for (std::size_t i = 0; i < 10; ++i) {
    const bool dash = i == 4 || i == 7;
    if (dash ? t[i] != '-' : (t[i] < '0' || t[i] > '9')) return false;
  }
  return true;
}

// The feed without covers: news, events and warnings, newest first, at most 30.
std::vector<FeedItem> feed_without_covers(const patchcore::NewsIndex& index) {
  // Patch posts go before the sort and the cut, so they take none of the 30 places: of 40 posts
  // with 12 patches, the other 28 are all shown.
  std::vector<patchcore::NewsPost> posts;
  for (const auto& post : index.posts)
    if (post.kind != patchcore::NewsKind::Patch) posts.push_back(post);
  patchcore::news::sort_posts(posts);
  if (posts.size() > kFeedLimit) posts.resize(kFeedLimit);
  std::vector<FeedItem> items;
  for (const auto& post : posts) items.push_back(feed_item(post));
  return items;
}

// feed_item copies no cover path, so the slug leads back from a feed item to its cover. If two
// posts share a slug, emplace keeps the first cover.
std::map<std::string, std::string> covers_by_slug(const patchcore::NewsIndex& index) {
  std::map<std::string, std::string> covers;
  for (const auto& post : index.posts)
    if (post.cover) covers.emplace(post.slug, *post.cover);
  return covers;
}

// Each item's cover from the cache only.
void attach_cached_covers(std::vector<FeedItem>& items, const patchcore::NewsIndex& index, const fs::path& cache,
                          NewsShared& shared) {
  const auto covers = covers_by_slug(index);
  for (auto& item : items) {
    // An item without a slug gets the end iterator, the same result as a slug without a cover, and
    // both clear the image.
    const auto cover = item.slug ? covers.find(*item.slug) : covers.end();
    item.image = cover == covers.end() ? std::nullopt : cached_asset_url(cache, cover->second, shared);
  }
}

// The first three covers are fetched when missing; the others come from the cache only.
void attach_downloaded_covers(std::vector<FeedItem>& items, const patchcore::NewsIndex& index, const fs::path& cache,
                              const patchcore::remote::Remote& remote, NewsShared& shared) {
  const auto covers = covers_by_slug(index);
  std::size_t downloads = 0;
  for (auto& item : items) {
    const auto cover = item.slug ? covers.find(*item.slug) : covers.end();
    if (cover == covers.end()) {
      item.image.reset();
      continue;
    }
    // Every cover uses up a turn, cached or not: the first three see 0, 1 and 2, the fourth sees 3
    // and stays with the cache. Items without a cover left the loop body above and use none.
    item.image = downloads++ < kCoverDownloads ? asset_url(cache, cover->second, remote, shared)
                                               : cached_asset_url(cache, cover->second, shared);
  }
}

// The cached index, read under the cache lock as every file of the folder is.
std::optional<std::string> read_cached_index(NewsShared& shared, const fs::path& cache) {
  std::lock_guard guard(shared.cache_lock());
  return read_file(cache / "index.json");
}

// A missing or refused cached index sends no event and leaves the shared index as it was.
void show_cached_feed(NewsShared& shared, const fs::path& cache, const patchcore::sign::VerifyingKey& key,
                      const EventSink& sink) {
  const auto bytes = read_cached_index(shared, cache);
  if (!bytes) return;
  auto index = open_signed_index(*bytes, key);
  if (!index) return;
  auto items = feed_without_covers(*index);
  attach_cached_covers(items, *index, cache, shared);
  // The move empties `index`, so items and covers must be built before it. The index is published
  // before the feed is sent, so that a post picked from the feed can already be found by its slug.
  shared.set_index(std::move(index));
  sink(FeedEv{std::move(items)});
}

void forget_everything(NewsShared& shared, const fs::path& cache, const EventSink& sink, const LogHandle& log) {
  log_line(log, "noticias: nenhum indice publicado; cache de noticias apagado");
  // This call takes and releases the index lock before the cache lock is taken below, so the two
  // are never held together.
  shared.set_index(std::nullopt);
  {
    std::lock_guard guard(shared.cache_lock());
    std::error_code ec;
    fs::remove(cache / "index.json", ec);
    // With no posts to keep, every news file goes. The index needed its own removal above because
    // prune_cache spares it.
    prune_cache(cache, {});
  }
  // An empty feed replaces the one that show_cached_feed may have sent moments earlier.
  sink(FeedEv{});
}

// Under the cache lock: two writers of "index.json" share its temporary file, so one
// unlocked write can interleave with another's and leave a mixed or missing index.
void store_index(NewsShared& shared, const fs::path& cache, std::string_view bytes, const LogHandle& log) {
  // One error code serves both steps, and a failure is only logged: refresh goes on with the index
  // in memory.
  std::error_code ec;
  {
    std::lock_guard guard(shared.cache_lock());
    fs::create_directories(cache, ec);
    if (!ec) ec = write_atomic(cache / "index.json", bytes);
  }
  if (ec) log_line(log, "noticias: indice nao gravado no cache: " + ec.message());
}

}  // namespace

// The size is checked before the bytes are copied and parsed, and the content is validated only
// once the signature has passed.
std::optional<patchcore::NewsIndex> open_signed_index(std::string_view bytes, const patchcore::sign::VerifyingKey& key) {
  if (bytes.size() > kIndexLimit) return std::nullopt;
  auto index = patchcore::sign::open_signed<patchcore::NewsIndex>(std::string(bytes), key);
  if (!index.ok() || !patchcore::news::validate_index(*index).ok()) return std::nullopt;
  return std::move(*index);
}

// When the formatter refuses a date, its raw text is tried: one that still begins with
// "2024-05-01" shows those ten characters, while "soon" gives the empty text.
std::string display_date(std::string_view date) {
  const auto formatted = patchcore::news::format_post_date(date);
  const std::string shown = formatted.ok() ? *formatted : std::string(date);
  return is_date_prefix(shown) ? shown.substr(0, 10) : std::string();
}

PostKind post_kind(patchcore::NewsKind kind) {
  switch (kind) {
    case patchcore::NewsKind::Event: return PostKind::Event;
    case patchcore::NewsKind::Warn: return PostKind::Warn;
    case patchcore::NewsKind::Patch: return PostKind::Patch;
    case patchcore::NewsKind::News: break;
  }
  return PostKind::News;
}

FeedItem feed_item(const patchcore::NewsPost& post) {
  FeedItem item;
  item.kind = post_kind(post.kind);
  item.date = display_date(post.date);
  item.title = post.title;
  item.summary = post.summary;
  // An address that is_external_url refuses is dropped, and the item stays in the feed without a
  // link.
  if (post.url && ipc::is_external_url(*post.url)) item.url = post.url;
  item.slug = post.slug;
  return item;
}

void refresh(NewsShared& shared, const patchcore::remote::Remote& remote, const patchcore::sign::VerifyingKey& key,
             const fs::path& game_dir, const EventSink& sink, const LogHandle& log) {
  const fs::path cache = cache_folder(game_dir);
  show_cached_feed(shared, cache, key, sink);

  const auto fetched = remote.fetch_at_most("news/index.json", kIndexLimit);
  if (!fetched.ok()) {
    // Not found means that no index is published, so the cache is wiped. On any other error the
    // cached feed and its files stay.
    if (fetched.error().is(patchcore::UpdateErrorKind::NotFound)) forget_everything(shared, cache, sink, log);
    else log_line(log, "noticias: " + fetched.error().debug());
    return;
  }
  auto index = open_signed_index(*fetched, key);
  if (!index) {
    log_line(log, "noticias: indice recusado (" + std::to_string(fetched->size()) +
                      " bytes; tamanho, assinatura ou formato)");
    // Returning before store_index keeps the previous index on disk when the new one is refused.
    return;
  }
  // The bytes are stored as fetched, because show_cached_feed checks their signature again at the
  // next start.
  store_index(shared, cache, *fetched, log);
  auto items = feed_without_covers(*index);
  log_line(log, "noticias: " + std::to_string(items.size()) + " na lista");
  // A copy is handed over here, since the covers and the pruning below still read `index`.
  shared.set_index(index);

  // This copy lets the feed appear at once with the cached covers while downloads run. The second
  // event is sent only if a download changed an item.
  auto first = items;
  attach_cached_covers(first, *index, cache, shared);
  sink(FeedEv{first});
  attach_downloaded_covers(items, *index, cache, remote, shared);
  if (items != first) sink(FeedEv{items});

  std::lock_guard guard(shared.cache_lock());
  // The whole index decides what stays, so files of patch posts and of posts beyond the first 30
  // are kept too.
  prune_cache(cache, index->posts);
}

void thread_news_refresh(std::shared_ptr<NewsShared> shared, RemoteHandle remote, patchcore::sign::VerifyingKey key,
                         fs::path game_dir, EventSink sink, LogHandle log) {
  // An exception leaving a thread's function would end the whole process.
  try {
    refresh(*shared, *remote, key, game_dir, sink, log);
  } catch (const std::exception& e) {
    // The feed keeps what it last showed; the launcher runs on.
    log_line(log, std::string("noticias: falha interna: ") + e.what());
  }
}

std::shared_ptr<NewsShared> start(RemoteHandle remote, const patchcore::sign::VerifyingKey& key,
                                  const fs::path& game_dir, const EventSink& sink, const LogHandle& log) {
  auto shared = std::make_shared<NewsShared>();
  // The detached thread gets its own copies of the arguments and a share of the state, so it does
  // not depend on the caller's objects staying alive.
  std::thread(thread_news_refresh, shared, std::move(remote), key, game_dir, sink, log).detach();
  return shared;
}

}  // namespace launcher::news
