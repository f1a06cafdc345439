#pragma once
// Opening a news post or a release's notes for the page's reader. A post's body is a
// Markdown file on the update server, fetched once into the news cache and rendered with
// its images on a thread of its own; notes are in memory and rendered at once.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app_event.h"
#include "event.h"
#include "news_feed.h"
#include "news_shared.h"

namespace launcher::news {

// What the post-body thread owns: where the body and its images come from, and the fields
// of the event it answers with.
struct PostBodyTask {
  std::filesystem::path game_dir;
  std::string body;
  std::map<std::string, std::string> assets;
  PostEv event;  // key, kind, title, date and url already filled
  RemoteHandle remote;
  std::shared_ptr<NewsShared> shared;
  EventSink sink;
};

// Posts the post's loading event (or its failed event when no current post has that
// slug) and starts the thread that loads the body.
void open_post(const std::shared_ptr<NewsShared>& shared, const std::string& slug, const EventSink& sink,
               const std::filesystem::path& game_dir, RemoteHandle remote);

void thread_post_body(PostBodyTask task);

// An image of the body: only a key of the post's assets, cached or fetched and verified.
std::optional<std::string> resolve_post_image(const PostBodyTask& task, std::string_view destination);

// Posts the notes of that client release, rendered, or a failed event.
void open_note(const std::shared_ptr<NewsShared>& shared, std::uint32_t cliver, const EventSink& sink);

}  // namespace launcher::news
