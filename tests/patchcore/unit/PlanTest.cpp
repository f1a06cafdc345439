// The update run's decisions and the application of a manifest, against an update
// server held in memory with documents signed by a key made for the test.
#include <gtest/gtest.h>
#include <sodium.h>
#include <zlib.h>

#include "Compress.h"
#include "MemoryRemote.h"
#include "TempFolder.h"
#include "patchcore/scan/hash_file.h"
#include "patchcore/update/engine.h"
#include "patchcore/update/update.h"
#include "ReadFile.h"

namespace {

using namespace patchcore;
namespace fs = std::filesystem;

// Lets a whole JSON payload travel as one JSON string inside the envelope. Only quotes and
// backslashes are escaped, so a payload with a raw newline would give an invalid document.
std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// `prefix` followed by `n`, built by appending: GCC 12 reports a false overlap (-Wrestrict)
// inside libstdc++ when a literal is put in front of a temporary string.
std::string numbered(const char* prefix, int n) { return std::string(prefix).append(std::to_string(n)); }

// A manifest's files as its reader hands them over: in path order, each path once.
std::vector<ManifestFile> listed(const std::map<std::string, FileEntry>& files) {
  std::vector<ManifestFile> out;
  for (const auto& [path, entry] : files) out.push_back({path, entry});
  return out;
}

// Each test gets its own key pair, an empty game folder and a server that is just a map from path
// to bytes. The context points at the fixture's own members, so a test changes the run by changing
// those members or the context before calling the engine.
class PatchPlan : public ::testing::Test {
protected:
  void SetUp() override {
    // sodium_init returns 1 when the library is already initialised, which happens from the second
    // test on; only a negative value is a failure.
    ASSERT_GE(sodium_init(), 0);
    crypto_sign_keypair(key_.bytes.data(), sk_);
    ctx_.game_dir = dir_.Path() / "game";
    fs::create_directories(ctx_.game_dir);
    ctx_.remote = &remote_;
    ctx_.key = &key_;
    ctx_.ignore = &rules_;
    // Reports pile up for the whole test, so a test that runs the engine twice sees the reports of
    // both runs in one list.
    ctx_.progress = [this](const Progress& p) { reports_.push_back(p); };
  }
  // The signature is taken over the plain payload and the escaping is applied afterwards, so the
  // reader has to unescape the payload before it verifies.
  void put_signed(const std::string& path, const std::string& payload) {
    unsigned char sig[64];
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(payload.data()), payload.size(), sk_);
    // The length macro counts the terminating zero: 64 bytes need 88 characters plus one. That
    // zero is what lets the array be appended as a C string below.
    char b64[sodium_base64_ENCODED_LEN(64, sodium_base64_VARIANT_ORIGINAL)];
    sodium_bin2base64(b64, sizeof b64, sig, 64, sodium_base64_VARIANT_ORIGINAL);
    remote_.files[path] = "{\"payload\": " + quoted(payload) + ", \"sig\": \"" + b64 + "\"}";
  }
  // A release with content objects for every file.
  void put_release(std::uint32_t cliver, const std::string& version, const std::map<std::string, std::string>& files,
                   const std::string& latest_extra = {}) {
    std::string listing;
    for (const auto& [path, bytes] : files) {
      // The digest names the object and is taken over the uncompressed bytes, while the server
      // stores them gzipped. Hashing the compressed form would publish the object under a path
      // that the manifest does not lead to.
      const std::string digest = scan::sha256_hex(bytes);
      remote_.files[objects::object_path(digest)] = patchtest::compress(bytes, patchtest::Wrapping::Gzip);
      listing += (listing.empty() ? "" : ", ") + quoted(path) + ": {\"sha256\": \"" + digest +
                 "\", \"size\": " + std::to_string(bytes.size()) + "}";
    }
    // The client version and version text are written into both the manifest and latest.json,
    // because fetch_latest refuses a pair that disagrees.
    put_signed("manifests/" + std::to_string(cliver) + ".json", "{\"cliver\": " + std::to_string(cliver) +
                                                                   ", \"version\": \"" + version + "\", \"files\": {" +
                                                                   listing + "}}");
    // latest_extra lands just before the closing brace, so a non-empty value must bring its own
    // leading comma.
    put_signed("latest.json", "{\"cliver\": " + std::to_string(cliver) + ", \"version\": \"" + version +
                                  "\", \"date\": \"d\", \"manifest\": \"manifests/" + std::to_string(cliver) +
                                  ".json\"" + latest_extra + "}");
  }
  // `deleted` is pasted between the brackets as it stands, so the caller passes names already
  // quoted and separated by commas. The patch is null, so these documents offer no zip to build a
  // chain from.
  void put_release_doc(std::uint32_t cliver, const std::string& deleted) {
    put_signed("releases/" + std::to_string(cliver) + ".json",
               "{\"cliver\": " + std::to_string(cliver) + ", \"version\": \"1.0." + std::to_string(cliver) +
                   "\", \"date\": \"d\", \"notes\": \"n\", \"patch\": null, \"deleted\": [" + deleted + "]}");
  }
  // Keeps the order in which the reports arrived, so a comparison checks the sequence of steps and
  // not just their number.
  std::vector<std::uint64_t> verifying_steps() const {
    std::vector<std::uint64_t> steps;
    for (const Progress& p : reports_) {
      if (p.kind == Progress::Kind::Verifying) steps.push_back(p.done);
    }
    return steps;
  }

