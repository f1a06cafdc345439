// Documents and files the engine must refuse: each refusal is the specified error and
// leaves the game folder exactly as it was.
#include "UpdateServerTest.h"

namespace patchtest {
namespace {

using patchcore::UpdateErrorKind;

// Each test arranges a site, calls prepare_folder and then expect_refused, which runs a real
// update and compares the folder with the snapshot in before_. The order matters: a change made to
// the folder after the snapshot would look like damage done by the update.
class RefusalTest : public UpdateServerTest {
protected:
  // The folder a refused run must leave as it found it.
  void prepare_folder() {
    // Cliver 1 matches the first release of published_site, so a release with cliver 2 gives the
    // run something to do.
    write_tree(game_, with_version({{"RYN.exe", "exe v0"}, {"data/keep.dat", "keep"}}, "0.9.0", 1));
    before_ = snapshot(game_);
  }

  // An empty text_part is found in every message, so a test that leaves it out checks only the
  // kind of error.
  void expect_refused(const patchcore::remote::Remote& remote, const patchcore::sign::VerifyingKey& key,
                      UpdateErrorKind kind, const std::string& text_part = {}) {
    auto result = patchcore::update::run_update(context(remote, key));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().kind(), kind) << result.error().debug();
    EXPECT_NE(result.error().display().find(text_part), std::string::npos) << result.error().display();
    EXPECT_EQ(snapshot(game_), before_);
    // A refused run may report progress on the way, but must not announce that it is done.
    for (const auto& p : reports_) EXPECT_NE(p.kind, patchcore::Progress::Kind::Done);
  }

  // The first release matches the prepared folder; the second changes RYN.exe and adds
  // data/more.dat. The arguments leave out patches and the full archive, so the files come from
  // the site's objects. Returns the folder on disk rather than a URL, because the tests alter the
  // published files in place.
  std::string published_site() {
    publish({{1, "0.9.0", {{"RYN.exe", "exe v0"}, {"data/keep.dat", "keep"}}},
             {2, "1.0.0", {{"RYN.exe", "exe v1"}, {"data/keep.dat", "keep"}, {"data/more.dat", random_bytes(5000, 3)}}}},
            {"--no-patch", "2", "--no-full"});
    return (served_root() / site_).string();
  }

  Tree before_;
};

TEST_F(RefusalTest, DocumentsSignedWithAnotherKeyAreRefused) {
  const auto remote = fast_remote({publish({{1, "1.0.0", {{"a.bin", "a"}}}})});
  prepare_folder();
  // The site stays correctly signed by publisher_. Only the key the run checks against is a
  // different one.
  Publisher stranger(scratch_ / "stranger");
  expect_refused(*remote, stranger.key(), UpdateErrorKind::BadSignature, "assinatura invalida");
}

TEST_F(RefusalTest, TamperedPayloadOrSignatureIsRefused) {
  const std::string site = published_site();
  const std::string original = read_file(fs::path(site) / "latest.json");
  const auto remote = fast_remote({server()->base_url(site_)});
  prepare_folder();
  struct Case {
    const char* what;
    std::string from, to;
  } cases[] = {
      {"a blank added to the payload", "}\", \"sig\"", "} \", \"sig\""},
      {"another cliver in the payload", "\\\"cliver\\\": 2", "\\\"cliver\\\": 3"},
      {"a signature character changed", "\"sig\": \"", "\"sig\": \"A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string tampered = original;
    // Each case starts again from the untouched document. The assertion below stops the test if
    // the publisher's formatting no longer contains the text to replace.
    const std::size_t at = tampered.find(c.from);
    ASSERT_NE(at, std::string::npos);
    // The added blank leaves the JSON meaning the same, which shows that the signature covers the
    // exact text of the payload and not its parsed values.
    tampered.replace(at, c.from.size(), c.to);
    // The third case put an extra A at the front of the signature; dropping the last character
    // before the padding restores its length. QRST== thus becomes AQRS==, still well formed but
    // with other bytes.
    if (std::string(c.what).find("signature") != std::string::npos) tampered.erase(tampered.find("==\"") - 1, 1);
    write_file(fs::path(site) / "latest.json", tampered);
    expect_refused(*remote, publisher_->key(), UpdateErrorKind::BadSignature);
  }
}

TEST_F(RefusalTest, UnsafePathsInTheManifestAreRefusedBeforeAnyDownload) {
  const std::string site = (served_root() / site_).string();
  const auto remote = fast_remote({server()->base_url(site_)});
  prepare_folder();
  write_file(fs::path(site) / "latest.json",
             publisher_->sign(R"({"cliver": 2, "version": "1.0.0", "date": "d", "manifest": "manifests/2.json"})"));
  // A well-formed digest and correctly signed documents leave the path as the only reason to
  // refuse.
  const std::string digest(64, 'a');
  // Covers a parent segment, an absolute path, a drive letter, device names reserved by Windows
  // with and without an extension, and a segment ending in a dot. The doubled backslashes are JSON
  // escapes, so that path reads a\..\b once parsed.
  for (const char* bad : {"../evil.bin", "/etc/passwd", "C:/Windows/evil.dll", "data/con.txt", "LPT1", "a\\\\..\\\\b",
                          "trailing./x"}) {
    SCOPED_TRACE(bad);
    write_file(fs::path(site) / "manifests/2.json",
               publisher_->sign(std::string(R"({"cliver": 2, "version": "1.0.0", "files": {")") + bad +
                                R"(": {"sha256": ")" + digest + R"(", "size": 1}}})"));
    expect_refused(*remote, publisher_->key(), UpdateErrorKind::UnsafePath, "caminho inseguro: ");
  }
}

TEST_F(RefusalTest, DamagedObjectIsAnIoError) {
  const std::string site = published_site();
  // Every object now holds the wrong bytes (a valid gzip member of something else).
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(site) / "objects")) {
    if (entry.is_regular_file()) {
      // The path climbs back out of objects, so each object becomes a copy of the plain JSON
      // latest.json. Without overwrite_existing the copy would fail on the files already there.
      fs::copy_file(fs::path(site) / "objects" / ".." / "latest.json", entry.path(), fs::copy_options::overwrite_existing);
    }
  }
  prepare_folder();
  const auto remote = fast_remote({server()->base_url(site_)});
  // A plain document is not gzip: the decoder refuses it (an I/O failure of the object).
  expect_refused(*remote, publisher_->key(), UpdateErrorKind::Io);
}

