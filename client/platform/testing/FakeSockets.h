/*
 * Stands in for the network while socket code runs under test. Tests set the public scripting
 * fields and queue Incoming entries; calls through SocketBackend consume them and append what they
 * were given to the record fields. Sockets share one script and one sent buffer, since only Close
 * looks at the handle it gets. SelectNotify just stores its arguments and posts no message, so a
 * test has to raise network events itself.
 */
#pragma once
// A socket backend for tests: records what is sent, hands out scripted receive results
// and fails the calls a test chooses. Installs itself for its lifetime.
#include <deque>
#include <set>
#include <vector>

#include "platform/net/Sockets.h"

namespace platform::testing {

class FakeSockets final : public SocketBackend {
public:
  // One scripted Receive: bytes, or a result of 0 (closed) or -1 with an error.
  struct Incoming {
    // Empty bytes make the entry a plain result; otherwise result and error are ignored.
    std::vector<uint8_t> bytes;
    int result = 0;
    SocketError error = SocketError::None;
  };

  FakeSockets() { SetSocketBackend(this); }
  ~FakeSockets() override { SetSocketBackend(nullptr); }
  FakeSockets(const FakeSockets&) = delete;
  FakeSockets& operator=(const FakeSockets&) = delete;

  bool Startup() override { return true; }
  SocketHandle OpenTcp() override {
    if (failOpen) return kNoSocket;
    open.insert(nextHandle);
    return nextHandle++;
  }
  bool Bind(SocketHandle, uint16_t port) override {
    bindPorts.push_back(port);
    // Counts down on every call: with bindFailures = 2 the answers are false, false, true. Later
    // calls take it below zero, so set it afresh instead of adding to it.
    return bindFailures-- <= 0;
  }
  bool Connect(SocketHandle, uint32_t address, uint16_t port) override {
    connectAddress = address;
    connectPort = port;
    return !failConnect;
  }
  bool SelectNotify(SocketHandle, WindowHandle, uint32_t message, uint32_t events) override {
    notifyMessage = message;
    notifyEvents = events;
    return true;
  }
  int Send(SocketHandle, const void* data, int size) override {
    if (sendLimit == 0) return Error(SocketError::WouldBlock);
    // With sendLimit 3, a 10 byte send records 3 bytes and returns 3; the limit holds for each
    // call, not as a total.
    const int n = sendLimit < 0 || sendLimit > size ? size : sendLimit;
    const auto* p = static_cast<const uint8_t*>(data);
    sent.insert(sent.end(), p, p + n);
    return n;
  }
  int Receive(SocketHandle, void* data, int size) override {
    receiveSizes.push_back(size);
    if (incoming.empty()) return Error(SocketError::WouldBlock);
    Incoming& next = incoming.front();
    if (next.bytes.empty()) {
      const int result = next.result;
      lastError = next.error;
      incoming.pop_front();
      return result;
    }
    const int n = static_cast<int>(next.bytes.size()) < size ? static_cast<int>(next.bytes.size()) : size;
    std::copy(next.bytes.begin(), next.bytes.begin() + n, static_cast<uint8_t*>(data));
    // The rest stays at the front for the next call: 5 bytes read with size 3 come as 3, then 2.
    // Two entries are never joined in one read.
    next.bytes.erase(next.bytes.begin(), next.bytes.begin() + n);
    if (next.bytes.empty()) incoming.pop_front();
    return n;
  }
  SocketError LastError() override { return lastError; }
  void Close(SocketHandle socket) override {
    open.erase(socket);
    closed.push_back(socket);
  }

  void Deliver(std::vector<uint8_t> bytes) { incoming.push_back({std::move(bytes)}); }

  // Scripting.
  bool failOpen = false;
  bool failConnect = false;
  int bindFailures = 0;  // the next this many binds fail
  int sendLimit = -1;    // bytes each Send takes: -1 all, 0 none (would block)
  std::deque<Incoming> incoming;

  // Records.
  std::set<SocketHandle> open;
  std::vector<SocketHandle> closed;
  std::vector<uint16_t> bindPorts;
  std::vector<int> receiveSizes;
  std::vector<uint8_t> sent;
  uint32_t connectAddress = 0;
  uint16_t connectPort = 0;
  uint32_t notifyMessage = 0;
  uint32_t notifyEvents = 0;

private:
  int Error(SocketError error) {
    lastError = error;
    return -1;
  }
  SocketError lastError = SocketError::None;
  SocketHandle nextHandle = 1;
};

}  // namespace platform::testing
