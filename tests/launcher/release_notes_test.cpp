/*
 * Tests how the launcher reads release notes from signed files, caches them and hands them on. A
 * fetch reads latest.json for the newest cliver and then up to ten release files, and returns them
 * oldest first. One release that is missing or invalid is left out, while a network failure fails
 * the whole fetch. The background thread saves a good list to the cache, puts it in the shared
 * state and sends it to the page; after a failure the old cache stays. Tests publish a full server
 * first and then damage single files.
 */
#include "release_notes.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>

#include "EventRecorder.h"
#include "Eventually.h"
#include "FaultServer.h"
#include "NewsServer.h"
#include "TempFolder.h"
#include "endpoints.h"
#include "ReadFile.h"

namespace launcher {
namespace {

namespace fs = std::filesystem;
using patchcore::UpdateError;

// The in-memory update server, with per-path failures, a path whose fetch throws, and
// a count of every fetch.
class NotesRemote : public patchtest::MemoryRemote {
public:
  // Read without the lock, as is throws_at, so tests change both while no fetch is running.
  std::map<std::string, UpdateError> failures;
  // Empty means that no fetch throws, since no test asks for an empty path.
  std::string throws_at;
  // Mutable because fetch is const, and needed because releases are fetched from several threads
  // at once.
  mutable std::mutex lock;
  mutable std::map<std::string, int> fetches;

  // The count comes first, so a fetch that throws or fails is counted too. The lock is released
  // before the rest, so it does not put the fetches in line.
  patchcore::Result<std::string> fetch(std::string_view path, const patchcore::remote::OnBytes& on_bytes) const override {
    {
      std::lock_guard guard(lock);
      ++fetches[std::string(path)];
    }
    if (path == throws_at) throw std::runtime_error("boom");
    if (const auto it = failures.find(std::string(path)); it != failures.end()) return it->second;
    return MemoryRemote::fetch(path, on_bytes);
  }
};

// Empty notes become "Notas " plus the cliver, which lets a test tell from the text which release
// it got.
std::string release_payload(std::uint32_t cliver, const std::string& date = "2026-03-01T12:00:00Z",
                            const std::string& notes = "") {
  return nlohmann::ordered_json{{"cliver", cliver},
                                {"version", "1.0." + std::to_string(cliver)},
                                {"date", date},
                                {"notes", notes.empty() ? "Notas " + std::to_string(cliver) : notes},
                                {"patch", nullptr},
                                {"deleted", nlohmann::json::array()}}
      .dump();
}

// The manifest path is just named here; publish puts no such file on the server.
std::string latest_payload(std::uint32_t cliver) {
  return nlohmann::ordered_json{{"cliver", cliver},
                                {"version", "1.0." + std::to_string(cliver)},
                                {"date", "2026-03-01T12:00:00Z"},
                                {"manifest", "manifests/" + std::to_string(cliver) + ".json"},
                                {"full", nullptr}}
      .dump();
}

std::string release_path(std::uint32_t cliver) { return "releases/" + std::to_string(cliver) + ".json"; }

struct NotesFixture : ::testing::Test {
  launchertest::NewsServer signer;
  std::shared_ptr<NotesRemote> remote = std::make_shared<NotesRemote>();
  testsupport::TempFolder folder;

