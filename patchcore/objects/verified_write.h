#pragma once
// The verified write: a byte stream goes into "<dest>.tmp" while it is hashed, and the
// temporary file becomes the destination only when its size and SHA-256 are the expected
// ones. On any failure the destination is untouched and the temporary file is removed.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "patchcore/error/update_error.h"
#include "patchcore/objects/byte_source.h"

namespace patchcore {

// What a file must be: 64 lowercase hex digits of SHA-256 and a size in bytes.
struct ExpectedEntry {
  std::string sha256;
  std::uint64_t size = 0;
};

namespace objects {

using WriteProgress = std::function<void(std::uint64_t)>;

// "<path>.tmp": ".tmp" appended to the whole name.
std::filesystem::path temp_path(const std::filesystem::path& path);

// "objects/<first two characters>/<digest>" ("00" when there is no clean prefix).
std::string object_path(std::string_view digest);

struct VerifiedWriterState;

// The verified write with the bytes pushed in as they arrive: `open`, `write` every piece,
// then `finish`. At most size + 1 bytes are taken: a longer stream fails as a mismatch
// without being read to its end. Until `finish` has put the file in place, any failure
// (and the destructor) removes the temporary file; after a failure the writer takes
// nothing more.
class VerifiedWriter {
public:
  VerifiedWriter(std::filesystem::path dest, const ExpectedEntry& expected, WriteProgress progress);
  ~VerifiedWriter();
  VerifiedWriter(const VerifiedWriter&) = delete;
  VerifiedWriter& operator=(const VerifiedWriter&) = delete;

  Status open();
  Status write(std::string_view piece);
  Status finish();
  // How many more bytes the write takes before it counts the source as too long.
  std::uint64_t room() const { return limit_; }

private:
  Status fail(const UpdateError& error);
  void discard();

  std::filesystem::path dest_;
  std::filesystem::path temp_;
  const ExpectedEntry& expected_;
  WriteProgress progress_;
  std::unique_ptr<VerifiedWriterState> state_;
  std::uint64_t count_ = 0;
  std::uint64_t limit_ = 0;
  std::uint64_t writeback_from_ = 0;
  bool open_ = false;
};

// The same over a source that is read in 256 KiB pieces.
Status write_verified(ByteSource& source, const std::filesystem::path& dest, const ExpectedEntry& expected,
                      const WriteProgress& progress);

}  // namespace objects
}  // namespace patchcore
