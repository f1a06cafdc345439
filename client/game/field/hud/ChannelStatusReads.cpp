/*
 * Reads a list of addresses one after another on a detached thread and hands the results over in
 * one piece. Start gives up the old batch and makes a new one, the worker fills its documents and
 * then sets `done`, and TakeIfDone, polled by the owner, moves them out. The batch is held by both
 * sides through a shared pointer, so either may let go first.
 */
#include "game/field/hud/ChannelStatusReads.h"

#include <chrono>
#include <thread>
#include <utility>

#include "game/core/data/FetchUrlText.h"
#include "platform/http/HttpGet.h"

namespace {

constexpr long kBatchDeadlineMs = 5000;

// What FetchUrlText keeps of an answer: at most 1023 bytes, up to the first zero byte.
std::optional<std::string> ReadOverHttp(const std::string& address, long timeoutMs, const std::atomic<bool>& cancel) {
  platform::HttpGetOptions options;
  options.maxBytes = kFetchBufferSize - 1;
  options.timeoutMs = timeoutMs;
  options.cancel = &cancel;
  const platform::HttpGetResult result = platform::HttpGet(address, options);
  if (!result.ok) return std::nullopt;
  return result.body.substr(0, result.body.find('\0'));
}

}  // namespace

// Shared by the window thread and the batch's worker; the documents are the worker's until
// `done` turns true.
struct ChannelStatusReads::Batch {
  std::atomic<bool> cancel{false};
  std::atomic<bool> done{false};
  Documents documents;
};

ChannelStatusReads::ChannelStatusReads() : ChannelStatusReads(ReadOverHttp) {}

ChannelStatusReads::ChannelStatusReads(ReadDocument read) : read_(std::move(read)) {}

ChannelStatusReads::~ChannelStatusReads() { GiveUp(); }

void ChannelStatusReads::Start(std::vector<std::string> addresses) {
  GiveUp();
  batch_ = std::make_shared<Batch>();
  // Captures copies and never `this`, because the thread may outlive the object.
  std::thread([batch = batch_, read = read_, addresses = std::move(addresses)] {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kBatchDeadlineMs);
    for (const std::string& address : addresses) {
      // Each read gets just the time that remains: after one of 3200 ms the next has at most 1800.
      const long left = static_cast<long>(
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
      if (left <= 0 || batch->cancel) break;
      // A repeated address is skipped once it has a document; one that failed has no entry and is
      // tried again.
      if (batch->documents.count(address) != 0) continue;
      if (std::optional<std::string> document = read(address, left, batch->cancel))
        batch->documents[address] = std::move(*document);
    }
    // Set last, also after an early break, since the window thread may touch the documents from
    // here on.
    batch->done = true;
  }).detach();
}

std::optional<ChannelStatusReads::Documents> ChannelStatusReads::TakeIfDone() {
  if (batch_ == nullptr || !batch_->done) return std::nullopt;
  Documents documents = std::move(batch_->documents);
  batch_.reset();
  return documents;
}

void ChannelStatusReads::GiveUp() {
  // The flag must be set before the pointer is dropped; the worker's own copy keeps the batch
  // alive to read it.
  if (batch_ != nullptr) batch_->cancel = true;
  batch_.reset();
}
