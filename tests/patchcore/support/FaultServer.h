#pragma once
// A small HTTP/1.1 server on a free loopback port whose answers a test scripts: missing
// files, server errors, bodies cut short, stalls in the middle of a body, and range
// requests answered with the whole file. Unscripted paths are served from a folder with
// proper ranges, so it can stand in for a real update server.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>
#include <sstream>

namespace patchtest {

struct FaultReply {
  int status = 200;
  std::string body;
  std::vector<std::string> headers;  // "name: value"
  std::size_t cut_after = std::string::npos;  // close the connection after this many body bytes
  std::chrono::milliseconds stall{0};          // then wait this long before closing
  std::optional<std::uint64_t> announced_length;  // a Content-Length other than the body's
};

// A whole answer of that status and body.
inline FaultReply reply(int status, std::string body) {
  FaultReply answer;
  answer.status = status;
  answer.body = std::move(body);
  return answer;
}

struct FaultRequest {
  std::string path;  // without the leading '/'
  std::optional<std::pair<std::uint64_t, std::uint64_t>> range;
  std::string user_agent;
};

class FaultServer {
public:
  using Script = std::function<std::optional<FaultReply>(const FaultRequest&, int count)>;

  explicit FaultServer(std::filesystem::path root = {}) : root_(std::move(root)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(listener_, 64);
    socklen_t len = sizeof addr;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { accept_loop(); });
  }
  ~FaultServer() {
    {
      std::lock_guard g(lock_);
      stopping_ = true;
    }
    wake_.notify_all();
    shutdown(listener_, SHUT_RDWR);
    close(listener_);
    acceptor_.join();
    for (std::thread& t : workers_) t.join();
  }

  std::string base_url(const std::string& sub = {}) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + sub;
  }
  // The script is asked first for every request, with how many times the path was asked.
  void script(Script s) {
    std::lock_guard g(lock_);
    script_ = std::move(s);
  }
  int count(const std::string& path) {
    std::lock_guard g(lock_);
    return counts_[path];
  }
  std::vector<FaultRequest> requests() {
    std::lock_guard g(lock_);
    return log_;
  }

  // The answer a plain static server would give.
  FaultReply serve_file(const FaultRequest& req) const {
    std::ifstream in(root_ / req.path, std::ios::binary);
    if (root_.empty() || !in) return FaultReply{404, "not found", {}, std::string::npos, {}, {}};
    std::ostringstream content;  // through the stream buffer: see ReadFile.h
    content << in.rdbuf();
    std::string body = std::move(content).str();
    if (!req.range) return FaultReply{200, std::move(body), {}, std::string::npos, {}, {}};
    const auto [first, last_asked] = *req.range;
    if (first >= body.size()) return FaultReply{416, {}, {}, std::string::npos, {}, {}};
    const std::uint64_t last = std::min<std::uint64_t>(last_asked, body.size() - 1);
    FaultReply r{206, body.substr(first, last - first + 1), {}, std::string::npos, {}, {}};
    r.headers.push_back("Content-Range: bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" +
                        std::to_string(body.size()));
    return r;
  }

private:
  void accept_loop() {
    for (;;) {
      const int fd = accept(listener_, nullptr, nullptr);
      if (fd < 0) return;
      std::lock_guard g(lock_);
      if (stopping_) {
        close(fd);
        return;
      }
      workers_.emplace_back([this, fd] { handle(fd); });
    }
  }

  void handle(int fd) {
    std::string head;
    char buf[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = recv(fd, buf, sizeof buf, 0);
      if (n <= 0) {
        close(fd);
        return;
      }
      head.append(buf, static_cast<std::size_t>(n));
    }
    FaultRequest req;
    const std::size_t sp1 = head.find(' '), sp2 = head.find(' ', sp1 + 1);
    req.path = head.substr(sp1 + 2, sp2 - sp1 - 2);
    std::size_t at = 0;
    while ((at = head.find("\r\n", at)) != std::string::npos) {
      at += 2;
      const std::string line = head.substr(at, head.find("\r\n", at) - at);
      std::string lower = line;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (lower.rfind("range: bytes=", 0) == 0) {
        const std::string spec = line.substr(13);
        req.range = std::make_pair(std::stoull(spec.substr(0, spec.find('-'))), std::stoull(spec.substr(spec.find('-') + 1)));
      } else if (lower.rfind("user-agent: ", 0) == 0) {
        req.user_agent = line.substr(12);
      }
    }
    Script script;
    int count = 0;
    {
      std::lock_guard g(lock_);
      count = ++counts_[req.path];
      log_.push_back(req);
      script = script_;
    }
    std::optional<FaultReply> scripted = script ? script(req, count) : std::nullopt;
    const FaultReply reply = scripted ? *scripted : serve_file(req);
    std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\nContent-Length: " +
                      std::to_string(reply.announced_length.value_or(reply.body.size())) +
                      "\r\nConnection: close\r\n";
    for (const std::string& h : reply.headers) out += h + "\r\n";
    out += "\r\n";
    out += reply.body.substr(0, reply.cut_after);
    send_all(fd, out);
    if (reply.stall.count() > 0) {
      std::unique_lock g(lock_);
      wake_.wait_for(g, reply.stall, [&] { return stopping_; });
    }
    close(fd);
  }

  static void send_all(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
      const ssize_t n = send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return;
      done += static_cast<std::size_t>(n);
    }
  }

  std::filesystem::path root_;
  int listener_ = -1;
  int port_ = 0;
  std::thread acceptor_;
  std::vector<std::thread> workers_;
  std::mutex lock_;
  std::condition_variable wake_;
  bool stopping_ = false;
  Script script_;
  std::map<std::string, int> counts_;
  std::vector<FaultRequest> log_;
};

}  // namespace patchtest
