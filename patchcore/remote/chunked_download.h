#pragma once
// Large downloads as parallel byte ranges of one pre-sized partial file.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "patchcore/error/update_error.h"
#include "patchcore/remote/http_remote.h"
#include "patchcore/sync/channel.h"

namespace patchcore::remote {

struct DownloadPlan {
  std::uint64_t chunk_count = 1;  // 1: one stream; 2 to 8: parallel chunks
  std::uint64_t chunk_size = 0;
};
// floor(size / 4 MiB) chunks, at least 1 and at most 8, of ceil(size / count) bytes.
DownloadPlan download_plan(std::uint64_t size);

// What a chunk worker reports: progress (bytes), then exactly one done or failed.
struct ChunkMessage {
  enum class Kind { Progress, Done, Failed } kind = Kind::Progress;
  std::uint64_t bytes = 0;
  std::optional<UpdateError> error;
};

using ChunkChannel = sync::Channel<ChunkMessage>;

// Runs one chunk thread per range and collects their messages on the calling thread. The
// first failure that is not a cancellation wins. A worker that cannot be started or that
// ends abnormally makes the download fail too, once every started worker has ended.
Status download_chunks_parallel(ChunkChannel& channel, std::uint64_t chunk_count, std::uint64_t chunk_size,
                                std::uint64_t file_size, const std::filesystem::path& part_file,
                                std::atomic<bool>& cancel, const HttpRemote& remote, std::string_view path,
                                const OnBytes& on_progress);

// The body of one chunk thread.
void chunk_worker(const ChunkJob& job, ChunkChannel::Sender sender, const std::filesystem::path& part_file,
                  std::atomic<bool>& cancel, const HttpRemote& remote, std::string_view path);

}  // namespace patchcore::remote
