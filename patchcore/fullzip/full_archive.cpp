// Entries of the full archive streamed into their verified writes: alone, in ranged
// requests of at most 8 MiB, or as they pass in a block of neighbours.
#include "patchcore/fullzip/full_archive.h"

#include "patchcore/fullzip/entry_cursor.h"
#include "patchcore/fullzip/range_stream.h"
#include "patchcore/fullzip/zip_bytes.h"

namespace patchcore::fullzip {

namespace {

const EntryInfo* find_entry(const CentralDirectory& dir, const std::string& name) {
  const auto it = dir.entries.find(name);
  return it == dir.entries.end() ? nullptr : &it->second;
}

bool installable(const EntryInfo& e, const ExpectedEntry& expected) {
  return e.size == expected.size && (e.method == 0 || e.method == 8);
}

// The stream of a block, handed from one entry to the next. Entries that the bytes have
// passed already, or that the block does not hold whole, are left for streaming alone.
class BlockStream {
public:
  BlockStream(const CentralDirectory& dir, std::uint64_t start, std::uint64_t end,
              const std::vector<BlockEntry>& entries, const std::atomic<bool>& stop)
      : dir_(dir), end_(end), pos_(start), entries_(entries), stop_(stop) {}

  Status take(std::string_view bytes) {
    while (!bytes.empty()) {
      if (!cursor_ && !pick_next()) {
        // Stopping ends the transfer; otherwise the rest of the block serves no entry.
        return stopped_ ? UpdateError::other("bloco interrompido") : success();
      }
      const std::uint64_t header = entry_->header_offset;
      if (pos_ < header) {
        consume(bytes, static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), header - pos_)));
        continue;
      }
      auto used = cursor_->take(bytes);
      if (!used.ok()) return used.error();
      consume(bytes, *used);
      if (cursor_->phase() == EntryCursor::Phase::HeaderReady) {
        if (!cursor_->header_fits(end_)) {
          leave_for_later();
          continue;
        }
        PATCHCORE_TRY(cursor_->accept());
      }
      if (cursor_->phase() == EntryCursor::Phase::Done) {
        entries_[next_].done();
        cursor_.reset();
        ++next_;
      }
    }
    return success();
  }

  // After the stream: what it did not serve, streamed alone in order.
  Status finish() {
    if (stopped_) return success();
    if (cursor_) leave_for_later();
    for (; next_ < entries_.size(); ++next_) later_.push_back(next_);
    for (std::size_t k : later_) {
      if (stop_.load()) return success();
      const BlockEntry& e = entries_[k];
      PATCHCORE_TRY(install_entry(dir_, *e.name, e.dest, *e.expected, e.progress));
      e.done();
    }
    return success();
  }

  bool stopped() const { return stopped_; }

private:
  void consume(std::string_view& bytes, std::size_t n) {
    bytes.remove_prefix(n);
    pos_ += n;
  }

  void leave_for_later() {
    cursor_.reset();
    later_.push_back(next_++);
  }

  // Opens the cursor of the next entry the rest of the stream holds; false when the run
  // stops or no entry is left.
  bool pick_next() {
    for (; next_ < entries_.size(); ++next_) {
      if (stop_.load()) {
        stopped_ = true;
        return false;
      }
      const BlockEntry& e = entries_[next_];
      entry_ = find_entry(dir_, *e.name);
      const bool servable = entry_ && installable(*entry_, *e.expected) && entry_->header_offset >= pos_ &&
                            entry_->header_offset <= end_ && end_ - entry_->header_offset >= kLocalHeaderSize;
      if (servable) {
        cursor_.emplace(*entry_, e.dest, *e.expected, e.progress);
        return true;
      }
      later_.push_back(next_);
    }
    return false;
  }

  const CentralDirectory& dir_;
  std::uint64_t end_;
  std::uint64_t pos_;
  const std::vector<BlockEntry>& entries_;
  const std::atomic<bool>& stop_;
  std::size_t next_ = 0;
  const EntryInfo* entry_ = nullptr;
  std::optional<EntryCursor> cursor_;
  std::vector<std::size_t> later_;
  bool stopped_ = false;
};

}  // namespace

Status install_entry(const CentralDirectory& dir, const std::string& name, const std::filesystem::path& dest,
                     const ExpectedEntry& expected, const objects::WriteProgress& progress) {
  const EntryInfo* e = find_entry(dir, name);
  if (!e) return UpdateError::not_found(dir.path + ": " + name);
  if (!installable(*e, expected)) return UpdateError::hash_mismatch(dest.string());
  const auto range = entry_range(dir, name);
  EntryCursor cursor(*e, dest, expected, progress);
  RangeStream stream(*dir.remote, dir.path, dir.size, range->first, range->second);
  const Status streamed = stream.run([&](std::string_view bytes) -> Status {
    while (!bytes.empty() && cursor.phase() != EntryCursor::Phase::Done) {
      auto used = cursor.take(bytes);
      if (!used.ok()) return used.error();
      bytes.remove_prefix(*used);
      if (cursor.phase() == EntryCursor::Phase::HeaderReady) {
        if (!cursor.header_fits(dir.size)) {
          return UpdateError::other(dir.path + ": cabecalho local invalido (" + name + ")");
        }
        // The local extra field may be longer than estimated: read to the real end.
        stream.set_end(cursor.data_end());
        PATCHCORE_TRY(cursor.accept());
      }
    }
    return success();
  });
  if (!streamed.ok()) return streamed;
  if (cursor.phase() != EntryCursor::Phase::Done) return UpdateError::io_message("fim inesperado do arquivo zip");
  return success();
}

Status install_block(const CentralDirectory& dir, std::uint64_t start, std::uint64_t end,
                     const std::vector<BlockEntry>& entries, const std::atomic<bool>& stop) {
  BlockStream block(dir, start, end, entries, stop);
  Status streamed = dir.remote->fetch_range_to(dir.path, start, end - start, dir.size,
                                               [&](std::string_view bytes) { return block.take(bytes); });
  if (!streamed.ok() && !block.stopped()) return streamed;
  return block.finish();
}

}  // namespace patchcore::fullzip
