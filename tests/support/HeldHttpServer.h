#pragma once
// A loopback HTTP server that accepts every request at once but holds its answer until the
// test releases it: a status host that is slow, or never answers at all.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

class HeldHttpServer {
public:
  // Every request is answered with `body` (status 200) once released.
  explicit HeldHttpServer(std::string body) : body_(std::move(body)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 8) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { Serve(); });
  }
  ~HeldHttpServer() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    shutdown(listener_, SHUT_RDWR);
    if (acceptor_.joinable()) acceptor_.join();
    for (std::thread& answer : answers_) answer.join();
    if (listener_ >= 0) close(listener_);
  }
  HeldHttpServer(const HeldHttpServer&) = delete;
  HeldHttpServer& operator=(const HeldHttpServer&) = delete;

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/status"; }
  int Port() const { return port_; }
  int Accepted() {
    std::lock_guard<std::mutex> lock(mutex_);
    return accepted_;
  }
  // Lets every held request and every later one have its answer.
  void Release() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      open_ = true;
    }
    changed_.notify_all();
  }

private:
  void Serve() {
    for (;;) {
      const int client = accept(listener_, nullptr, nullptr);
      if (client < 0) return;
      std::lock_guard<std::mutex> lock(mutex_);
      ++accepted_;
      answers_.emplace_back([this, client] { Answer(client); });
    }
  }
  void Answer(int client) {
    char request[2048];
    (void)!recv(client, request, sizeof request, 0);
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return open_ || stopping_; });
    const bool answer = open_;
    lock.unlock();
    if (answer) {
      const std::string reply = "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body_.size()) +
                                "\r\nConnection: close\r\n\r\n" + body_;
      (void)!send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
    }
    close(client);
  }

  std::string body_;
  int listener_ = -1;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;  // released: requests have their answers
  bool stopping_ = false;
  int accepted_ = 0;
  std::thread acceptor_;
  std::vector<std::thread> answers_;
};

}  // namespace testsupport
