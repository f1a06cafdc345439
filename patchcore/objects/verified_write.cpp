/*
 * Streams bytes into a temporary file beside the destination while hashing them, and renames it
 * into place once size and digest match. write_verified pulls from a source and drives a
 * VerifiedWriter through open, write and finish; a caller whose bytes are pushed makes the same
 * three calls itself. count_, limit_ and writeback_from_ carry the position from one call to the
 * next, and discard is the cleanup shared by fail and the destructor.
 */
#include "patchcore/objects/verified_write.h"

#include <limits>
#include <memory>

#include "patchcore/fileio/output_file.h"
#include "patchcore/scan/hash_file.h"

namespace patchcore::objects {

namespace {
constexpr std::size_t kReadBlock = 256 * 1024;
// Every written file starts going to the disk while the run goes on (a large one already
// while it arrives), so that making the batch durable later finds little left to write.
constexpr std::uint64_t kWritebackStep = 8ull << 20;
}  // namespace

struct VerifiedWriterState {
  fileio::OutputFile file;
  scan::Sha256 hash;
};

std::filesystem::path temp_path(const std::filesystem::path& path) {
  std::filesystem::path out = path;
  out += ".tmp";
  return out;
}

std::string object_path(std::string_view digest) {
  std::string prefix = "00";
  // The prefix is cut after two bytes, so the third must not be a UTF-8 continuation byte
  // (10xxxxxx), or a character would be split. "ab12" gives objects/ab/ab12; the one-byte "a"
  // falls back to objects/00/a.
  if (digest.size() >= 2 && (digest.size() == 2 || (static_cast<unsigned char>(digest[2]) & 0xC0) != 0x80)) {
    prefix.assign(digest.substr(0, 2));
  }
  return "objects/" + prefix + "/" + std::string(digest);
}

// `expected` is kept by reference, so the entry must outlive the writer. At the largest possible
// size the extra byte is left out, because size + 1 would wrap to 0.
VerifiedWriter::VerifiedWriter(std::filesystem::path dest, const ExpectedEntry& expected, WriteProgress progress)
    : dest_(std::move(dest)),
      temp_(temp_path(dest_)),
      expected_(expected),
      progress_(std::move(progress)),
      // Reading one byte past the expected size is enough to catch a longer source.
      limit_(expected.size == std::numeric_limits<std::uint64_t>::max() ? expected.size : expected.size + 1) {}

VerifiedWriter::~VerifiedWriter() { discard(); }

void VerifiedWriter::discard() {
  if (!open_) return;
  // Destroys the OutputFile before its path is removed.
  state_.reset();
  fileio::remove_quietly(temp_);
  open_ = false;
}

Status VerifiedWriter::fail(const UpdateError& error) {
  discard();
  return error;
}

Status VerifiedWriter::open() {
  PATCHCORE_TRY(fileio::create_folders(dest_.parent_path()));
  state_ = std::make_unique<VerifiedWriterState>();
  PATCHCORE_TRY(state_->file.create(temp_));
  open_ = true;
  return success();
}

Status VerifiedWriter::write(std::string_view piece) {
  // With an expected size of 10 the room starts at 11: a 20-byte piece is cut to 11, limit_
  // reaches 0 and the write ends as a mismatch.
  if (piece.size() > limit_) piece = piece.substr(0, static_cast<std::size_t>(limit_));
  state_->hash.update(piece);
  Status st = state_->file.write(piece);
  if (!st.ok()) return fail(st.error());
  count_ += piece.size();
  if (progress_ && !piece.empty()) progress_(piece.size());
  limit_ -= piece.size();
  if (limit_ == 0) return fail(UpdateError::hash_mismatch(dest_.string()));
  if (count_ - writeback_from_ >= kWritebackStep) {
    st = state_->file.start_writeback(writeback_from_, count_ - writeback_from_);
    if (!st.ok()) return fail(st.error());
    writeback_from_ = count_;
  }
  return success();
}

Status VerifiedWriter::finish() {
  Status st = state_->file.start_writeback(writeback_from_, count_ - writeback_from_);
  if (st.ok()) st = state_->file.flush_and_close();
  if (!st.ok()) return fail(st.error());
  // Stands between the close and the rename, so content of the wrong size or digest does not reach
  // dest_. A source that ended early is caught here by its count.
  if (count_ != expected_.size || state_->hash.hex() != expected_.sha256) {
    return fail(UpdateError::hash_mismatch(dest_.string()));
  }
  st = fileio::rename_over(temp_, dest_);
  if (!st.ok()) return fail(st.error());
  state_.reset();
  open_ = false;
  return success();
}

Status write_verified(ByteSource& source, const std::filesystem::path& dest, const ExpectedEntry& expected,
                      const WriteProgress& progress) {
  VerifiedWriter writer(dest, expected, progress);
  PATCHCORE_TRY(writer.open());
  auto buffer = std::make_unique<char[]>(kReadBlock);
  while (writer.room() > 0) {
    auto n = source.read(buffer.get(), static_cast<std::size_t>(std::min<std::uint64_t>(kReadBlock, writer.room())));
    if (!n.ok()) return n.error();
    if (*n == 0) break;
    PATCHCORE_TRY(writer.write(std::string_view(buffer.get(), *n)));
  }
  return writer.finish();
}

}  // namespace patchcore::objects