TEST_F(RefusalTest, ObjectWithOtherContentIsAHashMismatch) {
  const std::string site = published_site();
  Publisher other(scratch_ / "other");
  const fs::path other_site = scratch_ / "other-site";
  // Both contents differ from everything in the expected release, so whichever object lands under
  // a name is wrong. They are still properly packed objects, so decoding succeeds and the hash
  // check has to catch them.
  other.publish(other_site, {{1, "1.0.0", {{"RYN.exe", "exe v1 but longer than expected"},
                                           {"data/more.dat", random_bytes(5001, 3)}}}},
                {"--no-full"});
  // Put the other release's objects under the names this release expects.
  std::vector<fs::path> wrong;
  for (const auto& e : fs::recursive_directory_iterator(other_site / "objects")) {
    if (e.is_regular_file()) wrong.push_back(e.path());
  }
  // Directory iteration has no fixed order; sorting makes the list of replacements predictable.
  std::sort(wrong.begin(), wrong.end());
  std::size_t i = 0;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(site) / "objects")) {
    // The index wraps around, because this site can hold more objects than the other one.
    if (entry.is_regular_file()) fs::copy_file(wrong[i++ % wrong.size()], entry.path(), fs::copy_options::overwrite_existing);
  }
  prepare_folder();
  const auto remote = fast_remote({server()->base_url(site_)});
  expect_refused(*remote, publisher_->key(), UpdateErrorKind::HashMismatch, "hash nao confere: ");
}

TEST_F(RefusalTest, FullArchiveOnAServerThatRefusesRangesIsRefused) {
  const fs::path site = scratch_ / "site";
  publisher_->publish(site, {{1, "1.0.0", {{"RYN.exe", "exe v1"}, {"data/a.dat", random_bytes(3000, 5)}}}});
  FaultServer faults(site);
  faults.script([&](const FaultRequest& req, int) -> std::optional<FaultReply> {
    if (!req.range) return std::nullopt;
    FaultRequest whole = req;
    whole.range.reset();
    return faults.serve_file(whole);  // 200 with the whole file
  });
  prepare_folder();
  fs::remove(game_ / "version.ini");
  // The snapshot is taken again because version.ini has just been removed; the old one would make
  // the refused run look as if it had deleted the file.
  before_ = snapshot(game_);
  const auto remote = fast_remote({faults.base_url()});
  // Unlike a plain download, which falls back to one stream, a partial read of the archive has no
  // use for a whole-file answer.
  expect_refused(*remote, publisher_->key(), UpdateErrorKind::Other, "leitura parcial recusada");
}

TEST_F(RefusalTest, ServerThatStallsInTheMiddleOfAFileGivesANetworkError) {
  const fs::path site = scratch_ / "site";
  publisher_->publish(site, {{2, "1.0.0", {{"RYN.exe", "exe v1"}, {"data/a.dat", random_bytes(40000, 6)}}}},
                      {"--no-full"});
  FaultServer faults(site);
  faults.script([&](const FaultRequest& req, int) -> std::optional<FaultReply> {
    // The signed documents pass normally, so the run gets as far as fetching files.
    if (!req.path.starts_with("objects/")) return std::nullopt;
    FaultReply r = faults.serve_file(req);
    // Half the body and then silence, on every attempt, so the retries cannot rescue the run.
    r.cut_after = r.body.size() / 2;
    r.stall = std::chrono::seconds(30);
    return r;
  });
  prepare_folder();
  using patchcore::remote::Duration;
  // Built by hand to get an idle limit far shorter than the 30 second stall.
  const auto remote = patchcore::remote::HttpRemote::with_settings({faults.base_url()}, "ZefLauncher/1.0.0",
                                                                   Duration(1000), {Duration(10), Duration(10), Duration(10)});
  expect_refused(*remote, publisher_->key(), UpdateErrorKind::Network);
}

}  // namespace
}  // namespace patchtest
