// The news thread's refresh on an in-memory server: the feed's size and order, the cache
// of the index and covers, limits, a missing index, a network failure and pruning.
#include "news_feed.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "EventRecorder.h"
#include "NewsServer.h"
#include "TempFolder.h"
#include "news_cache.h"
#include "patchcore/news/asset_path.h"
#include "ReadFile.h"

namespace launchertest {
namespace {

namespace fs = std::filesystem;
using namespace launcher;

std::string read_file_text(const fs::path& path) {
  return testsupport::ReadFile(path);
}

void write_file_text(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string png(std::size_t size, char fill) { return "\x89PNG" + std::string(size - 4, fill); }

class NewsRefresh : public ::testing::Test {
protected:
  testsupport::TempFolder folder;
  fs::path game = folder.Path() / "game";
  fs::path cache = news::cache_folder(game);
  NewsServer server;
  EventRecorder recorder;
  NewsShared shared;

  void run_refresh() {
    news::refresh(shared, *server.remote, server.key, game, recorder.sink(), open_launcher_log(game));
  }
  std::string log() const { return read_file_text(game / "launcher.log"); }
  std::vector<std::vector<FeedItem>> feeds() const {
    std::vector<std::vector<FeedItem>> out;
    for (const auto& feed : recorder.of_type<FeedEv>()) out.push_back(feed.items);
    return out;
  }
  std::set<std::string> cache_names() const {
    std::set<std::string> names;
    if (fs::exists(cache))
      for (const auto& entry : fs::directory_iterator(cache)) names.insert(entry.path().filename().string());
    return names;
  }
  static std::string cache_name(const std::string& asset_path) { return asset_path.substr(std::string("news/files/").size()); }
};

TEST_F(NewsRefresh, ThirtyNewestPostsWithTheFirstThreeCoversFetched) {
  std::vector<nlohmann::ordered_json> posts;
  std::vector<std::string> covers;
  for (int day = 1; day <= 31; ++day) {
    char date[32];
    std::snprintf(date, sizeof date, "2025-01-%02dT12:00:00Z", day);
    auto post = server.post("dia-" + std::to_string(100 + day), date, day % 3 == 0 ? "event" : "news");
    covers.push_back(server.put_file(png(100, static_cast<char>(day)), "png"));
    post["cover"] = covers.back();
    posts.push_back(post);
  }
  posts.push_back(server.post("a-mesma-hora", "2025-01-31T09:00:00-03:00", "warn"));  // the instant of dia-131
  posts.push_back(server.post("patch-1.4.2", "2025-02-01T00:00:00Z", "patch"));
  const std::string index_bytes = server.publish(posts);
  write_file_text(cache / "lixo.tmp", "x");
  fs::create_directories(cache / "pasta");

  run_refresh();
  const auto sent = feeds();
  ASSERT_EQ(sent.size(), 2u);  // without covers, then with the three downloaded
  ASSERT_EQ(sent[0].size(), 30u);
  EXPECT_EQ(sent[0][0].slug, "dia-131");
  EXPECT_EQ(sent[0][1].slug, "a-mesma-hora");
  EXPECT_EQ(sent[0][1].kind, PostKind::Warn);
  EXPECT_EQ(sent[0][1].date, "2025-01-31");
  EXPECT_EQ(sent[0][29].slug, "dia-103");  // dia-101 and dia-102 are the oldest
  for (const auto& item : sent[0]) EXPECT_FALSE(item.image);
  for (std::size_t i = 0; i < sent[1].size(); ++i) {
    const bool fetched = i == 0 || i == 2 || i == 3;  // the warning has no cover
    EXPECT_EQ(sent[1][i].image.has_value(), fetched) << i;
  }
  EXPECT_EQ(*sent[1][0].image, "cache/news/" + cache_name(covers[30]));
  EXPECT_NE(log().find(" noticias: 30 na lista\r\n"), std::string::npos) << log();
  EXPECT_EQ(read_file_text(cache / "index.json"), index_bytes);
  ASSERT_TRUE(shared.index());
  EXPECT_EQ(shared.index()->posts.size(), 33u);
  EXPECT_EQ(cache_names(), (std::set<std::string>{"index.json", "pasta", cache_name(covers[30]), cache_name(covers[29]),
                                                  cache_name(covers[28])}));

  // The next start shows the cached feed with its cached covers before any fetch.
  NewsShared next;
  server.remote->failure = patchcore::UpdateError::network("sem rede");
  EventRecorder again;
  news::refresh(next, *server.remote, server.key, game, again.sink(), open_launcher_log(game));
  const auto cached = again.of_type<FeedEv>();
  ASSERT_EQ(cached.size(), 1u);
  EXPECT_EQ(cached[0].items, sent[1]);
  EXPECT_NE(log().find(" noticias: Network("), std::string::npos) << log();
}

TEST_F(NewsRefresh, IndexOfOneMebibyteIsReadAndOneByteMoreIsRefused) {
  for (const std::size_t size : {news::kIndexLimit, news::kIndexLimit + 1}) {
    server.publish({server.post("uma", "2025-01-01T00:00:00Z")}, size);
    ASSERT_EQ(server.remote->files["news/index.json"].size(), size);
    fs::remove_all(cache);
    NewsShared fresh;
    EventRecorder events;
    news::refresh(fresh, *server.remote, server.key, game, events.sink(), open_launcher_log(game));
    EXPECT_EQ(fresh.index().has_value(), size == news::kIndexLimit);
  }
  EXPECT_NE(log().find(" noticias: indice recusado (1048577 bytes; tamanho, assinatura ou formato)\r\n"),
            std::string::npos) << log();
  EXPECT_EQ(log().find("(1048576 bytes"), std::string::npos);
}

TEST_F(NewsRefresh, RejectedIndexChangesNothing) {
  server.publish({server.post("boa", "2025-01-01T00:00:00Z")});
  run_refresh();
  const auto cached_index = read_file_text(cache / "index.json");
  server.publish({server.post("Ruim", "2025-01-01T00:00:00Z")});  // fails validation
  EventRecorder events;
  news::refresh(shared, *server.remote, server.key, game, events.sink(), open_launcher_log(game));
  EXPECT_EQ(read_file_text(cache / "index.json"), cached_index);
  EXPECT_EQ(shared.index()->posts[0].slug, "boa");
  EXPECT_EQ(events.of_type<FeedEv>().size(), 1u);  // the cached one only
  server.remote->files["news/index.json"] = server.envelope("{}").substr(1);
  news::refresh(shared, *server.remote, server.key, game, events.sink(), open_launcher_log(game));
  EXPECT_EQ(shared.index()->posts[0].slug, "boa");
}

// "index.json" is read and written only under the cache lock, so that two writers of the
// cache never interleave. A named pipe in its place holds the refresh inside the read, or
// inside the write of the temporary file, until the test opens the pipe's other end; the
// cache lock must be taken at that moment.
class NewsIndexLock : public NewsRefresh {
protected:
  // Puts a pipe at `name` in the cache, before the refresh starts: made after, it could come
  // too late for the refresh, which would never open it.
  bool make_pipe(const std::string& name) {
    fs::create_directories(cache);
    return ::mkfifo((cache / name).c_str(), 0600) == 0;
  }
  // Opens the pipe's other end (`mode`) once the refresh opens it.
  int open_when_reached(const std::string& name, int mode) { return ::open((cache / name).c_str(), mode | O_CLOEXEC); }
  bool cache_locked() {
    if (!shared.cache_lock().try_lock()) return true;
    shared.cache_lock().unlock();
    return false;
  }
};

TEST_F(NewsIndexLock, TheCachedIndexIsReadUnderTheLock) {
  const std::string index_bytes = server.publish({server.post("uma", "2025-01-01T00:00:00Z")});
  ASSERT_TRUE(make_pipe("index.json"));
  std::thread refresh([&] { run_refresh(); });
  const int pipe = open_when_reached("index.json", O_WRONLY);
  EXPECT_GE(pipe, 0);
  EXPECT_TRUE(cache_locked()) << "the cached index read outside the cache lock";
  if (pipe >= 0) {
    EXPECT_EQ(::write(pipe, index_bytes.data(), index_bytes.size()), static_cast<ssize_t>(index_bytes.size()));
    ::close(pipe);
  }
  refresh.join();
  ASSERT_FALSE(feeds().empty());
  EXPECT_EQ(feeds().front().size(), 1u) << "the feed from the cached index";
  EXPECT_EQ(read_file_text(cache / "index.json"), index_bytes);
}

// The first refresh is held inside its write (an index larger than the pipe holds); a second
// one started then finds the lock taken and writes after it, so the pipe holds exactly one
// index and the cache ends with a whole one.
TEST_F(NewsIndexLock, TwoRefreshesWriteTheIndexOneAfterTheOther) {
  const std::string index_bytes = server.publish({server.post("uma", "2025-01-01T00:00:00Z")}, 256 * 1024);
  ASSERT_TRUE(make_pipe("index.json.tmp"));
  std::thread first([&] { run_refresh(); });
  const int pipe = open_when_reached("index.json.tmp", O_RDONLY);
  if (pipe < 0) {
    first.join();
    FAIL() << "no pipe in the cache folder";
  }
  EXPECT_TRUE(cache_locked()) << "the index written outside the cache lock";
  std::thread second([&] { run_refresh(); });
  std::string written;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipe, buffer, sizeof buffer)) > 0;) written.append(buffer, static_cast<std::size_t>(n));
  ::close(pipe);
  first.join();
  second.join();
  EXPECT_EQ(written, index_bytes) << "one writer's index in the temporary file";
  EXPECT_EQ(read_file_text(cache / "index.json"), index_bytes);
}

