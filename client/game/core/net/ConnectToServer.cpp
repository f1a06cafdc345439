#include <cstdlib>

#include "game/core/net/PacketSocket.h"
#include "game/core/net/ProtocolConstants.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"

namespace {

// RYN_GAME_PORT, when it holds a port number, points the client at a server of a test or
// a demo on another port; otherwise the game's port.
uint16_t GamePortFromEnvironment() {
  const char* text = std::getenv("RYN_GAME_PORT");
  if (!text) return kGameServerPort;
  char* end = nullptr;
  const long port = std::strtol(text, &end, 10);
  return *text && *end == 0 && port > 0 && port <= 65535 ? static_cast<uint16_t>(port) : kGameServerPort;
}

// Raised by 10 for every bind retry and never reset, so each failing attempt of the
// process tries ports it has not tried before.
int g_LocalPortCounter = 0;

// Binds to a port the system chooses, else to two fixed ports above 5000.
bool BindLocal(platform::SocketHandle socket) {
  platform::SocketBackend& sockets = platform::Sockets();
  if (sockets.Bind(socket, 0)) return true;
  for (int retry = 0; retry < 2; ++retry) {
    g_LocalPortCounter += 10;
    if (sockets.Bind(socket, static_cast<uint16_t>(5000 + g_LocalPortCounter))) return true;
  }
  return false;
}

}  // namespace

uint16_t g_GameServerPort = GamePortFromEnvironment();

platform::SocketHandle ConnectToServer(const char* address) {
  PacketSocket& connection = *g_PacketSocket;
  connection.Close();

  uint32_t destination = 0;
  if (!address || !platform::ParseIPv4(address, destination)) return platform::kNoSocket;

  platform::SocketBackend& sockets = platform::Sockets();
  const platform::SocketHandle socket = sockets.OpenTcp();
  if (socket == platform::kNoSocket) {
    platform::MessageBox(platform::Window::Main(), "Initialize socket fai", "ERROR", platform::MB_OK);
    return platform::kNoSocket;
  }
  if (!BindLocal(socket)) {
    platform::MessageBox(platform::Window::Main(), "Binding fail", "ERROR", platform::MB_OK);
    sockets.Close(socket);
    return platform::kNoSocket;
  }
  if (!sockets.Connect(socket, destination, g_GameServerPort) ||
      !sockets.SelectNotify(socket, platform::Window::Main(), kSocketMessage,
                            platform::FD_READ | platform::FD_CLOSE)) {
    sockets.Close(socket);
    return platform::kNoSocket;
  }

  connection.Socket = socket;
  const uint8_t hello[4] = {
      static_cast<uint8_t>(kConnectionHello), static_cast<uint8_t>(kConnectionHello >> 8),
      static_cast<uint8_t>(kConnectionHello >> 16), static_cast<uint8_t>(kConnectionHello >> 24)};
  sockets.Send(socket, hello, sizeof hello);
  connection.HelloDone = 1;
  return socket;
}
