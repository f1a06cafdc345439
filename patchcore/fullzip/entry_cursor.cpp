/*
 * A state machine that turns archive bytes, cut at arbitrary points, into one written entry. The
 * caller passes bytes to `take` and drops the count it used. At HeaderReady nothing more is taken
 * until the caller has checked `header_fits` and called `accept`. From there the skip and data
 * counters drive the phases, and `complete` closes the write and sets Done.
 */
#include "patchcore/fullzip/entry_cursor.h"

#include <algorithm>
#include <limits>

#include "patchcore/fullzip/zip_bytes.h"

namespace patchcore::fullzip {

EntryCursor::EntryCursor(const EntryInfo& info, const std::filesystem::path& dest, const ExpectedEntry& expected,
                         objects::WriteProgress progress)
    : info_(info), writer_(dest, expected, std::move(progress)) {
  header_.reserve(kLocalHeaderSize);
}

bool EntryCursor::header_fits(std::uint64_t limit) const {
  if (phase_ != Phase::HeaderReady) return false;
  ZipBytes local{header_};
  const std::uint64_t names = local.u16(26) + static_cast<std::uint64_t>(local.u16(28));
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  // Subtracting from the maximum first keeps a sum from wrapping round to a small value that would
  // pass the limit.
  return local.u32(0) == kLocalSig && info_.header_offset <= kMax - kLocalHeaderSize - names &&
         data_start_ <= kMax - info_.stored_size && data_start_ + info_.stored_size <= limit;
}

Status EntryCursor::accept() {
  PATCHCORE_TRY(writer_.open());
  if (info_.method == 8) inflater_ = std::make_unique<objects::Inflater>(objects::Inflater::Format::RawDeflate);
  phase_ = Phase::Skip;
  if (skip_left_ == 0) return enter_data();
  return success();
}

Status EntryCursor::enter_data() {
  phase_ = Phase::Data;
  // An empty entry needs no further bytes, so it ends here: the stream may stop before another
  // `take`.
  if (stored_left_ == 0) return complete();
  return success();
}

Status EntryCursor::feed(std::string_view stored) {
  if (!inflater_) return writer_.write(stored);
  PATCHCORE_TRY(inflater_->push(stored, [this](std::string_view piece) { return writer_.write(piece); }));
  // The verified write is whole once the deflate stream ends; the rest of the stored bytes
  // are never looked at.
  if (inflater_->ended()) return complete();
  return success();
}

Status EntryCursor::complete() {
  if (inflater_) PATCHCORE_TRY(inflater_->finish());
  PATCHCORE_TRY(writer_.finish());
  phase_ = Phase::Done;
  return success();
}

Result<std::size_t> EntryCursor::take(std::string_view bytes) {
  std::size_t used = 0;
  switch (phase_) {
    case Phase::Header: {
      // The header may arrive in pieces: with 12 bytes held, a piece of 100 gives up only 18.
      used = std::min(bytes.size(), static_cast<std::size_t>(kLocalHeaderSize - header_.size()));
      header_.append(bytes.substr(0, used));
      if (header_.size() == kLocalHeaderSize) {
        ZipBytes local{header_};
        skip_left_ = local.u16(26) + static_cast<std::uint64_t>(local.u16(28));
        // The local header gives only the two lengths; the stored size comes from the directory.
        // With lengths 9 and 20, the data starts 59 bytes after the header offset.
        stored_left_ = info_.stored_size;
        // Saturating: an offset this large never fits, which header_fits reports.
        const std::uint64_t head = kLocalHeaderSize + skip_left_;
        data_start_ = info_.header_offset > std::numeric_limits<std::uint64_t>::max() - head
                          ? std::numeric_limits<std::uint64_t>::max()
                          : info_.header_offset + head;
        phase_ = Phase::HeaderReady;
      }
      break;
    }
    case Phase::Skip:
      used = static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), skip_left_));
      skip_left_ -= used;
      if (skip_left_ == 0) PATCHCORE_TRY(enter_data());
      break;
    case Phase::Data: {
      used = static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), stored_left_));
      stored_left_ -= used;
      PATCHCORE_TRY(feed(bytes.substr(0, used)));
      // `feed` may already have completed the entry at the end of the deflate stream; the phase
      // check prevents a second `complete`.
      if (stored_left_ == 0 && phase_ == Phase::Data) PATCHCORE_TRY(complete());
      break;
    }
    case Phase::HeaderReady:
    case Phase::Done:
      break;
  }
  return used;
}

}  // namespace patchcore::fullzip
