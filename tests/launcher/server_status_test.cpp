/*
 * Tests how the launcher learns whether the game server is online. status_from_document turns the
 * body of status.json into a StatusEv, and whatever it cannot accept counts as offline with 0
 * players. StatusPoller fetches the address and logs when the answer differs from its last one,
 * with the reason when it goes offline. start_status_poller repeats this in the background and
 * sends each result to the page.
 */
#include "server_status.h"

#include <gtest/gtest.h>

#include <fstream>

#include "EventRecorder.h"
#include "Eventually.h"
#include "FaultServer.h"
#include "TempFolder.h"
#include "TlsServer.h"
#include "endpoints.h"
#include "ReadFile.h"

namespace launcher {
namespace {

TEST(StatusDocument, ReadsOnlineAndPlayers) {
  struct Case {
    std::string body;
    StatusEv expected;
  };
  // A bad player count costs just the count: the server stays online with the number unknown, and
  // 5000000000 is cut to the largest 32-bit value. A bad "online", text after the object or a byte
  // that is not UTF-8 makes the whole answer offline.
  const Case cases[] = {
      {R"({"online":true,"players":37})", {true, 37}},
      {R"({"online":true,"players":5000000000})", {true, 4294967295u}},
      {R"({"online":true,"players":-1})", {true, std::nullopt}},
      {R"({"online":true,"players":2.5})", {true, std::nullopt}},
      {R"({"online":true,"players":"37"})", {true, std::nullopt}},
      {R"( {"online":true,"motd":"oi"} )", {true, std::nullopt}},
      {R"({"online":"true","players":37})", {false, 0}},
      {R"({"online":true,"players":37} x)", {false, 0}},
      {R"({"players":37})", {false, 0}},
      {R"([true])", {false, 0}},
      {"", {false, 0}},
      {"{\"online\":true,\"players\":\"\xff\"}", {false, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(status::status_from_document(c.body), c.expected) << c.body;
}

std::string read_text(const std::filesystem::path& path) {
  return testsupport::ReadFile(path);
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

struct StatusFixture : ::testing::Test {
  testsupport::TempFolder folder;
  // Opened inside folder, so it must be declared after it.
  LogHandle log = open_launcher_log(folder.Path());
  patchcore::remote::Agent agent = patchcore::remote::default_agent(user_agent());
  std::string log_text() const { return read_text(folder.Path() / "launcher.log"); }
};

TEST_F(StatusFixture, PollsTheEndpointAndLogsOnlyChanges) {
  patchtest::FaultServer server;
  // The script counts requests from 1: a good answer, then a body one byte over the limit of 4096,
  // then 503 from there on.
  server.script([](const patchtest::FaultRequest& request, int count) -> std::optional<patchtest::FaultReply> {
    if (request.path != "status.json") return std::nullopt;
    if (count == 1) return patchtest::reply(200, R"({"online":true,"players":37})");
    if (count == 2) return patchtest::reply(200, std::string(4097, ' '));
    return patchtest::reply(503, "busy");
  });
  const auto url = server.base_url("status.json");
  status::StatusPoller poller(url, agent, log);
  EXPECT_EQ(poller.poll(), (StatusEv{true, 37}));
  EXPECT_EQ(poller.poll(), (StatusEv{false, 0}));
  EXPECT_EQ(poller.poll(), (StatusEv{false, 0}));
  const auto text = log_text();
  // Three polls give two changes, to online and to offline. The third fails for a new reason but
  // changes nothing, so it leaves no line.
  EXPECT_EQ(occurrences(text, " status: servidor online\r\n"), 1u) << text;
  EXPECT_EQ(occurrences(text, " status: servidor offline\r\n"), 1u) << text;
  EXPECT_EQ(occurrences(text, " status: " + patchcore::UpdateError::other("resposta maior que 4096 bytes: " + url)
                                                 .display()),
            1u)
      << text;
  EXPECT_EQ(occurrences(text, "HTTP 503"), 0u) << text;  // already offline

  // A new poller has no last answer, so its first offline result is logged with the reason. The
  // server's count goes on, so it gets the 503.
  status::StatusPoller first(url, agent, log);
  EXPECT_EQ(first.poll(), (StatusEv{false, 0}));
  EXPECT_EQ(occurrences(log_text(), " status: " + patchcore::UpdateError::network("HTTP 503: " + url).display() +
                                        "\r\n"),
            1u);

  // Without an address the answer is offline.
  status::StatusPoller none(std::nullopt, agent, log);
  EXPECT_EQ(none.poll(), (StatusEv{false, 0}));
}

TEST_F(StatusFixture, AnUnreachableServerLogsTwoLinesAndSendsEveryPoll) {
  launchertest::EventRecorder events;
  // Nothing listens on this port, so connections are refused.
  const auto url = "http://127.0.0.1:" + std::to_string(patchtest::free_loopback_port()) + "/status.json";
  status::start_status_poller(url, agent, events.sink(), log, std::chrono::milliseconds(20));
  ASSERT_TRUE(events.wait_for_count(3));
  // The page gets an event for each poll, changed or not.
  for (const auto& event : events.events()) EXPECT_EQ(std::get<StatusEv>(event), (StatusEv{false, 0}));
  const auto text = log_text();
  // After at least three polls there are still two lines: the reason and the change to offline.
  EXPECT_EQ(occurrences(text, " status: "), 2u) << text;
  EXPECT_EQ(occurrences(text, " status: servidor offline\r\n"), 1u) << text;
}

}  // namespace
}  // namespace launcher