  // Writes latest.json and releases 1 to newest. Files from an earlier, larger publish stay, so a
  // test that needs an exact set clears them first.
  void publish(std::uint32_t newest) {
    remote->files["latest.json"] = signer.envelope(latest_payload(newest));
    for (std::uint32_t c = 1; c <= newest; ++c) remote->files[release_path(c)] = signer.envelope(release_payload(c));
  }
  std::vector<std::uint32_t> clivers(const std::vector<NoteItem>& notes) {
    std::vector<std::uint32_t> out;
    for (const auto& n : notes) out.push_back(n.cliver);
    return out;
  }
  // Both ends are included: range(16, 25) has ten entries.
  std::vector<std::uint32_t> range(std::uint32_t first, std::uint32_t last) {
    std::vector<std::uint32_t> out;
    for (auto c = first; c <= last; ++c) out.push_back(c);
    return out;
  }
};

TEST_F(NotesFixture, ReadsTheTenNewestReleasesOnceEach) {
  // One server has fewer than ten releases, the other more. With 25 the list starts at 16, because
  // 16 to 25 is ten.
  for (const std::uint32_t newest : {3u, 25u}) {
    remote->files.clear();
    remote->fetches.clear();
    publish(newest);
    auto notes = status::fetch_notes(*remote, signer.key);
    ASSERT_TRUE(notes.ok());
    const auto expected = range(newest == 3 ? 1 : 16, newest);
    EXPECT_EQ(clivers(*notes), expected);
    // The extra fetch is latest.json: 4 paths for three releases, 11 for twenty-five.
    EXPECT_EQ(remote->fetches.size(), expected.size() + 1);
    for (const auto& [path, count] : remote->fetches) EXPECT_EQ(count, 1) << path;
  }
  // The server still holds 25 releases from the last round, so the front is 16. Its date, 12:00
  // UTC, comes back as 09:00 at -03:00.
  EXPECT_EQ(status::fetch_notes(*remote, signer.key)->front(),
            (NoteItem{16, "1.0.16", "2026-03-01T09:00:00-03:00", "Notas 16"}));
  // Cliver 0 means nothing has been released: the result is an empty list, not an error.
  remote->files["latest.json"] = signer.envelope(latest_payload(0));
  EXPECT_TRUE(status::fetch_notes(*remote, signer.key)->empty());
}

TEST_F(NotesFixture, LeavesOutMissingSpoiledAndMismatchedReleases) {
  publish(25);
  remote->files.erase(release_path(20));
  std::string spoiled = signer.envelope(release_payload(21));
  // One changed character is enough: the envelope is no longer the one that was signed.
  spoiled[20] = 'x';
  remote->files[release_path(21)] = spoiled;
  // The signature is good but the other fields are missing.
  remote->files[release_path(22)] = signer.envelope(R"({"cliver":22})");
  // A correctly signed release under another number's path. The cliver inside must match the path,
  // or 19 would appear twice.
  remote->files[release_path(23)] = signer.envelope(release_payload(19));
  auto notes = status::fetch_notes(*remote, signer.key);
  ASSERT_TRUE(notes.ok());
  // Of 16 to 25, the four damaged ones (20 to 23) are gone and no older release is fetched to fill
  // their places.
  EXPECT_EQ(clivers(*notes), (std::vector<std::uint32_t>{16, 17, 18, 19, 24, 25}));
}

TEST_F(NotesFixture, ANetworkFailureOrAThrowingThreadFailsTheWholeFetch) {
  publish(25);
  remote->failures.emplace(release_path(20), UpdateError::network("sem rede"));
  auto notes = status::fetch_notes(*remote, signer.key);
  ASSERT_FALSE(notes.ok());
  EXPECT_EQ(notes.error(), UpdateError::network("sem rede"));

  remote->failures.clear();
  // An exception that escapes a std::thread ends the process, so it has to be caught there and
  // turned into this error.
  remote->throws_at = release_path(18);
  notes = status::fetch_notes(*remote, signer.key);
  ASSERT_FALSE(notes.ok());
  EXPECT_EQ(notes.error(), UpdateError::network("notas: thread abortou"));

  remote->throws_at.clear();
  // Without latest.json there is no newest cliver to start from, so here a missing file is an
  // error, unlike a missing release.
  remote->files.erase("latest.json");
  EXPECT_TRUE(status::fetch_notes(*remote, signer.key).error().is(patchcore::UpdateErrorKind::NotFound));
}

TEST_F(NotesFixture, CutsDatesAndNotesByCharacters) {
  publish(2);
  // 39 letters and one two-byte character make 40 characters in 41 bytes. A cut at 40 bytes would
  // split the last character. The text is no valid time, so it is kept as it stands apart from the
  // cut.
  const std::string long_date = std::string(39, 'd') + "\xc3\xa9" + "tail";
  std::string long_notes;
  for (int i = 0; i < 4001; ++i) long_notes += "\xc3\xa7";  // ç
  remote->files[release_path(2)] = signer.envelope(release_payload(2, long_date, long_notes));
  auto notes = status::fetch_notes(*remote, signer.key);
  ASSERT_EQ(notes->size(), 2u);
  EXPECT_EQ(notes->at(1).date, std::string(39, 'd') + "\xc3\xa9");
  // 4001 characters are cut to 4000, at two bytes each.
  EXPECT_EQ(notes->at(1).notes.size(), 8000u);
}

TEST_F(NotesFixture, TheCacheKeepsTenEntriesAndForgivesBadFiles) {
  const auto game = folder.Path();
  EXPECT_TRUE(status::load_notes_cache(game).empty());
  std::vector<NoteItem> twelve;
  for (std::uint32_t c = 1; c <= 12; ++c) twelve.push_back({c, "1.0.0", "d", "n"});
  // Five characters over the limit of 4000, to show that a list that went through the cache is cut
  // as well.
  twelve[0].notes = std::string(4005, 'x');
  ASSERT_FALSE(status::save_notes_cache(game, twelve));
  auto loaded = status::load_notes_cache(game);
  ASSERT_EQ(loaded.size(), 10u);
  EXPECT_EQ(loaded[0].notes.size(), 4000u);
  // The first ten entries are kept, clivers 1 to 10, not the last ten.
  EXPECT_EQ(loaded[9].cliver, 10u);

  // Broken JSON, and below it valid JSON that is not an array: both read as an empty cache.
  folder.Write("launcher_cache/notes.json", "[{\"cliver\":1,");
  EXPECT_TRUE(status::load_notes_cache(game).empty());
  folder.Write("launcher_cache/notes.json", R"({"cliver":1})");
  EXPECT_TRUE(status::load_notes_cache(game).empty());

  fs::remove(game / "launcher_cache/notes.json");
  // A folder that is not empty stands where the file should go, so the save cannot succeed and
  // must report it.
  fs::create_directories(game / "launcher_cache/notes.json/x");
  EXPECT_TRUE(status::save_notes_cache(game, twelve));
}

std::string read_text(const fs::path& path) {
  return testsupport::ReadFile(path);
}

TEST_F(NotesFixture, TheThreadCachesSharesAndSendsOrKeepsTheOldList) {
  const auto game = folder.Path();
  publish(3);
  launchertest::EventRecorder events;
  auto shared = std::make_shared<NewsShared>();
  auto state = status::start_notes_thread(remote, signer.key, game, events.sink(), open_launcher_log(game), shared);
  // The state is 0 while the thread works, then 1 for success or 2 for failure. The checks below
  // do not wait any further, so event, cache, shared list and log must be done before it changes.
  ASSERT_TRUE(launchertest::eventually([&] { return *state != 0; }));
  EXPECT_EQ(*state, 1);
  ASSERT_EQ(events.events().size(), 1u);
  const auto sent = std::get<NotesEv>(events.events()[0]).items;
  EXPECT_EQ(clivers(sent), range(1, 3));
  EXPECT_EQ(status::load_notes_cache(game), sent);
  EXPECT_EQ(shared->find_note(2)->notes, "Notas 2");
  EXPECT_NE(read_text(game / "launcher.log").find(" notas: 3 releases ("), std::string::npos);

  // The second run meets a failure: it sends no event, leaves the cache from the first run as it
  // was and logs the reason.
  remote->failures.emplace(release_path(2), UpdateError::network("sem rede"));
  launchertest::EventRecorder again;
  state = status::start_notes_thread(remote, signer.key, game, again.sink(), open_launcher_log(game), shared);
  ASSERT_TRUE(launchertest::eventually([&] { return *state != 0; }));
  EXPECT_EQ(*state, 2);
  EXPECT_TRUE(again.events().empty());
  EXPECT_EQ(status::load_notes_cache(game), sent);
  EXPECT_NE(read_text(game / "launcher.log").find(" notas: " + UpdateError::network("sem rede").display() + "\r\n"),
            std::string::npos);
}

// Over HTTP: the server holds every release request until all ten are open at once.
TEST_F(NotesFixture, ReleasesAreFetchedInParallel) {
  publish(25);
  // These locals are declared before the server, so they are destroyed after it; its script holds
  // references to them.
  std::mutex lock;
  std::condition_variable all_open;
  int open = 0;
  patchtest::FaultServer server;
  server.script([&](const patchtest::FaultRequest& request, int) -> std::optional<patchtest::FaultReply> {
    const auto body = remote->files.at(request.path);
    if (request.path.rfind("releases/", 0) == 0) {
      std::unique_lock guard(lock);
      ++open;
      all_open.notify_all();
      // Fetching one by one would never reach ten open requests. The time limit turns that into a
      // 500 and a failed test instead of a hang.
      if (!all_open.wait_for(guard, std::chrono::seconds(60), [&] { return open >= 10; }))
        return patchtest::reply(500, "not parallel");
    }
    return patchtest::reply(200, body);
  });
  const auto http = build_http_remote({server.base_url()});
  auto notes = status::fetch_notes(*http, signer.key);
  ASSERT_TRUE(notes.ok()) << notes.error().display();
  EXPECT_EQ(clivers(*notes), range(16, 25));
  // A count of one each also shows that no release was asked for again.
  for (std::uint32_t c = 16; c <= 25; ++c) EXPECT_EQ(server.count(release_path(c)), 1) << c;
}

}  // namespace
}  // namespace launcher
