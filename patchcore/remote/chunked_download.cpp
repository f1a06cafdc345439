/*
 * Splits a large download into byte ranges, each fetched by its own thread into one shared partial
 * file. download plans the ranges, creates the file at full length and starts
 * download_chunks_parallel, whose workers send progress and results through a channel to the
 * calling thread. One failing worker sets the shared cancel flag, which makes the others stop
 * early. After success the partial file is renamed over the destination; when the server refuses
 * ranges, a single stream takes over.
 */
#include "patchcore/remote/chunked_download.h"

#include <system_error>
#include <thread>
#include <vector>

namespace patchcore::remote {

namespace {

constexpr std::uint64_t kChunkShare = 4ull << 20;

// Matches the exact text that HttpRemote gives a cancelled request, so the wording must be changed
// in both places together.
bool is_cancellation(const UpdateError& e) {
  return e.is(UpdateErrorKind::Other) && e.text() == "pedaco cancelado";
}

}  // namespace

// 10 MiB gives 2 chunks of 5 MiB, and 100 MiB gives 25, cut to 8. Rounding up makes the chunks
// cover the remainder: 8388609 bytes become ranges of 4194305 and 4194304. Below 8 MiB, size 0
// included, there is one chunk.
DownloadPlan download_plan(std::uint64_t size) {
  DownloadPlan plan;
  plan.chunk_count = std::clamp<std::uint64_t>(size / kChunkShare, 1, 8);
  plan.chunk_size = size / plan.chunk_count + (size % plan.chunk_count != 0 ? 1 : 0);
  return plan;
}

void chunk_worker(const ChunkJob& job, ChunkChannel::Sender sender, const std::filesystem::path& part_file,
                  std::atomic<bool>& cancel, const HttpRemote& remote, std::string_view path) {
  // Each worker opens the file for itself, so that one worker's seeks do not move another's write
  // position.
  fileio::OutputFile file;
  Status result = file.open_existing(part_file);
  if (result.ok()) {
    const OnBytes progress = [&](std::uint64_t n) { sender.send({ChunkMessage::Kind::Progress, n, {}}); };
    result = remote.fetch_chunk(path, job, cancel, progress, file);
    file.close();
  }
  // Set before the message is sent, so the other workers can stop without waiting for the receiver
  // to handle this failure.
  if (!result.ok()) cancel.store(true);
  sender.send(result.ok() ? ChunkMessage{ChunkMessage::Kind::Done, 0, {}}
                          : ChunkMessage{ChunkMessage::Kind::Failed, 0, result.error()});
}

Status download_chunks_parallel(ChunkChannel& channel, std::uint64_t chunk_count, std::uint64_t chunk_size,
                                std::uint64_t file_size, const std::filesystem::path& part_file,
                                std::atomic<bool>& cancel, const HttpRemote& remote, std::string_view path,
                                const OnBytes& on_progress) {
  std::vector<std::thread> workers;
  std::atomic<bool> abnormal_end{false};
  bool start_failed = false;
  {
    // This sender dies with the inner scope, leaving the workers' copies as the open ones when the
    // receive loop below begins.
    ChunkChannel::Sender own = channel.sender();
    for (std::uint64_t i = 0; i < chunk_count; ++i) {
      const std::uint64_t start = i * chunk_size;
      // Keeps file_size - start from wrapping when the given chunks reach past the end of the
      // file.
      if (start >= file_size) break;
      const ChunkJob job{start, std::min(chunk_size, file_size - start), file_size};
      try {
        // job and sender are copied because they belong to the loop. The rest is captured by
        // reference, which holds because each started thread is joined before this function
        // returns.
        workers.emplace_back([&, job, sender = own]() mutable {
          // An exception leaving a thread's function would end the whole process through
          // std::terminate.
          try {
            chunk_worker(job, sender, part_file, cancel, remote, path);
          } catch (...) {
            // A worker that dies without its result must never pass for a finished chunk.
            abnormal_end.store(true);
            cancel.store(true);
          }
        });
      } catch (const std::system_error&) {
        // The download cannot go on with a range missing: stop the others and report.
        start_failed = true;
        cancel.store(true);
        break;
      }
    }
  }
  std::optional<UpdateError> kept;
  while (auto message = channel.receive()) {
    switch (message->kind) {
      case ChunkMessage::Kind::Progress:
        if (on_progress) on_progress(message->bytes);
        break;
      case ChunkMessage::Kind::Done:
        break;
      case ChunkMessage::Kind::Failed:
        // A cancellation is usually the echo of another worker's failure, so it gives way to a
        // later real error. If "pedaco cancelado" arrives first and a network error second, the
        // network error is returned.
        if (!kept || is_cancellation(*kept)) kept = message->error;
        break;
    }
  }
  // The flags below are judged after the join, when no worker can change them.
  for (std::thread& t : workers) t.join();
  if (start_failed) return UpdateError::other("falha ao iniciar o download em pedacos: " + std::string(path));
  if (abnormal_end.load()) return UpdateError::other("um pedaco do download terminou de forma anormal: " + std::string(path));
  if (kept) return *kept;
  return success();
}

Status HttpRemote::download(std::string_view path, const std::filesystem::path& dest, std::uint64_t size,
                            const OnBytes& on_bytes) const {
  const DownloadPlan plan = download_plan(size);
  if (plan.chunk_count < 2) return fetch_to_writer(path, dest, on_bytes);
  const auto part = part_path(dest);
  std::uint64_t reported = 0;
  Status result = fileio::create_folders(dest.parent_path());
  if (result.ok()) {
    fileio::OutputFile file;
    result = file.create(part);
    if (result.ok()) result = file.set_length(size);
    // Closed at its full length before the workers open the same path and seek to their own
    // offsets.
    if (result.ok()) result = file.flush_and_close();
    if (result.ok()) {
      std::atomic<bool> cancel{false};
      ChunkChannel channel;
      // Runs on the thread that receives the messages, which is this one, so `reported` needs no
      // lock.
      const OnBytes forward = [&](std::uint64_t n) {
        reported += n;
        if (on_bytes) on_bytes(n);
      };
      result = download_chunks_parallel(channel, plan.chunk_count, plan.chunk_size, size, part, cancel, *this,
                                        path, forward);
    }
    if (result.ok()) result = fileio::rename_over(part, dest);
    if (!result.ok()) fileio::remove_quietly(part);
  }
  if (result.ok()) return result;
  const UpdateError& e = result.error();
  // Depends on the opening words of the error that HttpRemote::request builds when the status or
  // Content-Range is not the expected one.
  if (e.is(UpdateErrorKind::Other) && e.text().starts_with("leitura parcial recusada")) {
    // The server does not honour ranges: the whole file as one stream, reporting only
    // what goes beyond what the chunks already reported.
    std::uint64_t received = 0;
    // If the chunks reported 3 MiB, the first 3 MiB of the stream stay silent. `received` is not
    // reset on a retry, because fetch_to_writer already passes on new progress alone.
    const OnBytes beyond = [&](std::uint64_t n) {
      received += n;
      if (received > reported) {
        if (on_bytes) on_bytes(received - reported);
        reported = received;
      }
    };
    return fetch_to_writer(path, dest, beyond);
  }
  return result;
}

}  // namespace patchcore::remote
