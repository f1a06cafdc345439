/*
 * Fetches guild marks on background threads and passes accepted ones to the texture manager. Start
 * first reaps finished workers, then launches a thread and records it with a flag that the thread
 * raises as its last step. The worker list is guarded by a mutex that the workers themselves do
 * not take, so joining cannot deadlock on it. The texture manager is held by plain pointer and
 * must outlive the running workers.
 */
#include "game/field/social/GuildMarkDownloads.h"

#include <algorithm>
#include <utility>

#include "game/core/Log.h"
#include "game/field/social/GuildMarkBitmap.h"
#include "game/render/texture/TextureManager.h"
#include "platform/http/HttpGet.h"

namespace {

constexpr long kMarkTimeoutMs = 10000;

// The worker's whole task: one read of at most 632 bytes into its own zero-filled buffer.
void Download(const std::string& url, int slot, int32_t key, TextureManager* textures,
              const std::atomic<bool>* cancel) {
  platform::HttpGetOptions options;
  options.maxBytes = kGuildMarkFileBytes;
  options.timeoutMs = kMarkTimeoutMs;
  options.cancel = cancel;
  const platform::HttpGetResult result = platform::HttpGet(url, options);
  if (!result.ok) {
    LogPrintf("guild mark %s: %s\r\n", url.c_str(), result.error.c_str());
    return;
  }
  const auto* bytes = reinterpret_cast<const uint8_t*>(result.body.data());
  if (!IsGuildMarkBitmap({bytes, result.body.size()})) {
    LogPrintf("guild mark %s: not a 16 x 12 x 24-bit bitmap\r\n", url.c_str());
    return;
  }
  // A 630-byte mark is padded with two zero bytes, so the posted buffer is 632 bytes whatever the
  // accepted length.
  std::vector<uint8_t> file(kGuildMarkFileBytes, 0);
  std::copy(bytes, bytes + result.body.size(), file.begin());
  textures->PostDynamicPicture(slot, key, std::move(file));
}

}  // namespace

GuildMarkDownloads::~GuildMarkDownloads() {
  // The flag must be raised before the wait, or each worker could run on to its timeout. The wait
  // is needed because workers read cancel_ from this object.
  cancel_ = true;
  WaitAll();
}

void GuildMarkDownloads::Start(std::string url, int slot, int32_t key, TextureManager* textures) {
  if (textures == nullptr) return;
  JoinFinished();
  // The flag is shared between the thread and its list entry, so it stays valid while the vector
  // moves its entries.
  auto done = std::make_shared<std::atomic<bool>>(false);
  std::thread thread([this, url = std::move(url), slot, key, textures, done] {
    Download(url, slot, key, textures, &cancel_);
    *done = true;
  });
  std::lock_guard<std::mutex> lock(mutex_);
  workers_.push_back({std::move(thread), std::move(done)});
}

void GuildMarkDownloads::JoinFinished() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Only workers that raised their flag are joined, so the lock is held just for a thread's last
  // moments.
  for (Worker& worker : workers_)
    if (*worker.done && worker.thread.joinable()) worker.thread.join();
  std::erase_if(workers_, [](const Worker& worker) { return !worker.thread.joinable(); });
}

void GuildMarkDownloads::WaitAll() {
  std::vector<Worker> running;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The list is taken out under the lock and joined outside it, so a slow download does not
    // block other calls on the mutex.
    running.swap(workers_);
  }
  for (Worker& worker : running)
    if (worker.thread.joinable()) worker.thread.join();
}
