// Reading the full archive in place: its directory, refusals of damaged archives, and
// entries streamed or cut out of a block. Archives are built byte by byte here so that
// every odd case can be made.
#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <map>
#include <random>

#include "Compress.h"
#include "MemoryRemote.h"
#include "TempFolder.h"
#include "patchcore/fullzip/full_archive.h"
#include "patchcore/scan/hash_file.h"
#include "tools/common/ByteWriter.h"

namespace {

using namespace patchcore;

// Describes one made-up zip member, which build_zip turns into a local record and a directory
// record, so that read_central_directory, install_entry and install_block run over bytes held in a
// MemoryRemote. The fixture's read stores the archive under a fixed path and returns its parsed
// directory; the installs take that directory and fetch the data through the remote. An archive
// must therefore be stored before it is read, and an install sees bytes changed after the read.
// Expected hashes and sizes come from the plain content, not from the zip's own fields.
struct Entry {
  std::string name;
  std::string content;
  std::uint16_t method = 8;
  std::uint16_t flags = 0;
  // Zero bytes put into the extra field of the local header alone. The directory record does not
  // mention them, so the directory by itself can't tell where the data starts.
  std::size_t local_extra = 0;
  bool zip64_plain_only = false;  // sizes 0xFFFFFFFF, extra holds only the plain size
};

std::string bytes_of(const tools::ByteWriter& w) { return std::string(w.Bytes().begin(), w.Bytes().end()); }

// Writes local records, directory and final record into separate buffers and joins them in that
// order. Because the local records come first, the size of body before an entry is appended is
// that entry's file offset, and its final size is where the directory starts.
std::string build_zip(const std::vector<Entry>& entries, const std::string& comment = {}) {
  tools::ByteWriter body, dir;
  for (const Entry& e : entries) {
    const std::string stored = e.method == 8 ? patchtest::compress(e.content, patchtest::Wrapping::Raw) : e.content;
    const std::uint32_t offset = static_cast<std::uint32_t>(body.Size());
    // The fields before the name take 30 bytes. Time, date and CRC are left zero, so an install
    // that succeeds on these archives doesn't depend on the CRC.
    body.U32(0x04034b50).U16(20).U16(e.flags).U16(e.method).U32(0).U32(0);
    body.U32(static_cast<std::uint32_t>(stored.size())).U32(static_cast<std::uint32_t>(e.content.size()));
    body.U16(static_cast<std::uint16_t>(e.name.size())).U16(static_cast<std::uint16_t>(e.local_extra));
    body.Raw(e.name.data(), e.name.size()).Zeros(e.local_extra).Raw(stored.data(), stored.size());
    tools::ByteWriter extra;
    // Both 32-bit sizes below become 0xFFFFFFFF, which in zip64 points the reader to this extra
    // field. With 8 bytes of payload it gives the plain size but no compressed size.
    if (e.zip64_plain_only) extra.U16(1).U16(8).U32(static_cast<std::uint32_t>(e.content.size())).U32(0);
    const std::uint32_t csize = e.zip64_plain_only ? 0xFFFFFFFF : static_cast<std::uint32_t>(stored.size());
    const std::uint32_t usize = e.zip64_plain_only ? 0xFFFFFFFF : static_cast<std::uint32_t>(e.content.size());
    dir.U32(0x02014b50).U16(20).U16(20).U16(e.flags).U16(e.method).U32(0).U32(0).U32(csize).U32(usize);
    dir.U16(static_cast<std::uint16_t>(e.name.size())).U16(static_cast<std::uint16_t>(extra.Size())).U16(0);
    dir.U16(0).U16(0).U32(0).U32(offset).Raw(e.name.data(), e.name.size()).Raw(extra.Bytes().data(), extra.Size());
  }
  tools::ByteWriter end;
  end.U32(0x06054b50).U16(0).U16(0).U16(static_cast<std::uint16_t>(entries.size()))
      .U16(static_cast<std::uint16_t>(entries.size())).U32(static_cast<std::uint32_t>(dir.Size()))
      .U32(static_cast<std::uint32_t>(body.Size())).U16(static_cast<std::uint16_t>(comment.size()));
  return bytes_of(body) + bytes_of(dir) + bytes_of(end) + comment;
}

ExpectedEntry expect(const std::string& content) { return {scan::sha256_hex(content), content.size()}; }

class PatchFullArchive : public ::testing::Test {
protected:
  // The archive is copied into remote_, a fixture member that outlives the returned directory. A
  // second read replaces the first archive under the same path.
  Result<fullzip::CentralDirectory> read(const std::string& archive) {
    remote_.files["full/f.zip"] = archive;
    return fullzip::read_central_directory(remote_, "full/f.zip", archive.size());
  }
  std::string refusal(const std::string& archive) {
    auto dir = read(archive);
    return dir.ok() ? "<ok>" : dir.error().display();
  }
  patchtest::MemoryRemote remote_;
  testsupport::TempFolder folder_;
};

TEST_F(PatchFullArchive, DamagedOrUnusualArchivesAreRefusedWithTheirReason) {
  const std::string one = build_zip({{"a.txt", "a"}});
  std::string many = one;
  // With no comment the final record is the last 22 bytes, and its bytes 10 and 11 hold the total
  // entry count. 0xFFFF there is the zip64 mark, although the archive has one entry.
  many[many.size() - 22 + 10] = '\xff';
  many[many.size() - 22 + 11] = '\xff';
  EXPECT_EQ(refusal(std::string(21, 'x')), "full/f.zip: zip invalido (pequeno demais)");
  EXPECT_EQ(refusal(build_zip({})), "full/f.zip: zip invalido (diretorio central)");
  // 65535 is the longest comment a 16-bit length can give, which puts the record 65557 bytes
  // before the end. The "!" of the next case moves it to 65558, beyond the reach of a valid
  // comment.
  EXPECT_EQ(refusal(build_zip({{"a.txt", "a"}}, std::string(65535, 'c'))), "<ok>");
  EXPECT_EQ(refusal(build_zip({{"a.txt", "a"}}, std::string(65535, 'c')) + "!"),
            "full/f.zip: zip invalido (sem registro final)");
  EXPECT_EQ(refusal(many), "full/f.zip: zip invalido (zip64)");
  EXPECT_EQ(refusal(build_zip({{"big.bin", "content", 0, 0, 0, true}})), "full/f.zip: zip invalido (zip64)");
}

TEST_F(PatchFullArchive, NamesSeparatorsEncryptionAndDuplicates) {
  // Flag bit 0 marks secret.bin as encrypted. The archive is still accepted; the entry is simply
  // not found later, like a name it doesn't contain.
  auto dir = read(build_zip({{"Env\\Field0101.dat", "field"}, {"secret.bin", "s", 0, 1}, {"dup.txt", "first"},
                             {"dup.txt", "second", 0}, {"odd.bin", "odd", 12}}));
  ASSERT_TRUE(dir.ok()) << dir.error().debug();
  const auto dest = folder_.Path() / "out";
  EXPECT_TRUE(fullzip::install_entry(*dir, "Env/Field0101.dat", dest / "f", expect("field"), nullptr).ok());
  EXPECT_EQ(folder_.Read("out/f"), "field");
  EXPECT_EQ(fullzip::install_entry(*dir, "secret.bin", dest / "s", expect("s"), nullptr).error().display(),
            "nao encontrado: full/f.zip: secret.bin");
  // Of two records with the same name the later one wins.
  EXPECT_TRUE(fullzip::install_entry(*dir, "dup.txt", dest / "d", expect("second"), nullptr).ok());
  // The bytes of odd.bin are exactly the expected ones, but method 12 is not passed through as
  // stored, and the failure is reported as a hash mismatch.
  EXPECT_EQ(fullzip::install_entry(*dir, "odd.bin", dest / "o", expect("odd"), nullptr).error().kind(),
            UpdateErrorKind::HashMismatch);
}

TEST_F(PatchFullArchive, BlockServesTheEntriesItHoldsAndStreamsTheOthersAlone) {
  const std::string longer = "entry with a long local extra field";
  auto dir = read(build_zip({{"a.bin", "first in the block"}, {"x.bin", longer, 8, 0, 2000}, {"y.bin", "short one", 0},
                             {"z.bin", "after the block"}}));
  ASSERT_TRUE(dir.ok());
  const auto a = fullzip::entry_range(*dir, "a.bin"), x = fullzip::entry_range(*dir, "x.bin"),
             y = fullzip::entry_range(*dir, "y.bin");
  // Each block starts at a->first. y lies behind x's real data, so a block that reaches y->second
  // holds x too, in spite of its 2000 extra bytes.
  struct Case {
    const char* what;
    std::vector<std::string> names;
    std::uint64_t end;
    // Already set when install_block is called: the block is still fetched, hence one request, but
    // no entry is done and the result is ok.
    bool stop;
    int requests;  // the block's own and those of entries streamed alone
    std::vector<std::string> done;
  } cases[] = {
      {"every entry inside", {"a.bin", "x.bin", "y.bin"}, y->second, false, 1, {"a.bin", "x.bin", "y.bin"}},
      // x's local extra field is longer than its estimated range: a block that ends there
      // does not hold its data, so it streams alone (and needs a second request for it).
      {"one entry streamed alone", {"a.bin", "x.bin"}, x->second, false, 3, {"a.bin", "x.bin"}},
      {"an entry past the block's end", {"a.bin", "z.bin"}, a->second, false, 2, {"a.bin", "z.bin"}},
      {"stopped before the first entry", {"a.bin", "y.bin"}, y->second, true, 1, {}},
  };
  const std::map<std::string, std::string> contents = {
      {"a.bin", "first in the block"}, {"x.bin", longer}, {"y.bin", "short one"}, {"z.bin", "after the block"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto out = folder_.Path() / c.what;
    // Filled completely before entries takes addresses into it; growing it later could leave those
    // pointers dangling.
    std::vector<ExpectedEntry> expected;
    for (const std::string& name : c.names) expected.push_back(expect(contents.at(name)));
    std::vector<std::string> done;
    std::vector<fullzip::BlockEntry> entries;
    for (std::size_t k = 0; k < c.names.size(); ++k) {
      // k is captured by value because the callback runs after this loop has ended.
      entries.push_back({&c.names[k], out / c.names[k], &expected[k], nullptr, [&, k] { done.push_back(c.names[k]); }});
    }
    const std::atomic<bool> stop{c.stop};
    const int before = remote_.ranged_reads;
    ASSERT_TRUE(fullzip::install_block(*dir, a->first, c.end, entries, stop).ok());
    EXPECT_EQ(remote_.ranged_reads - before, c.requests);
    EXPECT_EQ(done, c.done);
    for (const std::string& name : c.done) EXPECT_EQ(folder_.Read(std::string(c.what) + "/" + name), contents.at(name));
  }
}

TEST_F(PatchFullArchive, DamagedEntryInABlockFailsTheBlockAndLeavesNoTemporaryFile) {
  auto dir = read(build_zip({{"a.bin", "first in the block"}, {"b.bin", "second in the block"}}));
  ASSERT_TRUE(dir.ok());
  // 30 bytes of fixed header, 5 of the name and 2 more lead to the third byte of the data. The
  // headers stay intact, so both ranges below are still found.
  remote_.files["full/f.zip"][dir->entries.at("b.bin").header_offset + 30 + 5 + 2] ^= 0x55;  // b's deflate data
  const auto a = fullzip::entry_range(*dir, "a.bin"), b = fullzip::entry_range(*dir, "b.bin");
  const std::string names[] = {"a.bin", "b.bin"};
  const ExpectedEntry expected[] = {expect("first in the block"), expect("second in the block")};
  std::vector<fullzip::BlockEntry> entries;
  for (int k = 0; k < 2; ++k) entries.push_back({&names[k], folder_.Path() / names[k], &expected[k], nullptr, [] {}});
  const std::atomic<bool> stop{false};
  auto st = fullzip::install_block(*dir, a->first, b->second, entries, stop);
  ASSERT_FALSE(st.ok());
  // a.bin is complete before b.bin fails, and a failed block doesn't take back what it has
  // installed.
  EXPECT_EQ(folder_.Read("a.bin"), "first in the block");
  EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "b.bin"));
  EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "b.bin.tmp"));
}

