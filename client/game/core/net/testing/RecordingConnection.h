#pragma once
// A game connection for tests of the code above it: the real queue, cipher and cutting
// over a fake socket, with a plain copy of every packet queued and a way to hand the
// connection packets "from the server".
#include <cstdint>
#include <vector>

#include "game/core/net/CipherPacket.h"
#include "game/core/net/PacketHeader.h"
#include "game/core/net/PacketSocket.h"
#include "platform/testing/FakeSockets.h"

class RecordingConnection final : public PacketSocket {
public:
  RecordingConnection() {
    Socket = sockets.OpenTcp();
    HelloDone = 1;
  }
  ~RecordingConnection() override { Close(); }

  int QueuePacket(uint8_t* packet, int size, int key) override {
    const int queued = PacketSocket::QueuePacket(packet, size, key);
    if (queued) Queued.emplace_back(packet, packet + size);
    return queued;
  }

  // Enciphers a plain packet (its Size field is filled in) and makes it the next bytes
  // the socket receives; the window procedure's socket message then reads it.
  void Deliver(std::vector<uint8_t> plain, uint8_t keyIndex = 1) {
    SetPacketSizeField(plain.data(), static_cast<uint16_t>(plain.size()));
    plain[2] = keyIndex;
    CipherPacket(plain.data(), static_cast<int>(plain.size()), true);
    sockets.Deliver(std::move(plain));
  }

  platform::testing::FakeSockets sockets;
  std::vector<std::vector<uint8_t>> Queued;  // plain copies, header as it went out
};
