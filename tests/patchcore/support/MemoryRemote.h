/*
 * Serves the engine's remote reads from a map of path to bytes that a test fills in beforehand.
 * Whole reads end in fetch and ranged reads end in fetch_range, so a missing path gives the same
 * not_found error through every method. Nothing is locked, so the map has to be filled before
 * other threads start to read.
 */
#pragma once
// An update server held in memory, for tests of the engine's steps without a network.
#include <atomic>
#include <fstream>
#include <map>
#include <string>

#include "patchcore/remote/remote.h"

namespace patchtest {

class MemoryRemote : public patchcore::remote::Remote {
public:
  std::map<std::string, std::string> files;
  // Mutable because fetch_range is const, and atomic so that reads from several threads are
  // counted right.
  mutable std::atomic<int> ranged_reads{0};

  patchcore::Result<std::string> fetch(std::string_view path, const patchcore::remote::OnBytes&) const override {
    const auto it = files.find(std::string(path));
    if (it == files.end()) return patchcore::UpdateError::not_found(std::string(path));
    return it->second;
  }
  patchcore::Result<std::string> fetch_at_most(std::string_view path, std::uint64_t limit) const override {
    auto body = fetch(path, nullptr);
    // A body over the limit keeps one byte too many, which lets the caller see that it was too
    // long: with a limit of 10, a body of 50 bytes comes back as 11.
    if (body.ok() && body->size() > limit) body->resize(static_cast<std::size_t>(limit + 1));
    return body;
  }
  patchcore::Status fetch_to_writer(std::string_view path, const std::filesystem::path& dest,
                                    const patchcore::remote::OnBytes& on_bytes) const override {
    auto body = fetch(path, on_bytes);
    if (!body.ok()) return body.error();
    std::filesystem::create_directories(dest.parent_path());
    std::ofstream(dest, std::ios::binary) << *body;
    return patchcore::success();
  }
  patchcore::Result<std::string> fetch_range(std::string_view path, std::uint64_t start, std::uint64_t len,
                                             std::uint64_t total) const override {
    // Counted before the lookup, so reads that fail count as well.
    ++ranged_reads;
    auto body = fetch(path, nullptr);
    if (!body.ok()) return body.error();
    // The caller's total must equal the stored size. For a body of 10 bytes, 8 + 2 passes and 8 +
    // 3 is refused.
    if (start + len > total || total != body->size()) return patchcore::UpdateError::other("leitura fora");
    return body->substr(start, len);
  }
  // The range in one piece, through fetch_range so that a test can fail it.
  patchcore::Status fetch_range_to(std::string_view path, std::uint64_t start, std::uint64_t len, std::uint64_t total,
                                   const patchcore::remote::RangeSink& sink) const override {
    auto bytes = fetch_range(path, start, len, total);
    if (!bytes.ok()) return bytes.error();
    return sink(*bytes);
  }
  patchcore::Status download(std::string_view path, const std::filesystem::path& dest, std::uint64_t,
                             const patchcore::remote::OnBytes& on_bytes) const override {
    return fetch_to_writer(path, dest, on_bytes);
  }
};

}  // namespace patchtest
