#include "patchcore/objects/verified_write.h"

#include <limits>
#include <memory>

#include "patchcore/fileio/output_file.h"
#include "patchcore/scan/hash_file.h"

namespace patchcore::objects {

namespace {
constexpr std::size_t kReadBlock = 256 * 1024;
}

std::filesystem::path temp_path(const std::filesystem::path& path) {
  std::filesystem::path out = path;
  out += ".tmp";
  return out;
}

std::string object_path(std::string_view digest) {
  std::string prefix = "00";
  if (digest.size() >= 2 && (digest.size() == 2 || (static_cast<unsigned char>(digest[2]) & 0xC0) != 0x80)) {
    prefix.assign(digest.substr(0, 2));
  }
  return "objects/" + prefix + "/" + std::string(digest);
}

Status write_verified(ByteSource& source, const std::filesystem::path& dest, const ExpectedEntry& expected,
                      const WriteProgress& progress) {
  PATCHCORE_TRY(fileio::create_folders(dest.parent_path()));
  const auto temp = temp_path(dest);
  fileio::OutputFile file;
  PATCHCORE_TRY(file.create(temp));
  const auto fail = [&](const UpdateError& e) -> Status {
    file.close();
    fileio::remove_quietly(temp);
    return e;
  };
  scan::Sha256 hash;
  std::uint64_t count = 0;
  // Reading one byte past the expected size is enough to catch a longer source.
  std::uint64_t limit = expected.size == std::numeric_limits<std::uint64_t>::max() ? expected.size : expected.size + 1;
  auto buffer = std::make_unique<char[]>(kReadBlock);
  while (limit > 0) {
    auto n = source.read(buffer.get(), static_cast<std::size_t>(std::min<std::uint64_t>(kReadBlock, limit)));
    if (!n.ok()) return fail(n.error());
    if (*n == 0) break;
    const std::string_view piece(buffer.get(), *n);
    hash.update(piece);
    Status st = file.write(piece);
    if (!st.ok()) return fail(st.error());
    count += *n;
    if (progress) progress(*n);
    limit -= *n;
  }
  Status st = file.sync_and_close();
  if (!st.ok()) return fail(st.error());
  if (count != expected.size || hash.hex() != expected.sha256) {
    return fail(UpdateError::hash_mismatch(dest.string()));
  }
  st = fileio::rename_over(temp, dest);
  if (!st.ok()) return fail(st.error());
  return success();
}

}  // namespace patchcore::objects