  testsupport::TempFolder dir_;
  patchtest::MemoryRemote remote_;
  sign::VerifyingKey key_;
  unsigned char sk_[crypto_sign_SECRETKEYBYTES];
  ignore::IgnoreRules rules_ = ignore::default_rules();
  UpdateContext ctx_;
  std::vector<Progress> reports_;
};

TEST_F(PatchPlan, ChoosesBetweenNothingTheChainAndTheFullPlan) {
  Latest latest;
  latest.cliver = 7;
  const auto release = [](std::uint32_t c, std::uint64_t patch) {
    Release r;
    r.cliver = c;
    r.patch = ZipRef{"p.zip", patch, ""};
    return r;
  };
  const InstalledVersion five{{1, 0, 5}, 5};
  // The two patches add up to 30 bytes, and the 60 in the messages below is twice that sum. The
  // chain is chosen only while 60 is strictly below the last argument: 61 picks the chain, 60 the
  // full plan.
  const std::vector<Release> chain = {release(6, 10), release(7, 20)};
  // Without an installed version there is nothing to patch from, so the full plan wins even though
  // the same chain would be cheap enough.
  EXPECT_TRUE(std::holds_alternative<update::Plan::Full>(update::choose_plan(std::nullopt, latest, chain, 61).choice));
  EXPECT_TRUE(std::holds_alternative<update::Plan::UpToDate>(
      update::choose_plan(InstalledVersion{{1, 0, 7}, 7}, latest, {}, 61).choice));
  EXPECT_TRUE(std::holds_alternative<update::Plan::Chain>(update::choose_plan(five, latest, chain, 61).choice))
      << "60 < 61";
  EXPECT_TRUE(std::holds_alternative<update::Plan::Full>(update::choose_plan(five, latest, chain, 60).choice))
      << "60 is not below 60";
  // Going from 5 to 7 needs releases 6 and 7. With only 6 at hand the chain has a gap, and its
  // small cost against 1030 does not matter.
  EXPECT_TRUE(std::holds_alternative<update::Plan::Full>(update::choose_plan(five, latest, {chain[0]}, 1030).choice))
      << "a release missing";
}

TEST_F(PatchPlan, ManifestIndexSumsTheListedSizesSaturating) {
  auto index = update::build_target_index(listed({{"a", {std::string(64, 'a'), 30}}, {"b", {std::string(64, 'b'), 31}}}));
  ASSERT_TRUE(index.ok());
  EXPECT_EQ(index->total_size(), 61u);
  // The exact sum is 2^64, which would wrap to 0 in 64 bits; the index must hold the largest value
  // instead of a tiny total.
  auto huge = update::build_target_index(listed({{"a", {std::string(64, 'a'), ~0ull - 1}}, {"b", {std::string(64, 'b'), 2}}}));
  ASSERT_TRUE(huge.ok());
  EXPECT_EQ(huge->total_size(), ~0ull);
}

