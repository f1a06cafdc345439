#pragma once
// The release notes: the cached list at start, then a thread that reads the signed latest
// document and the ten newest release documents at once, caches their notes in
// "launcher_cache/notes.json" and sends them to the page.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <system_error>
#include <variant>
#include <vector>

#include "app_event.h"
#include "event.h"
#include "launcher_log.h"
#include "news_shared.h"
#include "patchcore/documents/records.h"
#include "patchcore/remote/remote.h"
#include "patchcore/sign/signed.h"

namespace launcher::status {

inline constexpr std::size_t kMaxNotes = 10;
inline constexpr std::size_t kMaxNoteChars = 4000;
inline constexpr std::size_t kMaxDateChars = 40;

using RemoteHandle = std::shared_ptr<const patchcore::remote::Remote>;
// The notes thread's status: 0 running, 1 finished with a new list, 2 failed.
using NotesStatus = std::shared_ptr<std::atomic<std::uint8_t>>;

// Up to ten notes, ascending by release. Missing, badly signed, unreadable or mismatched
// release documents are left out; any other failure fails the whole fetch.
patchcore::Result<std::vector<NoteItem>> fetch_notes(const patchcore::remote::Remote& remote,
                                                     const patchcore::sign::VerifyingKey& key);

// One release document per number, all fetched at once; results in the numbers' order.
std::vector<patchcore::Result<patchcore::Release>> fetch_releases_parallel(const std::vector<std::uint32_t>& clivers,
                                                                           const patchcore::remote::Remote& remote,
                                                                           const patchcore::sign::VerifyingKey& key);

std::vector<NoteItem> load_notes_cache(const std::filesystem::path& game_dir);
std::error_code save_notes_cache(const std::filesystem::path& game_dir, const std::vector<NoteItem>& notes);

// Starts the notes thread (detached; it ends after one fetch) and returns its status.
NotesStatus start_notes_thread(RemoteHandle remote, const patchcore::sign::VerifyingKey& key,
                               const std::filesystem::path& game_dir, const EventSink& sink, const LogHandle& log,
                               std::shared_ptr<NewsShared> news);

}  // namespace launcher::status

namespace launcher {

patchcore::Result<patchcore::Release> thread_release_fetch(std::uint32_t cliver,
                                                           const patchcore::remote::Remote& remote,
                                                           const patchcore::sign::VerifyingKey& key);

void thread_release_notes(status::RemoteHandle remote, patchcore::sign::VerifyingKey key,
                          std::filesystem::path game_dir, EventSink sink, LogHandle log,
                          std::shared_ptr<NewsShared> news, status::NotesStatus status);

}  // namespace launcher
