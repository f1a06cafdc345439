#pragma once
// What the news thread, the release-notes thread, the post-body threads and the main
// thread share: the current news index, the release notes and the lock of the news cache
// folder. Three independent locks; no code holds two at once.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "event.h"
#include "patchcore/documents/records.h"

namespace launcher {

class NewsShared {
public:
  // The last accepted index (all its posts, in document order), or none.
  void set_index(std::optional<patchcore::NewsIndex> index);
  std::optional<patchcore::NewsIndex> index() const;
  // A copy of the post whose slug equals `slug` byte for byte.
  std::optional<patchcore::NewsPost> find_post(std::string_view slug) const;

  void set_notes(std::vector<NoteItem> items);
  // The first note of that client release.
  std::optional<NoteItem> find_note(std::uint32_t cliver) const;

  // Held around every look-up, write and pruning of files in the news cache folder.
  std::mutex& cache_lock() { return cache_lock_; }

private:
  mutable std::mutex news_lock_;
  std::optional<patchcore::NewsIndex> index_;
  mutable std::mutex notes_lock_;
  std::vector<NoteItem> notes_;
  std::mutex cache_lock_;
};

}  // namespace launcher