TEST_F(NewsRefresh, MissingIndexEmptiesFeedIndexAndCache) {
  auto post = server.post("uma", "2025-01-01T00:00:00Z");
  post["cover"] = server.put_file(png(10, 'c'), "png");
  server.publish({post});
  run_refresh();
  write_file_text(cache / "lixo", "x");
  fs::create_directories(cache / "pasta");
  server.remote->files.erase("news/index.json");

  run_refresh();
  EXPECT_TRUE(feeds().back().empty());
  EXPECT_FALSE(shared.index());
  EXPECT_EQ(cache_names(), std::set<std::string>{"pasta"});
  EXPECT_NE(log().find(" noticias: nenhum indice publicado; cache de noticias apagado\r\n"), std::string::npos);
}

TEST_F(NewsRefresh, AlteredOrOversizedCachedImagesAreDeletedOnLookUp) {
  auto post = server.post("uma", "2025-01-01T00:00:00Z");
  const auto exact = server.put_file(png(news::kImageLimit, 'e'), "png");
  const auto over = server.put_file(png(news::kImageLimit + 1, 'o'), "png");
  post["cover"] = exact;
  server.publish({post});
  run_refresh();
  EXPECT_EQ(feeds().back()[0].image, "cache/news/" + cache_name(exact));

  // An oversized download is refused and never written; found in the cache it is deleted.
  EXPECT_FALSE(news::asset_url(cache, over, *server.remote, shared));
  EXPECT_FALSE(fs::exists(cache / cache_name(over)));
  write_file_text(cache / cache_name(over), server.remote->files[over]);
  EXPECT_FALSE(news::cached_asset_url(cache, over, shared));
  EXPECT_FALSE(fs::exists(cache / cache_name(over)));

  // An altered cover is deleted, and the cached feed shows no image for it.
  write_file_text(cache / cache_name(exact), png(20, 'x'));
  server.remote->failure = patchcore::UpdateError::network("sem rede");
  NewsShared next;
  EventRecorder again;
  news::refresh(next, *server.remote, server.key, game, again.sink(), open_launcher_log(game));
  EXPECT_FALSE(again.of_type<FeedEv>().at(0).items.at(0).image);
  EXPECT_FALSE(fs::exists(cache / cache_name(exact)));
}

