#pragma once
// Temporary stand-in for the game connection until the connection code lands: the
// members and operations that the window procedure, the scenes and the start-up use, with
// the connection's names. It opens no socket; queued packets are kept in plain form so
// that tests can read what would have been sent.
#include <cstdint>
#include <vector>

class PacketSocket {
public:
  PacketSocket();
  virtual ~PacketSocket() = default;

  bool Startup() { return true; }
  // The next complete packet of the receive buffer, or null.
  uint8_t* ReadPacket(int* errorCode, int* errorInfo);
  int QueuePacket(uint8_t* packet, int size, uint8_t key);
  bool Flush();
  void Close();

  uint32_t Socket = 0;
  std::vector<uint8_t> SendBuffer, ReceiveBuffer;
  int32_t SendLength = 0, ReceiveLength = 0, ReadPosition = 0, SentPosition = 0;
  int32_t HelloDone = 0;
  uint8_t SendKeys[16] = {};
  uint8_t ReceiveKeys[16] = {};
  int32_t SendKeyPosition = 0, ReceiveKeyPosition = 0;
  int32_t LastError = 0;
  std::vector<std::vector<uint8_t>> Queued;  // plain copies of every queued packet
};

extern PacketSocket* g_PacketSocket;
extern uint32_t g_LastSendTick;
extern uint16_t g_LastSentType;

// The key byte a keyed send uses next (advancing the key position), or 0 for a random one.
uint8_t NextSendKey(PacketSocket& socket);
bool SendPacket(uint8_t* packet, int size);
void SendPacketThrottled(uint8_t* packet, int size);
// Receives what the socket holds into the receive buffer; false when it closed or failed.
bool ReceiveIntoBuffer(PacketSocket& socket);
