#pragma once
// The guild-mark downloads: one short worker thread per mark. A worker owns everything it
// touches (its address, its buffer): it fetches the file, checks it, and hands a copy of the
// bytes to the texture manager, whose window thread makes the texture only while the slot
// still waits for that guild. Nothing of the owner that asked is reachable from a worker,
// so an owner may go while its mark downloads.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TextureManager;

class GuildMarkDownloads {
public:
  GuildMarkDownloads() = default;
  // Asks the running workers to give up and waits for them.
  ~GuildMarkDownloads();
  GuildMarkDownloads(const GuildMarkDownloads&) = delete;
  GuildMarkDownloads& operator=(const GuildMarkDownloads&) = delete;

  // Fetches `url` on a worker and posts an accepted mark to `textures` for slot and key.
  void Start(std::string url, int slot, int32_t key, TextureManager* textures);
  // Waits for every worker started so far.
  void WaitAll();

private:
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  void JoinFinished();

  std::atomic<bool> cancel_{false};
  std::mutex mutex_;
  std::vector<Worker> workers_;
};
