// The HTTP remote against a fault-injecting server: mirrors, retries, ranges, parallel
// chunks and their failures.
#include <gtest/gtest.h>

#include "FaultServer.h"
#include "TlsServer.h"
#include "UpdateServerFixture.h"
#include "patchcore/remote/chunked_download.h"
#include "patchcore/remote/http_remote.h"
#include "patchcore/scan/hash_file.h"
#include "TempFolder.h"

namespace patchtest {
namespace {

using patchcore::UpdateErrorKind;
using patchcore::remote::Duration;
using patchcore::remote::HttpRemote;

// The three delays are the pauses between attempts, so a mirror that keeps failing in a retryable
// way gets one attempt plus three retries. The counts of 4 in the tests below rest on this list
// having three entries.
std::unique_ptr<HttpRemote> quick(std::vector<std::string> bases, Duration idle = Duration(30000)) {
  return HttpRemote::with_settings(std::move(bases), "ZefLauncher/1.0.0", idle, {Duration(10), Duration(10), Duration(10)});
}

// The first answer to each path spoiled by `spoil`; later ones served from the folder.
void spoil_first_answers(FaultServer& server, std::function<void(FaultReply&)> spoil) {
  // The script runs long after this function has returned, so spoil is captured by value. The
  // server is captured by reference and holds the script itself. Counting starts at 1 for each
  // path, so a spoiled path costs exactly one extra request.
  server.script([&server, spoil](const FaultRequest& req, int count) -> std::optional<FaultReply> {
    if (count > 1) return std::nullopt;
    FaultReply r = server.serve_file(req);
    spoil(r);
    return r;
  });
}

class PatchHttpRemote : public ::testing::Test {
protected:
  testsupport::TempFolder dir_;
  // Sums what the remote reports as received. Tests compare the sum with the body size to prove
  // that bytes from failed attempts are not counted again on a retry. The lambda reads reported_
  // only when called, so its being declared first does no harm.
  const patchcore::remote::OnBytes count_ = [this](std::uint64_t n) { reported_ += n; };
  std::uint64_t reported_ = 0;
};

TEST_F(PatchHttpRemote, ServerErrorsAreRetriedThenTheNextMirrorServesAndIsRemembered) {
  FaultServer bad, good(dir_.Path());
  dir_.Write("doc.json", "hello");
  // No condition on the count: this mirror answers 503 for good, so only moving on to the second
  // one can succeed.
  bad.script([](const FaultRequest&, int) { return FaultReply{503, "busy", {}, std::string::npos, {}, {}}; });
  const auto remote = quick({bad.base_url(), good.base_url()});

  auto body = remote->fetch("doc.json", count_);
  ASSERT_TRUE(body.ok()) << body.error().debug();
  EXPECT_EQ(*body, "hello");
  // One attempt and three retries before the remote gives up on this mirror.
  EXPECT_EQ(bad.count("doc.json"), 4);
  // Only the 5 bytes of "hello" count; the four "busy" bodies of the 503 answers would have made
  // it 21.
  EXPECT_EQ(reported_, 5u);
  EXPECT_EQ(remote->ordered_bases().front(), good.base_url());
  ASSERT_TRUE(remote->fetch("doc.json", count_).ok());
  EXPECT_EQ(bad.count("doc.json"), 4) << "the mirror that served last is tried first";
}

TEST_F(PatchHttpRemote, StatusRulesDecideBetweenRetryNextMirrorAndNotFound) {
  struct Case {
    int first_status, second_status;
    int first_requests;
    UpdateErrorKind kind;
    std::string text;
  } cases[] = {
      {403, 404, 1, UpdateErrorKind::Network, "HTTP 403: "},
      {503, 404, 4, UpdateErrorKind::Network, "HTTP 503: "},
      {404, 404, 1, UpdateErrorKind::NotFound, "nao encontrado: a b.json"},
  };
  // A 403 moves on to the next mirror after one request, while a 503 first uses up its four
  // attempts. In both rows the 404 of the second mirror must not hide the first mirror's error:
  // NotFound is reported only in the row where both mirrors answer 404.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first_status);
    FaultServer first, second;
    first.script([&](const FaultRequest&, int) { return FaultReply{c.first_status, "x", {}, std::string::npos, {}, {}}; });
    second.script([&](const FaultRequest&, int) { return FaultReply{c.second_status, "x", {}, std::string::npos, {}, {}}; });
    // The blank checks both forms of the path: requests carry it as a%20b.json, while the
    // not-found message shows it as the caller wrote it.
    auto body = quick({first.base_url(), second.base_url()})->fetch("a b.json", count_);
    ASSERT_FALSE(body.ok());
    EXPECT_EQ(body.error().kind(), c.kind);
    EXPECT_NE(body.error().display().find(c.text), std::string::npos) << body.error().display();
    EXPECT_EQ(first.count("a%20b.json"), c.first_requests);
    EXPECT_EQ(second.count("a%20b.json"), 1);
  }
}

TEST_F(PatchHttpRemote, LatestDocumentOnTheFastPathGetsTwoAttempts) {
  FaultServer server;
  server.script([](const FaultRequest&, int) { return FaultReply{503, "busy", {}, std::string::npos, {}, {}}; });
  const auto remote = quick({server.base_url()});
  remote->set_latest_fast_path(true);
  // The shorter retry applies to the exact path latest.json alone. A different case or a leading
  // folder makes it an ordinary document with the usual four attempts.
  for (const char* path : {"latest.json", "Latest.json", "releases/latest.json"}) EXPECT_FALSE(remote->fetch(path, count_).ok());
  EXPECT_EQ(server.count("latest.json"), 2);
  EXPECT_EQ(server.count("Latest.json"), 4);
  EXPECT_EQ(server.count("releases/latest.json"), 4);
  for (const FaultRequest& r : server.requests()) EXPECT_EQ(r.user_agent, "ZefLauncher/1.0.0");
}

TEST_F(PatchHttpRemote, BandwidthLimitHoldsTransfersBack) {
  dir_.Write("limited.bin", random_bytes(256 * 1024, 8));
  FaultServer server(dir_.Path());
  const auto remote = quick({server.base_url()});
  remote->set_rate_limit(512);
  // The clock starts after the file is written and the server is up, so only the transfer is
  // measured.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(remote->fetch("limited.bin", count_).ok());
  // The bucket starts empty: 256 KiB at 512 KiB/s cannot take less than half a second.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(450));
}

TEST_F(PatchHttpRemote, BoundedFetchGivesTheWholeBodyOrOneByteMoreThanItsLimit) {
  const std::string body = random_bytes(300 * 1024, 9);
  dir_.Write("news.bin", body);
  FaultServer server(dir_.Path());
  const auto remote = quick({server.base_url()});
  // The body has 307200 bytes. Limits of 307201 and 307200 give it whole, 307199 also gives all
  // 307200, one over the limit, and 0 gives a single byte.
  for (const std::uint64_t limit : {body.size() + 1, body.size(), body.size() - 1, std::uint64_t{0}}) {
    SCOPED_TRACE(limit);
    auto got = remote->fetch_at_most("news.bin", limit);
    ASSERT_TRUE(got.ok()) << got.error().debug();
    // A result longer than the limit is how a caller learns that the body did not fit; the call
    // itself still succeeds.
    EXPECT_EQ(*got, body.substr(0, std::min<std::size_t>(body.size(), limit + 1)));
  }
  auto missing = remote->fetch_at_most("gone.bin", 10);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().kind(), UpdateErrorKind::NotFound);
  // Four limits, four requests: stopping early counts as a finished fetch and not as a body cut
  // short.
  EXPECT_EQ(server.count("news.bin"), 4) << "a body cut at its limit is not fetched again";
}

