#pragma once
// TCP sockets for the game connection, shaped as the game uses them: a small handle
// (0 = none), a connect that waits, then non-blocking sends and receives whose readiness
// and closing arrive at a window as a posted message.
#include <cstdint>
#include <string_view>

#include "platform/Messages.h"

namespace platform {

using SocketHandle = uint32_t;
inline constexpr SocketHandle kNoSocket = 0;

// Events of a socket notification. The message's wParam is the socket, the low word of
// lParam the event and the high word an error code (0 for none).
inline constexpr uint32_t FD_READ = 0x01;
inline constexpr uint32_t FD_CLOSE = 0x20;

// How long a connect waits for a server that does not answer.
inline constexpr int kConnectTimeoutMs = 5000;

enum class SocketError {
  None,
  WouldBlock,         // nothing to read now, or no room to send now
  ConnectionClosed,   // reset or broken by the peer
  AddressInUse,
  ConnectionRefused,
  NotConnected,
  Other,
};

// The socket services. The real backend speaks POSIX TCP; tests may install their own.
class SocketBackend {
public:
  virtual ~SocketBackend() = default;
  // Makes the services ready (the notification watcher); false when they cannot run.
  virtual bool Startup() = 0;
  // A TCP stream socket, blocking until SelectNotify; kNoSocket on failure.
  virtual SocketHandle OpenTcp() = 0;
  // Binds to any local address and `port` (0: the system chooses).
  virtual bool Bind(SocketHandle socket, uint16_t port) = 0;
  // Connects to an IPv4 address (host byte order) and waits until it is made or refused,
  // at most kConnectTimeoutMs (then false with SocketError::Other).
  virtual bool Connect(SocketHandle socket, uint32_t address, uint16_t port) = 0;
  // Makes the socket non-blocking and posts `message` to `window` for the chosen events
  // (FD_READ, FD_CLOSE). After a readable notice the next one waits for a Receive call.
  virtual bool SelectNotify(SocketHandle socket, WindowHandle window, uint32_t message,
                            uint32_t events) = 0;
  // Bytes handed to the system, or -1 with LastError.
  virtual int Send(SocketHandle socket, const void* data, int size) = 0;
  // Bytes received, 0 when the peer closed the connection, or -1 with LastError.
  virtual int Receive(SocketHandle socket, void* data, int size) = 0;
  // The error of this thread's last failed call.
  virtual SocketError LastError() = 0;
  virtual void Close(SocketHandle socket) = 0;
};

// The services in use (the POSIX backend unless a test installed another).
SocketBackend& Sockets();
// Installs a backend; null restores the POSIX one.
void SetSocketBackend(SocketBackend* backend);

// Parses dotted IPv4 text ("127.0.0.1") without any name lookup; host byte order.
bool ParseIPv4(std::string_view text, uint32_t& address);

}  // namespace platform
