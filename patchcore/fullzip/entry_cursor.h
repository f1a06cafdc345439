#pragma once
// One entry of the full archive as its bytes stream past, from its local header on: the
// 30-byte header, the name and extra field after it, then the stored data into the
// verified write (inflated for method 8). Once the header is in, the owner checks it and
// either lets the entry go on (`accept`) or leaves it for another road.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "patchcore/fullzip/full_archive.h"
#include "patchcore/objects/inflater.h"

namespace patchcore::fullzip {

class EntryCursor {
public:
  enum class Phase { Header, HeaderReady, Skip, Data, Done };

  EntryCursor(const EntryInfo& info, const std::filesystem::path& dest, const ExpectedEntry& expected,
              objects::WriteProgress progress);

  Phase phase() const { return phase_; }
  // Once the header is in: its signature is right and the stored data, which starts after
  // the local name and extra field, neither overflows nor ends past `limit`.
  bool header_fits(std::uint64_t limit) const;
  // Where the stored data ends in the archive (valid once `header_fits`).
  std::uint64_t data_end() const { return data_start_ + info_.stored_size; }
  // Opens the verified write and goes on past the header.
  Status accept();
  // Takes bytes at the entry's position; answers how many it used. It stops at the end of
  // the header and once the entry is written (a deflate stream may end before its stored
  // bytes do).
  Result<std::size_t> take(std::string_view bytes);

private:
  Status enter_data();
  Status feed(std::string_view stored);
  Status complete();

  const EntryInfo& info_;
  std::string header_;
  std::uint64_t data_start_ = 0;
  std::uint64_t skip_left_ = 0;
  std::uint64_t stored_left_ = 0;
  Phase phase_ = Phase::Header;
  objects::VerifiedWriter writer_;
  std::unique_ptr<objects::Inflater> inflater_;
};

}  // namespace patchcore::fullzip
