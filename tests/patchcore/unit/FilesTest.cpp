// Hashing, verified writes, extraction of archives on disk, deletions, and the download
// and bandwidth arithmetic.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "ChildProcess.h"
#include "TempFolder.h"
#include "patchcore/fileio/batch_sync.h"
#include "patchcore/objects/verified_write.h"
#include "patchcore/remote/chunked_download.h"
#include "patchcore/remote/rate_limiter.h"
#include "patchcore/scan/hash_file.h"
#include "patchcore/update/engine.h"

namespace {

using namespace patchcore;
namespace fs = std::filesystem;

// The SHA-256 of zero bytes, used both for hashing an empty file and for writing one.
const std::string kEmptySha = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

// Digests come out as lowercase hex, and a missing file is an Io error rather than an empty
// digest.
TEST(PatchHash, EmptyFileAndContent) {
  testsupport::TempFolder dir;
  dir.Write("empty", "");
  dir.Write("abc", "abc");
  auto empty = scan::hash_file(dir.Path() / "empty");
  ASSERT_TRUE(empty.ok());
  EXPECT_EQ(empty->sha256, kEmptySha);
  EXPECT_EQ(empty->size, 0u);
  EXPECT_EQ(scan::hash_file(dir.Path() / "abc")->sha256,
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(scan::hash_file(dir.Path() / "missing").error().kind(), UpdateErrorKind::Io);
}

TEST(PatchVerifiedWrite, PutsTheFileInPlaceOnlyWhenSizeAndDigestMatch) {
  testsupport::TempFolder dir;
  const std::string good = "the content";
  const ExpectedEntry expected{scan::sha256_hex(good), good.size()};
  const fs::path dest = dir.Path() / "new/folders/RYN.exe";
  // The second case has the right length, so only the digest can catch it. The third ends its
  // digest in a capital A, which a lowercase digest never equals: the comparison does not fold
  // case.
  struct Case {
    const char* what;
    std::string source;
    ExpectedEntry expected;
  } refused[] = {
      {"one byte longer", good + "!", expected},
      {"one byte different", "the contenT", expected},
      {"uppercase digest", good, ExpectedEntry{scan::sha256_hex(good).substr(0, 63) + "A", good.size()}},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    objects::MemorySource source(c.source);
    auto st = objects::write_verified(source, dest, c.expected, nullptr);
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.error().display(), "hash nao confere: " + dest.string());
    EXPECT_FALSE(fs::exists(dest));
    // A refusal must also clear away the temporary file, which lies next to the destination under
    // the same name plus .tmp.
    EXPECT_FALSE(fs::exists(objects::temp_path(dest)));
  }
  objects::MemorySource source(good);
  std::uint64_t progress = 0;
  // The folders new/folders do not exist yet, so the write has to create them. The callback gets
  // the bytes of each step, not a running total, so the sum comes to the 11 bytes of the content.
  ASSERT_TRUE(objects::write_verified(source, dest, expected, [&](std::uint64_t n) { progress += n; }).ok());
  EXPECT_EQ(dir.Read("new/folders/RYN.exe"), good);
  EXPECT_EQ(progress, good.size());
  EXPECT_EQ(objects::temp_path(dest).filename(), "RYN.exe.tmp");

  // A source without any bytes must still create the file.
  objects::MemorySource empty("");
  ASSERT_TRUE(objects::write_verified(empty, dir.Path() / "empty.bin", {kEmptySha, 0}, nullptr).ok());
  EXPECT_TRUE(fs::exists(dir.Path() / "empty.bin"));
}

TEST(PatchVerifiedWrite, DamagedGzipObjectIsAnIoErrorAndLeavesNothing) {
  testsupport::TempFolder dir;
  // The length is passed because the data contains zero bytes, which would end a C string early.
  const std::string gz("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\x4b\x4c\x4a\x06\x00\xc2\x41\x24\x35\x03\x00\x00\x00", 23);
  const ExpectedEntry abc{"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", 3};
  // Gzip ends in eight bytes, a checksum and a length. 23 is the whole object, 15 cuts off exactly
  // those eight, and 5 stops inside the header. At 15 the content itself is complete, yet the
  // write must fail.
  for (std::size_t cut : {std::size_t{23}, std::size_t{15}, std::size_t{5}}) {
    objects::MemorySource raw(std::string_view(gz).substr(0, cut));
    objects::InflateSource gunzip(raw, objects::InflateSource::Format::Gzip);
    auto st = objects::write_verified(gunzip, dir.Path() / "abc", abc, nullptr);
    EXPECT_EQ(st.ok(), cut == 23) << cut;
    if (cut != 23) {
      // The decompressor's own error is what comes back, not a hash mismatch.
      EXPECT_EQ(st.error().kind(), UpdateErrorKind::Io);
    }
    EXPECT_FALSE(fs::exists(dir.Path() / "abc.tmp"));
  }
  std::string bad_crc = gz;
  // The checksum takes bytes 15 to 18 of the 23. Flipping one bit there leaves the content intact,
  // so the expected digest alone would not notice.
  bad_crc[16] ^= 1;
  objects::MemorySource raw(bad_crc);
  objects::InflateSource gunzip(raw, objects::InflateSource::Format::Gzip);
  EXPECT_EQ(objects::write_verified(gunzip, dir.Path() / "crc", abc, nullptr).error().kind(), UpdateErrorKind::Io);
}

// A digest too short for two characters goes under 00. So does the last one, where the first two
// bytes would cut a two-byte character in half.
TEST(PatchObjects, ObjectPathUsesTheDigestsFirstTwoCharacters) {
  const std::string digest = "ab" + std::string(62, '0');
  EXPECT_EQ(objects::object_path(digest), "objects/ab/" + digest);
  EXPECT_EQ(objects::object_path("a"), "objects/00/a");
  EXPECT_EQ(objects::object_path("a\xC3\xA9"), "objects/00/a\xC3\xA9");
}

TEST(PatchLocalZip, ExtractsWithTheEnginesPathRules) {
  // Two of the paths differ only in letter case, which is possible on a case-sensitive file system
  // but would make them collide on one that ignores case.
  testsupport::TempFolder dir;
  dir.Write("src/Data/x.bin", "x");
  dir.Write("src/data/X.BIN", "y");
  dir.Write("src/ok/a.txt", "a");
  fs::create_symlink("a.txt", dir.Path() / "src/ok/link");
  const auto zip = [&](const std::string& name, std::vector<std::string> args) {
    std::vector<std::string> argv = {"zip", "-q", (dir.Path() / name).string()};
    argv.insert(argv.end(), args.begin(), args.end());
    patchtest::ChildProcess p(argv);
    return p.wait();
  };
  // zip stores names as they are given, so it must run from inside src for the archive to hold
  // Data/x.bin and not a longer path.
  fs::current_path(dir.Path() / "src");
  ASSERT_EQ(zip("dup.zip", {"Data/x.bin", "data/X.BIN"}), 0);
  // With -y the link is stored as a link; without it zip would store the content of a.txt.
  ASSERT_EQ(zip("link.zip", {"-y", "ok/a.txt", "ok/link"}), 0);
  ASSERT_EQ(zip("good.zip", {"-r", "ok/a.txt", "Data"}), 0);

  auto dup = update::install_local_full_zip(dir.Path() / "dup.zip", dir.Path() / "out1");
  ASSERT_FALSE(dup.ok());
  // The second of the two names is the one reported, spelled as in the archive.
  EXPECT_EQ(dup.error().display(), "caminho inseguro: data/X.BIN");
  auto link = update::install_local_full_zip(dir.Path() / "link.zip", dir.Path() / "out2");
  ASSERT_FALSE(link.ok());
  EXPECT_EQ(link.error().display(), "caminho inseguro: ok/link");
  EXPECT_FALSE(fs::exists(dir.Path() / "out2/ok/a.txt")) << "nothing is extracted before every name passed";
  auto good = update::install_local_full_zip(dir.Path() / "good.zip", dir.Path() / "out3");
  ASSERT_TRUE(good.ok()) << good.error().debug();
  // With -r, zip adds an entry for the folder Data as well. The result lists files only, in
  // archive order.
  EXPECT_EQ(*good, (std::vector<std::string>{"ok/a.txt", "Data/x.bin"}));
  EXPECT_EQ(dir.Read("out3/Data/x.bin"), "x");
  dir.Write("not.zip", "garbage");
  auto bad = update::install_local_full_zip(dir.Path() / "not.zip", dir.Path() / "out4");
  ASSERT_FALSE(bad.ok());
  EXPECT_TRUE(bad.error().display().starts_with("zip invalido: ")) << bad.error().display();
}

TEST(PatchDeleteFile, MissingFolderAndReadOnly) {
  testsupport::TempFolder dir;
  dir.Write("a.dat", "a");
  dir.Write("ro.dat", "r");
  fs::create_directories(dir.Path() / "folder");
  chmod((dir.Path() / "ro.dat").c_str(), 0444);
  EXPECT_TRUE(update::delete_file(dir.Path(), "missing.dat").ok());
  // Deleting what is not there succeeds, so a deletion can be repeated. A folder under the given
  // name also succeeds but stays in place.
  EXPECT_TRUE(update::delete_file(dir.Path(), "folder").ok());
  EXPECT_TRUE(fs::exists(dir.Path() / "folder"));
  EXPECT_TRUE(update::delete_file(dir.Path(), "a.dat").ok());
  EXPECT_FALSE(fs::exists(dir.Path() / "a.dat"));
  // Linux itself lets a read-only file be unlinked when its folder is writable, so this refusal
  // comes from delete_file.
  EXPECT_EQ(update::delete_file(dir.Path(), "ro.dat").error().kind(), UpdateErrorKind::Io);
}

TEST(PatchBatchSync, SyncsInTheBackgroundAndReportsAFolderItCannotOpen) {
  testsupport::TempFolder dir;
  {
    // Steps requested faster than the syncs run, then the last sync: the batch is whole.
    fileio::BatchSync batch(dir.Path());
    // 40 writes of half a step each ask for about 20 syncs in quick succession. Finish has to wait
    // for them all to be settled before it reports.
    for (int i = 0; i < 40; ++i) {
      dir.Write("staged/f" + std::to_string(i), std::string(4096, static_cast<char>('a' + i % 26)));
      batch.written(fileio::BatchSync::kStep / 2);
    }
    ASSERT_TRUE(batch.finish().ok());
    // 39 % 26 is 13, which gives the letter n.
    EXPECT_EQ(dir.Read("staged/f39"), std::string(4096, 'n'));
  }
  {
    // A run that fails mid-batch leaves without its last sync: the syncing thread ends too.
    fileio::BatchSync abandoned(dir.Path());
    abandoned.written(3 * fileio::BatchSync::kStep);
  }
  // Neither the constructor nor written returns an error, so a folder that cannot be opened shows
  // up in finish.
  fileio::BatchSync missing(dir.Path() / "missing");
  missing.written(3 * fileio::BatchSync::kStep);
  const Status st = missing.finish();
  ASSERT_FALSE(st.ok());
  EXPECT_EQ(st.error().kind(), UpdateErrorKind::Io);
}

// The rows fit one chunk per full 4 MiB, with at least 1 and at most 8, and a chunk size rounded
// up. 33554431 is one byte short of eight times 4 MiB, so it gets 7 chunks, and 33554431 / 7
// rounds up to 4793491.
TEST(PatchDownloadPlan, ChunkCountsAndSizes) {
  struct Case {
    std::uint64_t size, count, chunk;
  } cases[] = {
      {0, 1, 0},
      {8388607, 1, 8388607},
      {8388608, 2, 4194304},
      {10u << 20, 2, 5u << 20},
      {9437185, 2, 4718593},
      {33554431, 7, 4793491},
      {33554432, 8, 4194304},
      {1ull << 30, 8, 1ull << 27},
  };
  for (const Case& c : cases) {
    const auto plan = remote::download_plan(c.size);
    EXPECT_EQ(plan.chunk_count, c.count) << c.size;
    EXPECT_EQ(plan.chunk_size, c.chunk) << c.size;
  }
}

// The rate is in KiB per second, and the allowance is an eighth of a second of it: 102400 / 8 is
// 12800. At 16 KiB/s that would be 2048, so the floor of 4096 applies.
TEST(PatchRateLimiter, AllowanceAndDebt) {
  remote::RateLimiter limiter(100);
  EXPECT_EQ(limiter.allowance(), 12800u);
  EXPECT_EQ(remote::RateLimiter(16).allowance(), 4096u);
  // The bucket starts empty: 10240 bytes at once cost 100 ms at 100 KiB/s.
  const auto start = std::chrono::steady_clock::now();
  remote::RateLimiter fresh(100);
  // charge returns the wait in milliseconds and is told the time, so the test does not have to
  // sleep.
  EXPECT_NEAR(static_cast<double>(fresh.charge(10240, start)), 100.0, 2.0);
  // A second later the debt is paid and one second of budget is saved at most.
  EXPECT_EQ(fresh.charge(102400, start + std::chrono::seconds(5)), 0u);
  // Five seconds pass, but the saved budget stops at one second, 102400 bytes. The charge before
  // this one used all of it, so the same amount at the same instant costs a full 1000 ms.
  EXPECT_NEAR(static_cast<double>(fresh.charge(102400, start + std::chrono::seconds(5))), 1000.0, 2.0);
}

}  // namespace
