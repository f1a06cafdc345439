/*
 * Moves bytes between the socket and two fixed buffers and cuts the received stream into packets
 * deciphered in place. Receive appends at ReceiveLength and ReadPacket consumes from ReadPosition,
 * so one Receive is followed by ReadPacket calls until it returns null. QueuePacket stamps and
 * enciphers into SendBuffer, then Flush offers the unsent bytes to the socket. A length and
 * position that meet go back to 0.
 */
#include "game/core/net/PacketSocket.h"

#include <cstring>

#include "game/core/TimerManager.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/net/CipherPacket.h"
#include "game/core/net/PacketHeader.h"
#include "game/core/net/ProtocolConstants.h"
#include "platform/Random.h"

PacketSocket* g_PacketSocket = nullptr;
uint32_t g_LastSendTick = 0;

PacketSocket::PacketSocket()
    : SendBuffer(new uint8_t[kSocketBufferSize]()), ReceiveBuffer(new uint8_t[kSocketBufferSize]()) {}

PacketSocket::~PacketSocket() {
  Close();
  // Another connection published in the meantime stays in place.
  if (g_PacketSocket == this) g_PacketSocket = nullptr;
}

bool PacketSocket::Startup() { return platform::Sockets().Startup(); }

uint8_t* PacketSocket::ReadPacket(int* errorCode, int* errorInfo) {
  *errorCode = 0;
  if (ReadPosition >= ReceiveLength) {
    ReadPosition = ReceiveLength = 0;
    return nullptr;
  }
  // Checked once per connection; Close clears HelloDone, so the next connection must open with the
  // hello again.
  if (!HelloDone) {
    if (ReceiveLength - ReadPosition < 4) return nullptr;
    const uint32_t hello = ReadU32(ReceiveBuffer.get() + ReadPosition);
    if (hello != kConnectionHello) {
      *errorCode = kReadBadFraming;
      *errorInfo = static_cast<int>(hello);
      return nullptr;
    }
    HelloDone = 1;
    ReadPosition += 4;
  }
  if (ReceiveLength - ReadPosition < kPacketHeaderSize) return nullptr;

  uint8_t* packet = ReceiveBuffer.get() + ReadPosition;
  const int size = PacketSizeField(packet);
  if (size < kPacketHeaderSize) {
    // The stream's framing is lost: nothing after this point can be trusted.
    ReceiveLength = ReadPosition = 0;
    *errorCode = kReadBadFraming;
    *errorInfo = size;
    return nullptr;
  }
  // With Size 40 and 25 bytes present, the call returns null without an error, and the packet
  // waits until Receive has appended the other 15.
  if (ReceiveLength - ReadPosition < size) return nullptr;

  // Consumed before deciphering, so a bad check byte costs this packet alone and the next call
  // starts at the following header.
  ReadPosition += size;
  // Resetting the counters leaves the bytes alone; the returned pointer holds until Receive writes
  // at the front.
  if (ReadPosition == ReceiveLength) ReadPosition = ReceiveLength = 0;
  if (!CipherPacket(packet, size, false)) {
    *errorCode = kReadBadCheckByte;
    *errorInfo = size;
    return nullptr;
  }
  return packet;
}

int PacketSocket::QueuePacket(uint8_t* packet, int size, int key) {
  if (!packet || size < kPacketHeaderSize || size > kMaxPacketSize) {
    LastError = kQueueRefused;
    return 0;
  }
  if (Socket == platform::kNoSocket) {
    LastError = kQueueNoSocket;
    return 0;
  }
  // The queue must stay below its full size: with 131000 bytes queued, a packet of 71 fits and one
  // of 72 is refused.
  if (SendLength + size >= kSocketBufferSize) {
    LastError = kQueueRefused;
    return 0;
  }

  PacketHeader header = PacketHeader::Read(packet);
  header.KeyIndex = static_cast<uint8_t>(key != 0 ? key : platform::rand() % 256);
  header.Size = static_cast<uint16_t>(size);
  header.Checksum = 0;
  header.ClientTick = g_ClientTick;
  header.Write(packet);
  g_LastSendTick = g_ClientTick;

  uint8_t* copy = SendBuffer.get() + SendLength;
  std::memcpy(copy, packet, static_cast<size_t>(size));
  CipherPacket(copy, size, true);
  packet[3] = copy[3];  // the caller's plain packet shows the header that went out

  // The result 1 means queued, even if Flush could send nothing yet.
  SendLength += size;
  Flush();
  return 1;
}

bool PacketSocket::Flush() {
  if (Socket == platform::kNoSocket) {
    SendLength = SentPosition = 0;
    return false;
  }
  const int unsent = SendLength - SentPosition;
  // Closes the gap left by a partial send: with SendLength 500 and SentPosition 200, the last 300
  // bytes move to the front. The ranges may overlap, hence memmove.
  if (SentPosition > 0 && unsent >= 1 && unsent <= kSocketBufferSize) {
    std::memmove(SendBuffer.get(), SendBuffer.get() + SentPosition, static_cast<size_t>(unsent));
    SendLength = unsent;
    SentPosition = 0;
  }
  if (SendLength > kSocketBufferSize) {
    SendLength = SentPosition = 0;
    return false;
  }
  if (SentPosition < 0 || SentPosition >= kSocketBufferSize || SentPosition > SendLength)
    SendLength = SentPosition = 0;

  if (SendLength > SentPosition) {
    const int sent = platform::Sockets().Send(Socket, SendBuffer.get() + SentPosition,
                                              SendLength - SentPosition);
    // On an error (would-block included) everything stays queued for the next flush.
    if (sent > 0) SentPosition += sent;
  }
  if (SentPosition == SendLength) {
    SendLength = SentPosition = 0;
    return true;
  }
  return SendLength < kSocketBufferSize;
}

ReceiveResult PacketSocket::Receive() {
  if (Socket == platform::kNoSocket) return ReceiveResult::Closed;
  // After a lone hello unread is 0, and this merely resets both counters.
  if (ReadPosition > 0) {
    const int unread = ReceiveLength - ReadPosition;
    std::memmove(ReceiveBuffer.get(), ReceiveBuffer.get() + ReadPosition,
                 static_cast<size_t>(unread));
    ReceiveLength = unread;
    ReadPosition = 0;
  }
  // A buffer full of bytes that cannot be cut into packets has lost the stream.
  const int room = kSocketBufferSize - ReceiveLength;
  if (room == 0) return ReceiveResult::Closed;

  const int got = platform::Sockets().Receive(Socket, ReceiveBuffer.get() + ReceiveLength, room);
  if (got > 0) {
    ReceiveLength += got;
    return ReceiveResult::Received;
  }
  // A result of 0 counts as closed without consulting LastError.
  if (got < 0 && platform::Sockets().LastError() == platform::SocketError::WouldBlock)
    return ReceiveResult::NothingToRead;
  return ReceiveResult::Closed;
}

// Unsent and unread bytes are discarded, while SendKeys and SendKeyPosition keep their values.
void PacketSocket::Close() {
  SendLength = SentPosition = ReceiveLength = ReadPosition = 0;
  HelloDone = 0;
  if (Socket != platform::kNoSocket) platform::Sockets().Close(Socket);
  Socket = platform::kNoSocket;
}

int PacketSocket::NextSendKey() {
  // A zero first byte means no sequence is set. A key byte 0x01 yields -2, whose low byte 0xFE
  // becomes the KeyIndex.
  if (SendKeys[0] == 0 || SendKeyPosition > 15) return 0;
  return ~static_cast<int>(SendKeys[SendKeyPosition++]);
}
