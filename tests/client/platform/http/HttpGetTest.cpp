// HTTP GET against real servers on loopback: Python's http.server, and nginx over TLS.
#include "platform/http/HttpGet.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "FaultServer.h"
#include "StaticHttpServer.h"
#include "TempFolder.h"
#include "TlsServer.h"
#include "game/core/data/FetchUrlText.h"

extern char** environ;

namespace {

class HttpGetTest : public ::testing::Test {
protected:
  testsupport::TempFolder folder;
  testsupport::StaticHttpServer server{folder.Path()};
};

TEST_F(HttpGetTest, FetchesShortTextsAndCutsLongOnes) {
  ASSERT_GT(server.Port(), 0);
  folder.Write("status.txt", "Online: 1234\n");
  folder.Write("big.txt", std::string(5000, 'z'));

  const auto small = platform::HttpGet(server.Url("status.txt"));
  ASSERT_TRUE(small.ok) << small.error;
  EXPECT_EQ(small.status, 200);
  EXPECT_EQ(small.body, "Online: 1234\n");

  platform::HttpGetOptions options;
  options.maxBytes = 100;
  const auto cut = platform::HttpGet(server.Url("big.txt"), options);
  ASSERT_TRUE(cut.ok) << cut.error;
  EXPECT_TRUE(cut.truncated);
  EXPECT_EQ(cut.body, std::string(100, 'z'));

  char buffer[kFetchBufferSize];
  ASSERT_TRUE(FetchUrlText(server.Url("status.txt").c_str(), buffer));
  EXPECT_STREQ(buffer, "Online: 1234\n");
  ASSERT_TRUE(FetchUrlText(server.Url("big.txt").c_str(), buffer));
  EXPECT_EQ(std::string(buffer), std::string(1023, 'z'));
}

bool CurlMapped() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find("/libcurl") != std::string::npos) return true;
  return false;
}

// The client starts without libcurl and its libraries: the first fetch loads it. (Each test
// runs in a process of its own, so no earlier fetch loaded it.)
TEST_F(HttpGetTest, LibcurlIsLoadedByTheFirstFetchOnly) {
  ASSERT_GT(server.Port(), 0);
  folder.Write("status.txt", "Online: 1\n");
  EXPECT_FALSE(CurlMapped());
  const auto first = platform::HttpGet(server.Url("status.txt"));
  ASSERT_TRUE(first.ok) << first.error;
  EXPECT_TRUE(CurlMapped());
  EXPECT_TRUE(platform::HttpGet(server.Url("status.txt")).ok);
}

// A preload started before the first fetch maps libcurl by itself; the fetch that follows
// (whether the worker has finished or not) uses the one library.
TEST_F(HttpGetTest, APreloadLoadsLibcurlForTheFetchThatFollows) {
  ASSERT_GT(server.Port(), 0);
  folder.Write("status.txt", "Online: 2\n");
  ASSERT_FALSE(CurlMapped());
  platform::PreloadHttp();
  platform::PreloadHttp();
  const auto fetched = platform::HttpGet(server.Url("status.txt"));
  ASSERT_TRUE(fetched.ok) << fetched.error;
  EXPECT_EQ(fetched.body, "Online: 2\n");
  EXPECT_TRUE(CurlMapped());
}

TEST_F(HttpGetTest, FailuresGiveNothing) {
  ASSERT_GT(server.Port(), 0);
  const auto missing = platform::HttpGet(server.Url("missing.txt"));
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.status, 404);
  EXPECT_TRUE(missing.body.empty());

  char buffer[kFetchBufferSize] = "old";
  EXPECT_FALSE(FetchUrlText(server.Url("missing.txt").c_str(), buffer));
  EXPECT_STREQ(buffer, "");
  EXPECT_FALSE(FetchUrlText("file:///etc/hostname", buffer));
  EXPECT_FALSE(FetchUrlText("", buffer));
}

TEST(HttpGetTimeoutTest, AServerThatNeverAnswersTimesOut) {
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  socklen_t length = sizeof address;
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  platform::HttpGetOptions options;
  options.timeoutMs = 300;
  const auto result = platform::HttpGet("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/", options);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.status, 0);
  EXPECT_FALSE(result.error.empty());
  close(listener);
}

// An exchange begun over TLS never goes on in the clear: a redirect to http is refused before
// the plain server is asked, while one that stays on https is followed.
TEST(HttpGetTlsTest, RedirectsFromHttpsToHttpAreRefused) {
  patchtest::FaultServer plain;
  plain.script([](const patchtest::FaultRequest&, int) { return patchtest::reply(200, "in the clear"); });
  const auto root = patchtest::make_shared_folder("client-redirect");
  std::ofstream(root / "status.txt") << "Online: 7\n";
  std::filesystem::permissions(root / "status.txt", std::filesystem::perms::others_read,
                               std::filesystem::perm_options::add);
  {
    patchtest::TlsServer tls(root, "    location = /clear.txt { return 302 " + plain.base_url("status.txt") + "; }\n"
                                   "    location = /moved.txt { return 302 /status.txt; }\n");
    const auto moved = platform::HttpGet(tls.base_url("moved.txt"));
    ASSERT_TRUE(moved.ok) << moved.error;
    EXPECT_EQ(moved.body, "Online: 7\n");

    const auto clear = platform::HttpGet(tls.base_url("clear.txt"));
    EXPECT_FALSE(clear.ok);
    EXPECT_EQ(clear.error, "redirect away from https refused");
    EXPECT_TRUE(clear.body.empty());
    EXPECT_EQ(plain.count("status.txt"), 0);
  }
  std::filesystem::remove_all(root);
}

}  // namespace
