#pragma once
// The news feed: once per start the news thread shows the cached index's feed, fetches the
// signed index "news/index.json", checks and caches it, sends the page up to 30 posts
// newest first (patch posts left out), fetches the first three covers and prunes the cache.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app_event.h"
#include "event.h"
#include "launcher_log.h"
#include "news_shared.h"
#include "patchcore/documents/records.h"
#include "patchcore/remote/remote.h"
#include "patchcore/sign/signed.h"

namespace launcher::news {

using RemoteHandle = std::shared_ptr<const patchcore::remote::Remote>;

// Creates the shared news state and starts the news thread (one refresh, then it ends).
std::shared_ptr<NewsShared> start(RemoteHandle remote, const patchcore::sign::VerifyingKey& key,
                                  const std::filesystem::path& game_dir, const EventSink& sink, const LogHandle& log);

void thread_news_refresh(std::shared_ptr<NewsShared> shared, RemoteHandle remote, patchcore::sign::VerifyingKey key,
                         std::filesystem::path game_dir, EventSink sink, LogHandle log);

void refresh(NewsShared& shared, const patchcore::remote::Remote& remote, const patchcore::sign::VerifyingKey& key,
             const std::filesystem::path& game_dir, const EventSink& sink, const LogHandle& log);

// The index when the bytes are at most 1 MiB, signed with the key, readable and valid.
std::optional<patchcore::NewsIndex> open_signed_index(std::string_view bytes, const patchcore::sign::VerifyingKey& key);

// "YYYY-MM-DD" of the post date in -03:00, or the empty text.
std::string display_date(std::string_view date);

PostKind post_kind(patchcore::NewsKind kind);

// The post's feed entry, without image.
FeedItem feed_item(const patchcore::NewsPost& post);

}  // namespace launcher::news
