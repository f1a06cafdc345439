// A connect to a server that never answers gives up after its time-out instead of holding
// the caller for the system's limit: a loopback listener with a full backlog drops every
// further handshake unanswered.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>

#include "platform/net/Sockets.h"

namespace {

using namespace platform;

class SilentServer {
public:
  SilentServer() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(listener_, 0) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &length) != 0)
      return;
    port_ = ntohs(a.sin_port);
    // The one connection the backlog holds; it is never accepted.
    filler_ = socket(AF_INET, SOCK_STREAM, 0);
    if (connect(filler_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) port_ = 0;
  }
  ~SilentServer() {
    close(filler_);
    close(listener_);
  }
  uint16_t Port() const { return port_; }

private:
  int listener_ = -1, filler_ = -1;
  uint16_t port_ = 0;
};

TEST(ConnectTimeout, AServerThatNeverAnswersIsGivenUpAfterTheTimeOut) {
  SilentServer server;
  ASSERT_NE(server.Port(), 0);
  const SocketHandle socket = Sockets().OpenTcp();
  ASSERT_NE(socket, kNoSocket);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(Sockets().Connect(socket, 0x7F000001, server.Port()));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(Sockets().LastError(), SocketError::Other);
  EXPECT_GE(waited, std::chrono::milliseconds(kConnectTimeoutMs - 100));
  EXPECT_LT(waited, std::chrono::seconds(60)) << "never the system's own limit";
  Sockets().Close(socket);
}

}  // namespace
