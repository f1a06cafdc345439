/*
 * Offers the connection's operations without a network. QueuePacket stamps the header and stores a
 * plain copy in Queued, ReadPacket never yields a packet, and Flush reports success at once. The
 * free send functions take their key from NextSendKey and go through g_PacketSocket.
 */
#include "game/core/net/PacketSocketStandIn.h"

#include "game/core/TimerManager.h"

PacketSocket* g_PacketSocket = nullptr;
uint32_t g_LastSendTick = 0;
uint16_t g_LastSentType = 0;

PacketSocket::PacketSocket() : SendBuffer(131072), ReceiveBuffer(131072) {}

uint8_t* PacketSocket::ReadPacket(int* errorCode, int*) {
  *errorCode = 0;
  return nullptr;
}

int PacketSocket::QueuePacket(uint8_t* packet, int size, uint8_t key) {
  if (packet == nullptr || size < 12 || size > 65535) return LastError = 1, 0;
  // Size is stored low byte first: 300 (0x012C) becomes 2C 01.
  packet[0] = static_cast<uint8_t>(size);
  packet[1] = static_cast<uint8_t>(size >> 8);
  packet[2] = key;
  for (int i = 0; i < 4; ++i) packet[8 + i] = static_cast<uint8_t>(g_ClientTick >> (8 * i));
  g_LastSendTick = g_ClientTick;
  Queued.emplace_back(packet, packet + size);
  return 1;
}

bool PacketSocket::Flush() { return true; }

void PacketSocket::Close() {
  SendLength = SentPosition = ReceiveLength = ReadPosition = HelloDone = 0;
  Socket = 0;
}

uint8_t NextSendKey(PacketSocket& socket) {
  if (socket.SendKeys[0] == 0 || socket.SendKeyPosition > 15) return 0;
  // Key byte 0x0F gives 0xF0; the position advances once per call until all 16 are used.
  return static_cast<uint8_t>(~socket.SendKeys[socket.SendKeyPosition++]);
}

bool SendPacket(uint8_t* packet, int size) {
  if (g_PacketSocket == nullptr) return false;
  g_PacketSocket->QueuePacket(packet, size, NextSendKey(*g_PacketSocket));
  return g_PacketSocket->Flush();
}

// No gate applies here: each packet is queued, and its type is merely recorded.
void SendPacketThrottled(uint8_t* packet, int size) {
  if (packet == nullptr || g_PacketSocket == nullptr) return;
  g_PacketSocket->QueuePacket(packet, size, NextSendKey(*g_PacketSocket));
  g_PacketSocket->Flush();
  g_LastSentType = static_cast<uint16_t>(packet[4] | (packet[5] << 8));
}

bool ReceiveIntoBuffer(PacketSocket&) { return false; }