TEST_F(PatchHttpRemote, UnsafePathIsRefusedWithoutARequest) {
  FaultServer server;
  auto body = quick({server.base_url()})->fetch("../secret", count_);
  ASSERT_FALSE(body.ok());
  EXPECT_EQ(body.error().kind(), UpdateErrorKind::UnsafePath);
  // The path is checked before a mirror is contacted, so the refusal does not depend on what a
  // server would answer.
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(PatchHttpRemote, BodyCutShortIsRetriedWithoutReportingBytesTwice) {
  const std::string data = random_bytes(200000, 9);
  dir_.Write("blob.bin", data);
  FaultServer server(dir_.Path());
  // The first answer ends after 120000 of 200000 bytes. Whether the retry starts over or goes on
  // from there, the reported total must be 200000 and not 320000.
  spoil_first_answers(server, [](FaultReply& r) { r.cut_after = 120000; });
  const fs::path dest = dir_.Path() / "out/blob.bin";

  // The folder out does not exist yet, so the call has to create it before it can write.
  ASSERT_TRUE(quick({server.base_url()})->fetch_to_writer("blob.bin", dest, count_).ok());
  EXPECT_EQ(read_file(dest), data);
  EXPECT_EQ(reported_, data.size());
  // The data is collected under the partial name, which must be gone once the destination is in
  // place.
  EXPECT_FALSE(fs::exists(patchcore::remote::part_path(dest)));
}

TEST_F(PatchHttpRemote, AnnouncedLengthNeverSizesADocumentBeyondTheLimit) {
  // A first answer announces far more than a document may hold and is cut short; the
  // retry answers properly. The announcement must neither allocate nor end the run.
  const std::string data = random_bytes(100000, 10);
  dir_.Write("manifests/1.json", data);
  FaultServer server(dir_.Path());
  spoil_first_answers(server, [](FaultReply& r) { r.announced_length = 1ull << 40; });
  auto body = quick({server.base_url()})->fetch("manifests/1.json", count_);
  ASSERT_TRUE(body.ok()) << body.error().debug();
  EXPECT_EQ(*body, data);
  // The body bytes of the failed first attempt may already have been reported, so the retry must
  // not add them a second time.
  EXPECT_EQ(reported_, data.size());
  EXPECT_EQ(server.count("manifests/1.json"), 2);
}

TEST_F(PatchHttpRemote, RangedReadChecksTheAnswersContentRange) {
  dir_.Write("full.zip", "0123456789");
  FaultServer server(dir_.Path());
  const auto remote = quick({server.base_url()});

  // The arguments are offset, length and total size: 6+4 of 10 asks for bytes 6 to 9, the last
  // four.
  auto part = remote->fetch_range("full.zip", 6, 4, 10);
  ASSERT_TRUE(part.ok()) << part.error().debug();
  EXPECT_EQ(*part, "6789");

  // Offset 8 lies within the file, but a length of 0 has no first and last byte to ask for, so it
  // is refused like a range past the end.
  auto outside = remote->fetch_range("full.zip", 8, 0, 10);
  ASSERT_FALSE(outside.ok());
  EXPECT_EQ(outside.error().display(), "leitura fora de full.zip: 8+0 de 10");

  // Status and length are just what was asked for, four bytes with a 206. Only the Content-Range
  // header shows that they come from offset 2 instead of 6.
  server.script([](const FaultRequest&, int) {
    return FaultReply{206, "2345", {"Content-Range: bytes 2-5/10"}, std::string::npos, {}, {}};
  });
  auto wrong = remote->fetch_range("full.zip", 6, 4, 10);
  ASSERT_FALSE(wrong.ok());
  EXPECT_TRUE(wrong.error().text().starts_with("leitura parcial recusada em ")) << wrong.error().text();
  EXPECT_NE(wrong.error().text().find("(HTTP 206, bytes 2-5/10; esperado bytes 6-9/10)"), std::string::npos);
  // The two requests are the good range and the wrong one.
  EXPECT_EQ(server.count("full.zip"), 2) << "a refused range is not retried, a range outside the file not sent";
}

TEST_F(PatchHttpRemote, LargeFileComesInParallelChunks) {
  const std::string data = random_bytes(9 * 1024 * 1024 + 1, 4);
  dir_.Write("zips/big.zip", data);
  FaultServer server(dir_.Path());
  const fs::path dest = dir_.Path() / "dl/big.zip";

  ASSERT_TRUE(quick({server.base_url()})->download("zips/big.zip", dest, data.size(), count_).ok());
  EXPECT_EQ(read_file(dest), data);
  EXPECT_EQ(reported_, data.size());
  // Comparing the content alone would also pass for a single stream; counting the requests with a
  // range proves that the file was split, here into two chunks.
  int ranged = 0;
  for (const FaultRequest& r : server.requests()) ranged += r.range.has_value();
  EXPECT_EQ(ranged, 2);
}

TEST_F(PatchHttpRemote, ServerIgnoringRangesGetsTheFileAsOneStream) {
  const std::string data = random_bytes(8 * 1024 * 1024, 5);
  dir_.Write("big.bin", data);
  FaultServer server(dir_.Path());
  server.script([&](const FaultRequest& req, int) {
    // Dropping the range from a copy of the request makes the server answer with the whole file,
    // as one without range support does. The download must then give up its chunks and still
    // arrive at the right content.
    FaultRequest whole = req;
    whole.range.reset();
    return std::optional<FaultReply>(server.serve_file(whole));
  });
  const fs::path dest = dir_.Path() / "dl/big.bin";

  ASSERT_TRUE(quick({server.base_url()})->download("big.bin", dest, data.size(), count_).ok());
  EXPECT_EQ(read_file(dest), data);
  EXPECT_EQ(reported_, data.size()) << "no byte is reported twice";
}

TEST_F(PatchHttpRemote, ChunkThatFailsForGoodFailsTheDownloadWithItsOwnError) {
  const std::string data = random_bytes(16 * 1024 * 1024, 6);
  dir_.Write("big.bin", data);
  FaultServer server(dir_.Path());
  server.script([&](const FaultRequest& req, int) -> std::optional<FaultReply> {
    // The chunk at offset 0 gets a 500 on every attempt, so its retries run out while the others
    // are still waiting on their stall.
    if (req.range && req.range->first == 0) return FaultReply{500, "no", {}, std::string::npos, {}, {}};
    FaultReply r = server.serve_file(req);
    r.stall = std::chrono::milliseconds(200);  // keep the other chunks busy meanwhile
    return r;
  });
  const fs::path dest = dir_.Path() / "dl/big.bin";

  auto st = quick({server.base_url()})->download("big.bin", dest, data.size(), count_);
  ASSERT_FALSE(st.ok());
  EXPECT_EQ(st.error().kind(), UpdateErrorKind::Network) << st.error().debug();
  // The error must be the failed chunk's HTTP 500, not whatever the other chunks end with once the
  // download is called off.
  EXPECT_NE(st.error().text().find("HTTP 500"), std::string::npos);
  // A failed download leaves neither the destination nor the partial file behind.
  EXPECT_FALSE(fs::exists(dest));
  EXPECT_FALSE(fs::exists(patchcore::remote::part_path(dest)));
}

TEST_F(PatchHttpRemote, DriverReportsAWorkerThatCannotOpenThePartialFile) {
  FaultServer server;
  const auto remote = quick({server.base_url()});
  patchcore::remote::ChunkChannel channel;
  // Starts false and must be true at the end: the driver raises it on a failure so that the other
  // workers stop.
  std::atomic<bool> cancel{false};
  // No partial file exists: every worker fails to open it, none may pass for done.
  auto st = patchcore::remote::download_chunks_parallel(channel, 2, 4, 8, dir_.Path() / "missing.part", cancel,
                                                        *remote, "x.bin", nullptr);
  ASSERT_FALSE(st.ok());
  // The kind tells the missing file apart from a network failure.
  EXPECT_EQ(st.error().kind(), UpdateErrorKind::Io);
  EXPECT_TRUE(cancel.load());
}

TEST_F(PatchHttpRemote, StalledBodyTimesOutAndIsRetried) {
  dir_.Write("slow.bin", random_bytes(50000, 7));
  FaultServer server(dir_.Path());
  server.script([&](const FaultRequest& req, int count) -> std::optional<FaultReply> {
    if (count > 1) return std::nullopt;
    FaultReply r = server.serve_file(req);
    // The first answer sends 1000 bytes and then goes silent for 20 seconds, far longer than the
    // idle limit given to the remote below.
    r.cut_after = 1000;
    r.stall = std::chrono::seconds(20);
    return r;
  });
  auto body = quick({server.base_url()}, Duration(2000))->fetch("slow.bin", count_);
  ASSERT_TRUE(body.ok()) << body.error().debug();
  EXPECT_EQ(body->size(), 50000u);
  EXPECT_GE(server.count("slow.bin"), 2) << "the stalled attempt ended and another one served";
}

TEST_F(PatchHttpRemote, GetLimitedRefusesOtherSchemesAndBodiesOverTheLimit) {
  FaultServer server;
  server.script([](const FaultRequest&, int) {
    return FaultReply{200, "{\"online\":true}", {"Content-Type: application/json"}, std::string::npos, {}, {}};
  });
  const auto agent = patchcore::remote::default_agent("ZefLauncher/1.0.0");
  // The body is exactly 15 bytes long, so a limit of 15 accepts it and the 14 used next refuses
  // it: the limit is inclusive.
  auto ok = patchcore::remote::get_limited(agent, server.base_url("status"), 15);
  ASSERT_TRUE(ok.ok()) << ok.error().debug();
  EXPECT_EQ(ok->content_type, "application/json");
  auto big = patchcore::remote::get_limited(agent, server.base_url("status"), 14);
  ASSERT_FALSE(big.ok());
  EXPECT_EQ(big.error().display(), "resposta maior que 14 bytes: " + server.base_url("status"));
  auto scheme = patchcore::remote::get_limited(agent, "ftp://x/y", 10);
  ASSERT_FALSE(scheme.ok());
  EXPECT_EQ(scheme.error().display(), "URL nao e http(s): ftp://x/y");
}

// A request that began over TLS never goes on in the clear, neither for the update server's
// files nor for the status request, whose answer carries no signature.
TEST_F(PatchHttpRemote, RedirectsFromHttpsToHttpAreRefused) {
  FaultServer plain;
  plain.script([](const FaultRequest&, int) { return FaultReply{200, "{\"online\":true}", {}, std::string::npos, {}, {}}; });
  const auto root = make_shared_folder("redirect");
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // server starts.
  std::ofstream(root / "doc.json") << "hello";
  // The read permission for others lets a server process that runs under a different account open
  // the file.
  std::filesystem::permissions(root / "doc.json", std::filesystem::perms::others_read, std::filesystem::perm_options::add);
  // One location redirects to the plain server, the other to a path without a host, which keeps
  // the https scheme of the request.
  TlsServer tls(root, "    location = /clear.json { return 302 " + plain.base_url("doc.json") + "; }\n"
                      "    location = /moved.json { return 302 /doc.json; }\n");

  auto moved = quick({tls.base_url()})->fetch("moved.json", count_);
  ASSERT_TRUE(moved.ok()) << moved.error().debug();
  EXPECT_EQ(*moved, "hello") << "a redirect that stays on https is followed";

  auto clear = quick({tls.base_url()})->fetch("clear.json", count_);
  ASSERT_FALSE(clear.ok());
  EXPECT_TRUE(clear.error().is(UpdateErrorKind::Network)) << clear.error().debug();
  EXPECT_NE(clear.error().display().find("redirecionamento para fora de https recusado"), std::string::npos) << clear.error().display();
  const auto agent = patchcore::remote::default_agent("ZefLauncher/1.0.0");
  auto status = patchcore::remote::get_limited(agent, tls.base_url("clear.json"), 4096);
  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.error().display().find("redirecionamento para fora de https recusado"), std::string::npos) << status.error().display();
  // Both refusals come before the redirect target is contacted, so nothing was sent in the clear.
  EXPECT_EQ(plain.count("doc.json"), 0);
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace patchtest
