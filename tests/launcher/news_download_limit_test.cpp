// Oversized news files from a real server (nginx over TLS on loopback): the index, a post
// body and a cover each stop downloading just past their limit, with the same outcome as a
// file one byte too large.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "EventRecorder.h"
#include "Eventually.h"
#include "TlsServer.h"
#include "endpoints.h"
#include "news_cache.h"
#include "news_feed.h"
#include "patchcore/news/asset_path.h"
#include "read_file.h"

namespace launchertest {
namespace {

namespace fs = std::filesystem;
using namespace launcher;

// Far above every limit.
constexpr std::uint64_t kServedBytes = 60ull << 20;
// nginx counts the bytes it hands to the kernel, and between it and a client that stops
// reading the socket buffers and the HTTP/2 window take in up to 32 MiB (tcp_rmem's maximum
// on some machines, curl's window) before the client has closed. Past the first 3 MiB, more
// than any limit, the server sends 4 MiB a second: what it counts is then what the client
// took before it stopped, plus a trickle, on any machine. A client that read the whole body
// would take all of it.
constexpr const char* kSlowPastTheLimits = "limit_rate_after 3m; limit_rate 4m;";

class NewsDownloadLimit : public ::testing::Test {
protected:
  fs::path scratch = patchtest::make_shared_folder("news-limit");
  fs::path site = scratch / "site";
  fs::path game = scratch / "game";
  std::string huge = std::string(kServedBytes, ' ');
  std::string hash = patchcore::news::sha256_hex(huge);

  NewsDownloadLimit() {
    fs::create_directories(game);
    fs::create_directories(game);
    fs::create_directories(site / "news/files");
    for (const std::string& name : {std::string("index.json"), "files/" + hash + ".md", "files/" + hash + ".png"})
      std::ofstream(site / "news" / name, std::ios::binary) << huge;
    for (const auto& entry : fs::recursive_directory_iterator(site))
      fs::permissions(entry.path(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
  }
  ~NewsDownloadLimit() override {
    std::error_code ec;
    fs::remove_all(scratch, ec);
  }

  // The body bytes nginx reports for the request of `path`: the combined log format has
  // them after the quoted request line and the status.
  static std::optional<std::uint64_t> bytes_sent(const fs::path& access_log, const std::string& path) {
    const std::string text = read_file(access_log).value_or("");
    const auto request = text.find("\"GET /" + path + " HTTP/");
    const auto quote = request == std::string::npos ? request : text.find('"', request + 1);
    if (quote == std::string::npos) return std::nullopt;
    std::istringstream fields(text.substr(quote + 1));
    int status = 0;
    std::uint64_t bytes = 0;
    if (!(fields >> status >> bytes) || status != 200) return std::nullopt;
    return bytes;
  }
};

TEST_F(NewsDownloadLimit, OversizedIndexBodyAndCoverStopEarlyAndAreRefused) {
  const fs::path access_log = scratch / "access.log";
  patchtest::TlsServer server(site, "access_log " + access_log.string() + "; " + kSlowPastTheLimits);
  const fs::path cache = news::cache_folder(game);
  {
    // A remote as the news thread and the post viewer have, gone when they end: its
    // connections close with it, and nginx logs what it sent.
    const auto remote = update::news_remote({server.base_url()});
    NewsShared shared;
    EventRecorder events;
    news::refresh(shared, *remote, patchcore::sign::VerifyingKey{}, game, events.sink(), open_launcher_log(game));
    EXPECT_NE(read_file(game / "launcher.log")
                  .value_or("")
                  .find(" noticias: indice recusado (1048577 bytes; tamanho, assinatura ou formato)\r\n"),
              std::string::npos)
        << read_file(game / "launcher.log").value_or("");
    EXPECT_FALSE(shared.index().has_value());
    EXPECT_FALSE(news::ensure_asset(cache, "news/files/" + hash + ".md", *remote, news::kBodyLimit, shared));
    EXPECT_FALSE(news::asset_url(cache, "news/files/" + hash + ".png", *remote, shared));
  }
  EXPECT_FALSE(fs::exists(cache / (hash + ".md")));
  EXPECT_FALSE(fs::exists(cache / (hash + ".png")));

  for (const std::string& path : {std::string("news/index.json"), "news/files/" + hash + ".md", "news/files/" + hash + ".png"}) {
    SCOPED_TRACE(path);
    std::optional<std::uint64_t> sent;
    ASSERT_TRUE(eventually([&] { return (sent = bytes_sent(access_log, path)).has_value(); }))
        << read_file(access_log).value_or("");
    EXPECT_LT(*sent, kServedBytes / 2) << "the transfer went on past the limit";
  }
}

}  // namespace
}  // namespace launchertest