TEST(NewsFeedItems, DatesAndLinks) {
  EXPECT_EQ(news::display_date("2025-03-01T02:30:00Z"), "2025-02-28");
  EXPECT_EQ(news::display_date("2025-06-10"), "2025-06-10");
  EXPECT_EQ(news::display_date("ontem"), "");
  EXPECT_EQ(news::display_date("20250610"), "");

  patchcore::NewsPost post;
  post.slug = "s";
  post.kind = patchcore::NewsKind::Warn;
  post.title = "T";
  post.date = "2025-03-01T02:30:00Z";
  post.url = "ftp://example.org/x";
  EXPECT_EQ(news::feed_item(post), (FeedItem{PostKind::Warn, "2025-02-28", "T", {}, {}, {}, "s"}));
  post.url = "https://example.org/x";
  post.summary = "r";
  EXPECT_EQ(news::feed_item(post), (FeedItem{PostKind::Warn, "2025-02-28", "T", "r", "https://example.org/x", {}, "s"}));
  for (auto [kind, word] : {std::pair{patchcore::NewsKind::News, PostKind::News}, {patchcore::NewsKind::Event, PostKind::Event},
                            {patchcore::NewsKind::Warn, PostKind::Warn}, {patchcore::NewsKind::Patch, PostKind::Patch}})
    EXPECT_EQ(news::post_kind(kind), word);
}

}  // namespace
}  // namespace launchertest
