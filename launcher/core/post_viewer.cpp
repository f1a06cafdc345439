/*
 * Answers a request to open a post or a note with events for the page's reader. A known post gets
 * two with the same key: one at once with its heading, then one from a detached thread with the
 * rendered body or the failed state. An unknown post or note gets a single failed event.
 */
#include "post_viewer.h"

#include <thread>

#include "external_url.h"
#include "news_cache.h"
#include "patchcore/news/markdown.h"
#include "patchcore/text/text.h"

namespace launcher::news {

namespace {

PostEv failed(std::string key, PostKind kind) {
  PostEv event;
  event.key = std::move(key);
  event.kind = kind;
  event.state = PostState::Failed;
  return event;
}

// Decoding and encoding again gives the renderer well-formed UTF-8 even when the body holds broken
// bytes.
std::string lossy_utf8(std::string_view bytes) {
  std::string out;
  for (char32_t c : patchcore::text::decode_utf8_lossy(bytes)) patchcore::text::append_utf8(out, c);
  return out;
}

PostEv rendered_body(const PostBodyTask& task) {
  PostEv event = task.event;
  // Failed is set first, so the early return below still carries the title and date; Ready is set
  // only after rendering.
  event.state = PostState::Failed;
  const auto body = ensure_asset(cache_folder(task.game_dir), task.body, *task.remote, kBodyLimit, *task.shared);
  if (!body) return event;
  event.blocks = patchcore::news::render_markdown(
      lossy_utf8(body->bytes), [&task](std::string_view destination) { return resolve_post_image(task, destination); });
  event.state = PostState::Ready;
  return event;
}

}  // namespace

void open_post(const std::shared_ptr<NewsShared>& shared, const std::string& slug, const EventSink& sink,
               const std::filesystem::path& game_dir, RemoteHandle remote) {
  const auto post = shared->find_post(slug);
  if (!post) {
    sink(failed(slug, PostKind::News));
    return;
  }
  PostBodyTask task{game_dir, post->body, post->assets, {}, std::move(remote), shared, sink};
  task.event.key = slug;
  task.event.kind = post_kind(post->kind);
  task.event.title = post->title;
  task.event.date = display_date(post->date);
  if (post->url && ipc::is_external_url(*post->url)) task.event.url = post->url;
  // Sent before the thread starts, or the finished body could arrive first and then be replaced by
  // the loading event. It also has to precede the move of `task`.
  sink(task.event);
  std::thread(thread_post_body, std::move(task)).detach();
}

void thread_post_body(PostBodyTask task) {
  PostEv answer;
  try {
    // rendered_body works on a copy of the event, so `task.event` is intact for the catch block.
    answer = rendered_body(task);
  } catch (const std::exception&) {
    // The page shows the post as failed; the launcher runs on.
    answer = task.event;
    answer.state = PostState::Failed;
    answer.blocks.clear();
  }
  task.sink(std::move(answer));
}

std::optional<std::string> resolve_post_image(const PostBodyTask& task, std::string_view destination) {
  // The match is exact, so a destination that is not listed, such as a full web address, gives no
  // image and no download.
  const auto asset = task.assets.find(std::string(destination));
  if (asset == task.assets.end()) return std::nullopt;
  return asset_url(cache_folder(task.game_dir), asset->second, *task.remote, *task.shared);
}

void open_note(const std::shared_ptr<NewsShared>& shared, std::uint32_t cliver, const EventSink& sink) {
  std::string key = "patch-" + std::to_string(cliver);
  const auto note = shared->find_note(cliver);
  if (!note) {
    sink(failed(std::move(key), PostKind::Patch));
    return;
  }
  PostEv event;
  event.key = std::move(key);
  event.kind = PostKind::Patch;
  event.title = "Notas do patch " + note->version;
  event.date = display_date(note->date);
  event.state = PostState::Ready;
  // Notes carry no asset list, hence no image resolver.
  event.blocks = patchcore::news::render_markdown(note->notes, nullptr);
  sink(std::move(event));
}

}  // namespace launcher::news
