#pragma once
// The channel window's status documents, read on a worker so that the window thread never
// waits for a status host (one that accepts and never answers would hold it 10 s a group).
// Every read of a batch shares one deadline; an address without an answer by then reads as
// empty, as one that cannot be fetched. A batch's worker owns everything it touches (its
// addresses, its documents, its stop flag), so the window thread never waits for it either:
// a batch given up (the window opened again, the field left) is told to stop and ends on its
// own, however long its status host keeps the read.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ChannelStatusReads {
public:
  using Documents = std::map<std::string, std::string>;  // by address
  // One read: the document at an address, or nothing. It gives up by `timeoutMs`, or soon
  // after `cancel` turns true.
  using ReadDocument =
      std::function<std::optional<std::string>(const std::string& address, long timeoutMs, const std::atomic<bool>& cancel)>;

  // Reads over HTTP, as FetchUrlText keeps a document.
  ChannelStatusReads();
  explicit ChannelStatusReads(ReadDocument read);
  // Gives up the batch still running, without waiting for it.
  ~ChannelStatusReads();
  ChannelStatusReads(const ChannelStatusReads&) = delete;
  ChannelStatusReads& operator=(const ChannelStatusReads&) = delete;

  // Starts reading the addresses (a batch still running is given up first).
  void Start(std::vector<std::string> addresses);
  // The documents of the batch once every read has ended, then nothing until the next one.
  std::optional<Documents> TakeIfDone();

private:
  struct Batch;
  void GiveUp();

  ReadDocument read_;
  std::shared_ptr<Batch> batch_;
};
