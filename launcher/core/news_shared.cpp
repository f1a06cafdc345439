/*
 * Guards the news index and the release notes with a mutex each and hands out copies, so a caller
 * can go on using a post or note after another thread has replaced the stored set.
 */
#include "news_shared.h"

namespace launcher {

void NewsShared::set_index(std::optional<patchcore::NewsIndex> index) {
  std::lock_guard guard(news_lock_);
  index_ = std::move(index);
}

std::optional<patchcore::NewsIndex> NewsShared::index() const {
  std::lock_guard guard(news_lock_);
  return index_;
}

std::optional<patchcore::NewsPost> NewsShared::find_post(std::string_view slug) const {
  std::lock_guard guard(news_lock_);
  // Before the first index, or after set_index cleared it, every slug is unknown.
  if (!index_) return std::nullopt;
  for (const auto& post : index_->posts)
    if (post.slug == slug) return post;
  return std::nullopt;
}

void NewsShared::set_notes(std::vector<NoteItem> items) {
  std::lock_guard guard(notes_lock_);
  notes_ = std::move(items);
}

std::optional<NoteItem> NewsShared::find_note(std::uint32_t cliver) const {
  std::lock_guard guard(notes_lock_);
  for (const auto& note : notes_)
    if (note.cliver == cliver) return note;
  return std::nullopt;
}

}  // namespace launcher