TEST_F(PatchPlan, ManifestIndexRefusesCaseTwinsAndBadDigests) {
  // Upper-case letters sort before lower-case ones, so Data/A.bin is met first and the error names
  // the second text, data/a.bin. The equal digests and sizes do not excuse the clash.
  const auto twins = listed({{"Data/A.bin", {std::string(64, 'a'), 1}}, {"data/a.bin", {std::string(64, 'a'), 1}}});
  EXPECT_EQ(update::build_target_index(twins).error().display(), "caminho inseguro: data/a.bin");
  // The digest has the right length of 64, so the single upper-case letter is the only reason for
  // the refusal.
  const auto upper = listed({{"x.bin", {std::string(63, 'a') + "A", 1}}});
  EXPECT_EQ(update::build_target_index(upper).error().display(), "caminho inseguro: x.bin");
  // Protection ignores case and covers the cache folder itself as well as what lies below it. It
  // holds at the root only: a version.ini inside data is an ordinary file.
  for (const char* p : {"version.ini", "VERSION.INI", "launcher_cache/x", "Launcher_Cache"}) {
    EXPECT_TRUE(update::is_protected_file(p)) << p;
  }
  EXPECT_FALSE(update::is_protected_file("data/version.ini"));
}

TEST_F(PatchPlan, ManifestIndexReportsTheFirstFaultInManifestOrder) {
  // Enough entries for the checks to be spread over several threads.
  const auto listing = [](std::initializer_list<std::pair<const char*, FileEntry>> extra) {
    std::map<std::string, FileEntry> files;
    // Starting at 10000 gives every number five digits, so text order equals numeric order, from
    // f10000 to f12999. An extra with the same path replaces the generated entry, while one
    // differing in case becomes a second entry.
    for (int i = 0; i < 3000; ++i) files["data/f" + std::to_string(10000 + i) + ".bin"] = {std::string(64, 'a'), 1};
    for (const auto& [path, entry] : extra) files[path] = entry;
    return listed(files);
  };
  const FileEntry good{std::string(64, 'b'), 2}, bad_digest{std::string(64, 'B'), 2};
  // Each case holds two or more faults and expects the one that comes first in path order,
  // whichever thread finds its own first. In the third, data/F12999.bin sorts ahead of all the
  // generated names, so the clash shows only at data/f12999.bin, which still precedes data/z.
  struct Case {
    std::vector<ManifestFile> files;
    const char* error;
  } cases[] = {
      {listing({{"data/f12500.bin", bad_digest}, {"data/z/../x.bin", good}}), "caminho inseguro: data/f12500.bin"},
      {listing({{"data/f12500.bin", good}, {"data/z/../x.bin", good}}), "caminho inseguro: data/z/../x.bin"},
      {listing({{"data/F12999.bin", good}, {"data/z/../x.bin", good}}), "caminho inseguro: data/f12999.bin"},
      // Three texts of one name: the second listed is met first; it comes before a later bad digest.
      {listing({{"DATA/f10001.bin", good}, {"data/F10001.bin", good}, {"data/f12500.bin", bad_digest}}),
       "caminho inseguro: data/F10001.bin"},
  };
  for (const Case& c : cases) EXPECT_EQ(update::build_target_index(c.files).error().display(), c.error);
}

