#pragma once
// The channel window's status documents, read on a worker so that the window thread never
// waits for a status host (one that accepts and never answers would hold it 10 s a group).
// Every read of a batch shares one deadline; an address without an answer by then reads as
// empty, as one that cannot be fetched. The worker owns its addresses and documents; the
// window thread takes them once the batch is done.
#include <atomic>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class ChannelStatusReads {
public:
  using Documents = std::map<std::string, std::string>;  // by address

  ChannelStatusReads() = default;
  // Gives up the reads still running and waits for the worker.
  ~ChannelStatusReads();
  ChannelStatusReads(const ChannelStatusReads&) = delete;
  ChannelStatusReads& operator=(const ChannelStatusReads&) = delete;

  // Starts reading the addresses (a batch still running is given up first).
  void Start(std::vector<std::string> addresses);
  // The documents of the batch once every read has ended, then nothing until the next one.
  std::optional<Documents> TakeIfDone();

private:
  void Stop();

  std::thread worker_;
  std::atomic<bool> cancel_{false};
  std::atomic<bool> done_{false};
  Documents documents_;  // the worker's until done_
};
