// Reading the full archive in place: its directory, refusals of damaged archives, and
// entries streamed or cut out of a block. Archives are built byte by byte here so that
// every odd case can be made.
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>

#include "Compress.h"
#include "MemoryRemote.h"
#include "TempFolder.h"
#include "patchcore/fullzip/full_archive.h"
#include "patchcore/scan/hash_file.h"
#include "tools/common/ByteWriter.h"

namespace {

using namespace patchcore;

struct Entry {
  std::string name;
  std::string content;
  std::uint16_t method = 8;
  std::uint16_t flags = 0;
  std::size_t local_extra = 0;
  bool zip64_plain_only = false;  // sizes 0xFFFFFFFF, extra holds only the plain size
};

std::string bytes_of(const tools::ByteWriter& w) { return std::string(w.Bytes().begin(), w.Bytes().end()); }

std::string build_zip(const std::vector<Entry>& entries, const std::string& comment = {}) {
  tools::ByteWriter body, dir;
  for (const Entry& e : entries) {
    const std::string stored = e.method == 8 ? patchtest::compress(e.content, patchtest::Wrapping::Raw) : e.content;
    const std::uint32_t offset = static_cast<std::uint32_t>(body.Size());
    body.U32(0x04034b50).U16(20).U16(e.flags).U16(e.method).U32(0).U32(0);
    body.U32(static_cast<std::uint32_t>(stored.size())).U32(static_cast<std::uint32_t>(e.content.size()));
    body.U16(static_cast<std::uint16_t>(e.name.size())).U16(static_cast<std::uint16_t>(e.local_extra));
    body.Raw(e.name.data(), e.name.size()).Zeros(e.local_extra).Raw(stored.data(), stored.size());
    tools::ByteWriter extra;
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
  many[many.size() - 22 + 10] = '\xff';
  many[many.size() - 22 + 11] = '\xff';
  EXPECT_EQ(refusal(std::string(21, 'x')), "full/f.zip: zip invalido (pequeno demais)");
  EXPECT_EQ(refusal(build_zip({})), "full/f.zip: zip invalido (diretorio central)");
  EXPECT_EQ(refusal(build_zip({{"a.txt", "a"}}, std::string(65535, 'c'))), "<ok>");
  EXPECT_EQ(refusal(build_zip({{"a.txt", "a"}}, std::string(65535, 'c')) + "!"),
            "full/f.zip: zip invalido (sem registro final)");
  EXPECT_EQ(refusal(many), "full/f.zip: zip invalido (zip64)");
  EXPECT_EQ(refusal(build_zip({{"big.bin", "content", 0, 0, 0, true}})), "full/f.zip: zip invalido (zip64)");
}

TEST_F(PatchFullArchive, NamesSeparatorsEncryptionAndDuplicates) {
  auto dir = read(build_zip({{"Env\\Field0101.dat", "field"}, {"secret.bin", "s", 0, 1}, {"dup.txt", "first"},
                             {"dup.txt", "second", 0}, {"odd.bin", "odd", 12}}));
  ASSERT_TRUE(dir.ok()) << dir.error().debug();
  const auto dest = folder_.Path() / "out";
  EXPECT_TRUE(fullzip::install_entry(*dir, "Env/Field0101.dat", dest / "f", expect("field"), nullptr).ok());
  EXPECT_EQ(folder_.Read("out/f"), "field");
  EXPECT_EQ(fullzip::install_entry(*dir, "secret.bin", dest / "s", expect("s"), nullptr).error().display(),
            "nao encontrado: full/f.zip: secret.bin");
  EXPECT_TRUE(fullzip::install_entry(*dir, "dup.txt", dest / "d", expect("second"), nullptr).ok());
  EXPECT_EQ(fullzip::install_entry(*dir, "odd.bin", dest / "o", expect("odd"), nullptr).error().kind(),
            UpdateErrorKind::HashMismatch);
}

TEST_F(PatchFullArchive, LongLocalExtraFieldStillInstallsAndABlockFallsBackToStreaming) {
  const std::string content = "entry with a long local extra field";
  auto dir = read(build_zip({{"x.bin", content, 8, 0, 2000}}));
  ASSERT_TRUE(dir.ok());
  const auto range = fullzip::entry_range(*dir, "x.bin");
  ASSERT_TRUE(range);
  const std::string block = remote_.files["full/f.zip"].substr(range->first, range->second - range->first);
  const int before = remote_.ranged_reads;
  ASSERT_TRUE(fullzip::install_from_block(*dir, block, range->first, "x.bin", folder_.Path() / "x", expect(content),
                                          nullptr)
                  .ok());
  EXPECT_EQ(folder_.Read("x"), content);
  EXPECT_GT(remote_.ranged_reads, before) << "the block did not hold the entry: it was streamed";

  auto small = read(build_zip({{"y.bin", "short one"}}));
  const auto r = fullzip::entry_range(*small, "y.bin");
  const std::string y_block = remote_.files["full/f.zip"].substr(r->first, r->second - r->first);
  const int reads = remote_.ranged_reads;
  ASSERT_TRUE(fullzip::install_from_block(*small, y_block, r->first, "y.bin", folder_.Path() / "y", expect("short one"),
                                          nullptr)
                  .ok());
  EXPECT_EQ(remote_.ranged_reads, reads) << "a block that holds the entry costs no request";
}

// A failure of the network in the middle of an entry's deflate stream reaches the caller
// as the remote's own error.
TEST_F(PatchFullArchive, NetworkFailureInsideAnEntryStaysANetworkError) {
  struct FailingLater final : patchtest::MemoryRemote {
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