TEST_F(PatchPlan, ManifestIndexLooksUpNormalisedTextsAfterAMove) {
  std::map<std::string, FileEntry> files;
  // The listed path uses backslashes but is stored with forward slashes, so only the normalised
  // text finds it below.
  files["Data\\Sub\\x.bin"] = {std::string(64, 'c'), 7};
  // Bytes between the upper and the lower letters sort apart from both cases.
  files["data/_x.bin"] = {std::string(64, 'd'), 8};
  files["data/[y].bin"] = {std::string(64, 'e'), 9};
  for (int i = 0; i < 600; ++i) files["data/f" + std::to_string(i) + ".bin"] = {std::string(64, 'a'), 1};
  auto built = update::build_target_index(listed(files));
  ASSERT_TRUE(built.ok());
  // The lookups run on the moved index, not on the one that was built. An index that kept
  // addresses into its old place would fail here.
  const update::TargetIndex index = std::move(*built);
  ASSERT_EQ(index.files.size(), 603u);
  const update::TargetFile* found = index.find("Data/Sub/x.bin");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->expected.size, 7u);
  EXPECT_EQ(found->path.path(), fs::path("Data") / "Sub" / "x.bin");
  // An exact lookup finds no text of another case; the case-blind one does.
  EXPECT_EQ(index.find("data/sub/x.bin"), nullptr);
  EXPECT_EQ(index.find("Data\\Sub\\x.bin"), nullptr);
  EXPECT_TRUE(index.holds_ignoring_case("data/sub/x.bin"));
  EXPECT_TRUE(index.holds_ignoring_case("DATA/F599.BIN"));
  EXPECT_NE(index.find("data/f599.bin"), nullptr);
  EXPECT_FALSE(index.holds_ignoring_case("data/f600.bin"));
  EXPECT_EQ(index.find("data/f600.bin"), nullptr);
  EXPECT_EQ(index.find("data/_x.bin")->expected.size, 8u);
  EXPECT_EQ(index.find("data/[y].bin")->expected.size, 9u);
  EXPECT_TRUE(index.holds_ignoring_case("DATA/_X.BIN"));
  // '{' is '[' with the 0x20 bit set, the same distance as between 'A' and 'a'. Case folding that
  // set this bit on every byte would wrongly match the two names.
  EXPECT_FALSE(index.holds_ignoring_case("data/{y}.bin"));
}

TEST_F(PatchPlan, DocumentsThatContradictEachOtherAreRefused) {
  const std::string zip = ", \"full\": {\"name\": \"f.zip\", \"size\": 1, \"sha256\": \"x\"}";
  // The manifest must be named by the client version in plain decimal, so neither 1.2.3 nor 07
  // will do for 7. full_cliver needs a full zip beside it and may not exceed cliver. The zip name
  // may hold no folder. In the last case latest.json is sound by itself and only its version
  // disagrees with the manifest's.
  struct Case {
    std::string latest;
    UpdateErrorKind kind;
  } cases[] = {
      {R"({"cliver": 7, "version": "1.0.0", "date": "d", "manifest": "manifests/1.2.3.json"})", UpdateErrorKind::BadSignature},
      {R"({"cliver": 7, "version": "1.0.0", "date": "d", "manifest": "manifests/07.json"})", UpdateErrorKind::BadSignature},
      {R"({"cliver": 7, "version": "1.0.0", "date": "d", "manifest": "manifests/7.json", "full_cliver": 7})",
       UpdateErrorKind::BadSignature},
      {R"({"cliver": 7, "version": "1.0.0", "date": "d", "manifest": "manifests/7.json")" + zip + ", \"full_cliver\": 8}",
       UpdateErrorKind::BadSignature},
      {R"({"cliver": 7, "version": "1.0.0", "date": "d", "manifest": "manifests/7.json", "full": {"name": "sub\\f.zip", "size": 1, "sha256": "x"}})",
       UpdateErrorKind::UnsafePath},
      {R"({"cliver": 7, "version": "1.0.1", "date": "d", "manifest": "manifests/7.json"})", UpdateErrorKind::BadSignature},
  };
  put_signed("manifests/7.json", R"({"cliver": 7, "version": "1.0.0", "files": {}})");
  for (const Case& c : cases) {
    put_signed("latest.json", c.latest);
    auto r = update::fetch_latest(ctx_);
    ASSERT_FALSE(r.ok()) << c.latest;
    EXPECT_EQ(r.error().kind(), c.kind) << c.latest;
  }
  // The same zip with full_cliver 7 is accepted, which shows that the refusal of 8 came from the
  // number and not from the zip.
  put_signed("latest.json", R"({"cliver": 7, "version": "1.0.0", "date": "d", "manifest": "manifests/7.json")" + zip +
                                ", \"full_cliver\": 7}");
  EXPECT_TRUE(update::fetch_latest(ctx_).ok());
  // latest.json still says 7 from the step above, so replacing the manifest alone is enough to
  // make the pair disagree.
  put_signed("manifests/7.json", R"({"cliver": 6, "version": "1.0.0", "files": {}})");
  EXPECT_EQ(update::fetch_latest(ctx_).error().kind(), UpdateErrorKind::BadSignature);
}

