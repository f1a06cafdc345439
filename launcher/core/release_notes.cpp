/*
 * Fetches the notes of the newest releases, publishes them and keeps a copy on disk. The latest
 * document names the newest client release, a run of numbers ending there is fetched in parallel,
 * and the releases that pass their checks become notes. The outcome goes to the shared state, to
 * the page as an event, and into a status byte: 0 while running, 1 after success, 2 after a failed
 * fetch.
 */
#include "release_notes.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <optional>
#include <string>
#include <thread>

#include "patchcore/news/post_date.h"
#include "read_file.h"
#include "utf8_text.h"
#include "write_atomic.h"

namespace launcher {

namespace fs = std::filesystem;
using patchcore::Release;
using patchcore::Result;
using patchcore::UpdateError;
using patchcore::UpdateErrorKind;

namespace {

fs::path notes_cache_path(const fs::path& game_dir) { return game_dir / "launcher_cache" / "notes.json"; }

// A date that cannot be formatted is shown as the release wrote it; either form is cut to the same
// length.
NoteItem note_from_release(const Release& release) {
  auto date = patchcore::news::format_post_date(release.date);
  return NoteItem{release.cliver, release.version.to_string(),
                  first_chars(date.ok() ? *date : release.date, status::kMaxDateChars),
                  first_chars(release.notes, status::kMaxNoteChars)};
}

// Releases the server may simply lack or have spoiled; a failure of the network or of a
// file is the fetch's failure.
bool skippable(const UpdateError& error) {
  return error.is(UpdateErrorKind::NotFound) || error.is(UpdateErrorKind::BadSignature) ||
         error.is(UpdateErrorKind::Other);
}

}  // namespace

// The signature is checked here, but not that the document belongs to the number asked for;
// fetch_notes compares that.
Result<Release> thread_release_fetch(std::uint32_t cliver, const patchcore::remote::Remote& remote,
                                     const patchcore::sign::VerifyingKey& key) {
  auto bytes = remote.fetch("releases/" + std::to_string(cliver) + ".json", nullptr);
  if (!bytes.ok()) return bytes.error();
  return patchcore::sign::open_signed<Release>(*bytes, key);
}

namespace status {

// Gives one result per requested number, in the order of `clivers`, whichever thread finishes
// first.
std::vector<Result<Release>> fetch_releases_parallel(const std::vector<std::uint32_t>& clivers,
                                                     const patchcore::remote::Remote& remote,
                                                     const patchcore::sign::VerifyingKey& key) {
  // Sized before any thread starts and never resized, so each thread fills its own slot without a
  // lock.
  std::vector<std::optional<Result<Release>>> slots(clivers.size());
  {
    // Leaving this scope joins the threads, so the slots are complete before they are read and the
    // captured references stay valid. The index is captured by copy because the loop keeps
    // changing it.
    std::vector<std::jthread> threads;
    threads.reserve(clivers.size());
    for (std::size_t i = 0; i < clivers.size(); ++i)
      threads.emplace_back([&, i] {
        try {
          slots[i].emplace(thread_release_fetch(clivers[i], remote, key));
        } catch (...) {
          // An escaping exception would end the process. Filling the slot here also makes the
          // dereference below valid, and the network error makes fetch_notes fail as a whole.
          slots[i].emplace(UpdateError::network("notas: thread abortou"));
        }
      });
  }
  std::vector<Result<Release>> results;
  results.reserve(slots.size());
  for (auto& slot : slots) results.push_back(std::move(*slot));
  return results;
}

Result<std::vector<NoteItem>> fetch_notes(const patchcore::remote::Remote& remote,
                                          const patchcore::sign::VerifyingKey& key) {
  auto latest_bytes = remote.fetch("latest.json", nullptr);
  if (!latest_bytes.ok()) return latest_bytes.error();
  auto latest = patchcore::sign::open_signed<patchcore::Latest>(*latest_bytes, key);
  if (!latest.ok()) return latest.error();

  std::vector<std::uint32_t> clivers;
  const std::uint32_t newest = latest->cliver;
  // The 64-bit signed subtraction keeps a small number from wrapping: if kMaxNotes were 10, newest
  // 3 would give -6, raised to 1, and so releases 1 to 3. The test against 0 ends the loop when
  // `newest` is the largest 32-bit value, where ++c wraps to 0. A newest of 0 gives an empty list.
  for (std::uint32_t c = std::max<std::int64_t>(1, std::int64_t(newest) - (kMaxNotes - 1)); c != 0 && c <= newest; ++c)
    clivers.push_back(c);

  auto results = fetch_releases_parallel(clivers, remote, key);
  std::vector<NoteItem> notes;
  for (std::size_t i = 0; i < results.size(); ++i) {
    if (!results[i].ok()) {
      // A gap in the run costs only that note; any other error drops the notes already gathered.
      if (skippable(results[i].error())) continue;
      return results[i].error();
    }
    // A properly signed release served under another number is left out, as it could otherwise
    // appear twice. The notes stay in ascending order of release.
    if (results[i]->cliver != clivers[i]) continue;
    notes.push_back(note_from_release(*results[i]));
  }
  return notes;
}

// A missing or unreadable cache counts as empty. The limits on count and length are applied again,
// since the file may hold more than a fetch would give.
std::vector<NoteItem> load_notes_cache(const fs::path& game_dir) {
  const auto bytes = read_file(notes_cache_path(game_dir));
  if (!bytes) return {};
  auto parsed = patchcore::NoteItem::list_from_json(*bytes);
  if (!parsed.ok()) return {};
  std::vector<NoteItem> notes;
  for (auto& item : parsed.value()) {
    if (notes.size() == kMaxNotes) break;
    notes.push_back(NoteItem{item.cliver, std::move(item.version), std::move(item.date),
                             first_chars(item.notes, kMaxNoteChars)});
  }
  return notes;
}

std::error_code save_notes_cache(const fs::path& game_dir, const std::vector<NoteItem>& notes) {
  std::error_code ec;
  // The folder may not exist yet, as the news thread creates it only when it stores something; an
  // existing folder is no error.
  fs::create_directories(game_dir / "launcher_cache", ec);
  if (ec) return ec;
  std::vector<patchcore::NoteItem> records;
  for (const auto& note : notes) records.push_back({note.cliver, note.version, note.date, note.notes});
  return write_atomic(notes_cache_path(game_dir), patchcore::NoteItem::list_to_json(records));
}

NotesStatus start_notes_thread(RemoteHandle remote, const patchcore::sign::VerifyingKey& key,
                               const fs::path& game_dir, const EventSink& sink, const LogHandle& log,
                               std::shared_ptr<NewsShared> news) {
  // Shared ownership lets the caller poll the status while the detached thread still holds it.
  auto status = std::make_shared<std::atomic<std::uint8_t>>(0);
  std::thread(thread_release_notes, std::move(remote), key, game_dir, sink, log, std::move(news), status).detach();
  return status;
}

}  // namespace status

void thread_release_notes(status::RemoteHandle remote, patchcore::sign::VerifyingKey key, fs::path game_dir,
                          EventSink sink, LogHandle log, std::shared_ptr<NewsShared> news,
                          status::NotesStatus status) {
  const auto started = std::chrono::steady_clock::now();
  auto notes = status::fetch_notes(*remote, key);
  if (!notes.ok()) {
    log_line(log, "notas: " + notes.error().display());
    // On failure the disk copy and the shared notes stay untouched, and no event is sent.
    status->exchange(2);
    return;
  }
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
  log_line(log, "notas: " + std::to_string(notes->size()) + " releases (" + std::to_string(elapsed) + " ms)");
  // A failed write is only logged, because the notes in memory can still be shown.
  if (const auto ec = status::save_notes_cache(game_dir, *notes))
    log_line(log, "notas: cache nao gravado: " + ec.message());
  // The shared state is filled before the event goes out, so open_note can find a note as soon as
  // the page lists it. This call copies the notes, which leaves them to be moved into the event.
  news->set_notes(*notes);
  sink(NotesEv{std::move(*notes)});
  // Set last, so a reader that sees 1 knows that the notes are already published.
  status->exchange(1);
}

}  // namespace launcher
