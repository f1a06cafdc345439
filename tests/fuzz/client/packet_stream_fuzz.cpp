// The game connection's receive side: the input is the byte stream the server sends after
// its hello, arriving in pieces of varying size. Each piece is received and cut into
// deciphered packets the way the window procedure reads them, a packet with a bad check
// byte dropped and the reading going on, until the framing fails or the stream ends.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/core/net/PacketHeader.h"
#include "game/core/net/PacketSocket.h"
#include "game/core/net/ProtocolConstants.h"
#include "platform/testing/FakeSockets.h"

namespace {

// Piece sizes, cycled: single bytes, pieces inside a header, across packets, large.
constexpr std::size_t kPieces[] = {1, 5, 12, 100, 4096, 3};

// Cuts what has been received; false once the framing is lost.
bool CutPackets(PacketSocket& connection) {
  int error = 0, info = 0;
  for (;;) {
    const uint8_t* packet = connection.ReadPacket(&error, &info);
    if (packet == nullptr) return error != kReadBadFraming;
    // A packet handed out lies whole inside the receive buffer.
    const int size = PacketSizeField(packet);
    const uint8_t* buffer = connection.ReceiveBuffer.get();
    if (size < kPacketHeaderSize || packet < buffer || packet + size > buffer + kSocketBufferSize) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One connection for the process (its two buffers are large): each input is a new
  // connection on it, as after a reconnect.
  static platform::testing::FakeSockets& sockets = *new platform::testing::FakeSockets;
  static PacketSocket& connection = *new PacketSocket;
  connection.Close();
  sockets.incoming.clear();
  sockets.closed.clear();
  sockets.receiveSizes.clear();
  connection.Socket = sockets.OpenTcp();
  connection.HelloDone = 1;
  std::size_t at = 0;
  for (std::size_t piece = 0; at < size; ++piece) {
    const std::size_t n = std::min(kPieces[piece % std::size(kPieces)], size - at);
    sockets.Deliver(std::vector<uint8_t>(data + at, data + at + n));
    at += n;
    if (connection.Receive() != ReceiveResult::Received) break;
    if (!CutPackets(connection)) break;
  }
  return 0;
}