TEST_F(PatchPlan, CheckingReportsEverySixtyFourFilesAndFetchesOnlyWhatDiffers) {
  std::map<std::string, std::string> files;
  for (int i = 0; i < 130; ++i) files[numbered("f", 1000 + i)] = numbered("content ", i);
  put_release(2, "1.0.0", files);
  for (const auto& [path, bytes] : files) {
    // All files but one are written with the released content, so 129 of the 130 pass the check
    // and a single download remains.
    if (path != "f1005") {
      std::ofstream(ctx_.game_dir / path, std::ios::binary) << bytes;
    }
  }
  // An installed version of 1 is below the server's 2, so the run has an update to make although
  // both carry the version text 1.0.0.
  std::ofstream(ctx_.game_dir / "version.ini") << "[client]\nversion=1.0.0\ncliver=1\n";

  auto version = update::run_update(ctx_);
  ASSERT_TRUE(version.ok()) << version.error().debug();
  // One report opens the check, one follows each full 64 files, and the last gives the remainder:
  // 130 is two full groups and two files.
  EXPECT_EQ(verifying_steps(), (std::vector<std::uint64_t>{0, 64, 128, 130}));
  int applied = 0;
  for (const Progress& p : reports_) applied += p.kind == Progress::Kind::Applying;
  EXPECT_EQ(applied, 1);
  EXPECT_EQ(release::read_version_ini(ctx_.game_dir)->cliver, 2u);
}

TEST_F(PatchPlan, InjectedFailureStopsTheCommitAfterThatManyFiles) {
  std::map<std::string, std::string> files;
  for (int i = 0; i < 5; ++i) files[numbered("f", i)] = numbered("new ", i);
  put_release(2, "1.0.0", files);
  ctx_.fail_after = 2;
  auto r = update::run_update(ctx_);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind(), UpdateErrorKind::Injected);
  int present = 0;
  for (const auto& [path, bytes] : files) present += fs::exists(ctx_.game_dir / path);
  EXPECT_EQ(present, 2);
  // The version file must not appear after a broken commit, or the next run would take a folder
  // with two of five files for an installed release.
  EXPECT_FALSE(fs::exists(ctx_.game_dir / "version.ini"));
  EXPECT_FALSE(fs::exists(ctx_.game_dir / "launcher_cache"));
}

TEST_F(PatchPlan, FailingObjectLeavesTheFolderUnchangedAndAppliesNothing) {
  put_release(2, "1.0.0", {{"a.bin", "aaa"}, {"b.bin", "bbb"}});
  // The manifest still lists b.bin, but its object is gone. a.bin can be fetched, yet it must not
  // reach the game folder, because nothing is applied until every object is at hand.
  remote_.files.erase(objects::object_path(scan::sha256_hex("bbb")));
  auto r = update::run_update(ctx_);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind(), UpdateErrorKind::NotFound);
  EXPECT_TRUE(fs::is_empty(ctx_.game_dir));
  for (const Progress& p : reports_) EXPECT_NE(p.kind, Progress::Kind::Applying);
}

TEST_F(PatchPlan, FullPlanDeletesWhatSkippedReleasesRemovedOnce) {
  // The folder is at 3, so releases 4 and 5 are both skipped over and both deletion lists count.
  // old.dat is listed three times in two spellings and must be deleted without a second attempt
  // failing. Shared.dat stays because the manifest holds it under another case, and the last two
  // names of release 4 are protected.
  put_release(5, "1.0.5", {{"shared.dat", "s"}, {"keep.dat", "k"}});
  put_release_doc(4, R"("old.dat", "Shared.dat", "version.ini", "launcher_cache/x")");
  put_release_doc(5, R"("old.dat", "OLD.dat")");
  for (const char* f : {"old.dat", "shared.dat", "version.ini"}) std::ofstream(ctx_.game_dir / f) << "x";
  std::ofstream(ctx_.game_dir / "version.ini") << "[client]\nversion=1.0.3\ncliver=3\n";

  auto r = update::run_update(ctx_);
  ASSERT_TRUE(r.ok()) << r.error().debug();
  EXPECT_FALSE(fs::exists(ctx_.game_dir / "old.dat"));
  EXPECT_TRUE(fs::exists(ctx_.game_dir / "shared.dat"));
  EXPECT_EQ(release::read_version_ini(ctx_.game_dir)->cliver, 5u);
}