// A failure of the network in the middle of an entry's deflate stream reaches the caller
// as the remote's own error.
TEST_F(PatchFullArchive, NetworkFailureInsideAnEntryStaysANetworkError) {
  struct FailingLater final : patchtest::MemoryRemote {
    // Mutable because fetch_range is const. Reads of the directory count too, so the two calls let
    // through have to cover them as well as the entry's first request.
    mutable int calls = 0;
    Result<std::string> fetch_range(std::string_view path, std::uint64_t start, std::uint64_t len,
                                    std::uint64_t total) const override {
      if (++calls > 2) return UpdateError::network("conexao perdida");
      return MemoryRemote::fetch_range(path, start, len, total);
    }
  };
  // Incompressible, so that the entry takes two ranged requests of at most 8 MiB.
  std::mt19937 gen(3);
  std::string big(9 * 1024 * 1024, '\0');
  for (char& c : big) c = static_cast<char>(gen());
  FailingLater remote;
  remote.files["full/f.zip"] = build_zip({{"big.bin", big, 8}});
  auto dir = fullzip::read_central_directory(remote, "full/f.zip", remote.files["full/f.zip"].size());
  ASSERT_TRUE(dir.ok());
  auto st = fullzip::install_entry(*dir, "big.bin", folder_.Path() / "big", expect(big), nullptr);
  ASSERT_FALSE(st.ok());
  EXPECT_EQ(st.error().display(), "erro de rede: conexao perdida");
  EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "big.tmp"));
}

}  // namespace
