#pragma once
// The game connection: one TCP connection to the game server, its send and receive
// queues, the cutting of the received stream into deciphered packets and the login's send
// key sequence. The application creates one and publishes it in g_PacketSocket; tests may
// put their own (derived) object behind that pointer.
#include <cstdint>
#include <memory>

#include "platform/net/Sockets.h"

// The window message that carries the connection's socket notifications (wParam: the
// socket; lParam: FD_READ alone when readable, anything else when closed or failed).
inline constexpr uint32_t kSocketMessage = 1124;

enum class ReceiveResult {
  Received,       // new bytes were appended to ReceiveBuffer
  NothingToRead,  // the socket had nothing yet; the connection stays open
  Closed,         // the server closed the connection or the receive failed
};

class PacketSocket {
public:
  PacketSocket();
  virtual ~PacketSocket();
  PacketSocket(const PacketSocket&) = delete;
  PacketSocket& operator=(const PacketSocket&) = delete;

  // Makes the socket services ready; false when they cannot run.
  virtual bool Startup();
  // The next complete, deciphered packet inside ReceiveBuffer (valid until the next
  // Receive), or null. errorCode: 0 none, 1 bad check byte (info: Size; the packet is
  // consumed), 2 bad Size (info: Size; everything received is dropped) or a wrong hello
  // (info: the value read).
  virtual uint8_t* ReadPacket(int* errorCode, int* errorInfo);
  // Queues the caller's plain packet: fills Size, KeyIndex (`key`'s low byte, or a random
  // one for key 0), Checksum and ClientTick in the caller's header, enciphers a copy into
  // SendBuffer and flushes. 1 queued; 0 refused (LastError 1, or 10 without a socket).
  virtual int QueuePacket(uint8_t* packet, int size, int key);
  // Hands queued bytes to the socket; true when nothing is left queued, else whether the
  // queue still has room.
  virtual bool Flush();
  // Appends what the socket holds to ReceiveBuffer, after moving the unread bytes to the
  // front so that a packet near the end of the buffer keeps all its bytes.
  virtual ReceiveResult Receive();
  // Drops the connection: the four counters and HelloDone to 0, the socket closed, Socket 0.
  virtual void Close();

  // The key of the next keyed send: the complement of the next byte of SendKeys while the
  // login's sequence lasts (then SendKeyPosition advances), else 0 for a random key. As an
  // int the complement is never 0, so a key byte 0xFF gives KeyIndex 0, not a random one.
  int NextSendKey();

  platform::SocketHandle Socket = platform::kNoSocket;
  std::unique_ptr<uint8_t[]> SendBuffer;     // enciphered packets waiting to be sent
  std::unique_ptr<uint8_t[]> ReceiveBuffer;  // received bytes not yet cut into packets
  int32_t SendLength = 0;
  int32_t ReceiveLength = 0;
  int32_t ReadPosition = 0;
  int32_t SentPosition = 0;
  int32_t HelloDone = 0;
  uint8_t SendKeys[16] = {};     // the login's send key sequence; all zero until login
  uint8_t ReceiveKeys[16] = {};  // receive-side counterpart; nothing fills or checks it
  int32_t SendKeyPosition = 0;
  int32_t ReceiveKeyPosition = 0;
  int32_t LastError = 0;
};

// Error codes of ReadPacket.
inline constexpr int kReadBadCheckByte = 1;  // the packet was consumed; the stream goes on
inline constexpr int kReadBadFraming = 2;    // a bad Size or a wrong hello

// LastError values of QueuePacket.
inline constexpr int32_t kQueueRefused = 1;
inline constexpr int32_t kQueueNoSocket = 10;

extern PacketSocket* g_PacketSocket;
// ClientTick of the last packet queued by any path.
extern uint32_t g_LastSendTick;

// The game server's port: 8281, or the number in the environment variable RYN_GAME_PORT;
// tests in the same process may set it directly.
extern uint16_t g_GameServerPort;

// Connects g_PacketSocket to the game server at the dotted IPv4 `address` (g_GameServerPort),
// waiting for the connection, and sends the hello; the socket then does not block and
// its notifications arrive at the main window as kSocketMessage. Returns the socket, or
// 0 on failure (after a message box when the socket cannot be created or bound).
platform::SocketHandle ConnectToServer(const char* address);