TEST_F(PatchPlan, MissingReleaseDocumentMeansNothingIsDeleted) {
  put_release(5, "1.0.5", {{"keep.dat", "k"}});
  // From 3 to 5 the documents of releases 4 and 5 are needed, and only 5 is on the server. An
  // incomplete set deletes nothing, not even what release 5 names, and the update itself still
  // succeeds.
  put_release_doc(5, R"("old.dat")");
  std::ofstream(ctx_.game_dir / "old.dat") << "x";
  std::ofstream(ctx_.game_dir / "version.ini") << "[client]\nversion=1.0.3\ncliver=3\n";
  auto r = update::run_update(ctx_);
  ASSERT_TRUE(r.ok()) << r.error().debug();
  EXPECT_TRUE(fs::exists(ctx_.game_dir / "old.dat"));
  EXPECT_EQ(release::read_version_ini(ctx_.game_dir)->cliver, 5u);
}

TEST_F(PatchPlan, GameRunningStopsTheRunBeforeAnythingIsTouched) {
  put_release(2, "1.0.0", {{"a.bin", "aaa"}});
  ctx_.is_game_running = [] { return true; };
  EXPECT_EQ(update::run_update(ctx_).error().kind(), UpdateErrorKind::GameRunning);
  EXPECT_EQ(update::verify_and_repair(ctx_).error().kind(), UpdateErrorKind::GameRunning);
  EXPECT_TRUE(fs::is_empty(ctx_.game_dir));
  // Starting while the files are fetched still stops the commit.
  int asks = 0;
  // The first question is answered no and the second yes, so the run passes its opening check and
  // is stopped by the later one.
  ctx_.is_game_running = [&] { return ++asks > 1; };
  EXPECT_EQ(update::run_update(ctx_).error().kind(), UpdateErrorKind::GameRunning);
  EXPECT_TRUE(fs::is_empty(ctx_.game_dir));
}

TEST_F(PatchPlan, DirectFirstInstallWritesStraightIntoTheGameFolder) {
  put_release(2, "1.0.0", {{"a.bin", "aaa"}, {"sub/b.bin", "bbb"}});
  ctx_.direct_first_install = true;
  // Zero makes the injected failure strike before the first file, so the empty folder below proves
  // that this check precedes any direct write.
  ctx_.fail_after = 0;
  EXPECT_EQ(update::run_update(ctx_).error().kind(), UpdateErrorKind::Injected);
  EXPECT_TRUE(fs::is_empty(ctx_.game_dir)) << "the checks come before the first download";
  ctx_.fail_after.reset();
  ASSERT_TRUE(update::run_update(ctx_).ok());
  for (const Progress& p : reports_) EXPECT_NE(p.kind, Progress::Kind::Applying) << "nothing is moved from staging";
  EXPECT_EQ(release::read_version_ini(ctx_.game_dir)->cliver, 2u);
  EXPECT_EQ(testsupport::ReadFile(ctx_.game_dir / "sub/b.bin"), "bbb");
}

TEST_F(PatchPlan, VerifyLeavesAFolderNewerThanTheServerAlone) {
  put_release(2, "1.0.0", {{"a.bin", "aaa"}});
  std::ofstream(ctx_.game_dir / "version.ini") << "[client]\nversion=9.0.0\ncliver=9\n";
  auto report = update::verify_and_repair(ctx_);
  ASSERT_TRUE(report.ok());
  EXPECT_EQ(report->checked, 0u);
  // The closing report carries the installed 9 and not the server's 2. The missing a.bin is not
  // restored either, since the server's manifest describes an older release.
  EXPECT_EQ(reports_.back(), Progress::finished(9, {9, 0, 0}));
  EXPECT_FALSE(fs::exists(ctx_.game_dir / "a.bin"));
}

}  // namespace
