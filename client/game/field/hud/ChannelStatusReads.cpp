#include "game/field/hud/ChannelStatusReads.h"

#include <chrono>
#include <utility>

#include "game/core/data/FetchUrlText.h"
#include "platform/http/HttpGet.h"

namespace {

constexpr long kBatchDeadlineMs = 5000;

// What FetchUrlText keeps of an answer: at most 1023 bytes, up to the first zero byte.
std::string StatusDocument(const std::string& body) { return body.substr(0, body.find('\0')); }

}  // namespace

ChannelStatusReads::~ChannelStatusReads() { Stop(); }

void ChannelStatusReads::Start(std::vector<std::string> addresses) {
  Stop();
  cancel_ = false;
  done_ = false;
  documents_.clear();
  worker_ = std::thread([this, addresses = std::move(addresses)] {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kBatchDeadlineMs);
    for (const std::string& address : addresses) {
      const long left = static_cast<long>(
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
      if (left <= 0 || cancel_) break;
      if (documents_.count(address) != 0) continue;
      platform::HttpGetOptions options;
      options.maxBytes = kFetchBufferSize - 1;
      options.timeoutMs = left;
      options.cancel = &cancel_;
      const platform::HttpGetResult result = platform::HttpGet(address, options);
      if (result.ok) documents_[address] = StatusDocument(result.body);
    }
    done_ = true;
  });
}

std::optional<ChannelStatusReads::Documents> ChannelStatusReads::TakeIfDone() {
  if (!worker_.joinable() || !done_) return std::nullopt;
  worker_.join();
  return std::move(documents_);
}

void ChannelStatusReads::Stop() {
  cancel_ = true;
  if (worker_.joinable()) worker_.join();
}
