/*
 * Makes a throwaway certificate, writes an nginx configuration and keeps nginx running as a child
 * process until the object goes away. The constructor's steps depend on their order, because each
 * openssl call and nginx itself read files that earlier steps left in one temporary folder.
 * Readiness is judged by a plain TCP connect, and the environment variable is set only after that
 * has worked.
 */
#pragma once
// nginx over TLS on a free loopback port, with a certificate authority made for the test
// run. SSL_CERT_FILE points at that CA while the server lives, the way OpenSSL-based
// tools (and the engine) are told whom to trust.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "ChildProcess.h"

namespace patchtest {

// Port 0, left by the zeroed address, makes the kernel choose a free port, and getsockname reads
// it back. The socket is closed before the return, so another process can take the port before
// nginx does; the retry loop in TlsServer is there for that.
inline int free_loopback_port() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
  close(s);
  return ntohs(addr.sin_port);
}

// A bare connect without a TLS handshake: true means that something listens there, not that it is
// our nginx.
inline bool port_accepts(int port) {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  close(s);
  return ok;
}

// A folder the nginx workers (user nobody) can read: made world-readable.
inline std::filesystem::path make_shared_folder(const std::string& tag) {
  // mkdtemp replaces the six X in place, so it needs a writable string.
  std::string pattern = (std::filesystem::temp_directory_path() / ("zef-" + tag + "-XXXXXX")).string();
  std::filesystem::path dir = mkdtemp(pattern.data());
  // mkdtemp creates the folder as 0700; this widens it to 0755.
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                        std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                        std::filesystem::perms::others_exec);
  return dir;
}

class TlsServer {
public:
  // Serves `root` (which must be world-readable) at https://127.0.0.1:<port>/, with
  // `locations` (nginx directives, redirects for example) added to the server block.
  explicit TlsServer(const std::filesystem::path& root, const std::string& locations = {})
      : dir_(make_shared_folder("nginx")) {
    const std::string d = dir_.string();
    // The -nodes option leaves the key without a passphrase, so nothing stops to ask for one.
    run_tool({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
              "-keyout", d + "/ca.key", "-out", d + "/ca.pem", "-days", "2", "-subj", "/CN=Zef Test CA"},
             dir_);
    run_tool({"openssl", "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
              d + "/server.key", "-out", d + "/server.csr", "-subj", "/CN=localhost"},
             dir_);
    // Clients match the address against these names. base_url uses the IP address, so the IP entry
    // is needed besides localhost.
    std::ofstream(dir_ / "san.ext") << "subjectAltName=DNS:localhost,IP:127.0.0.1\n";
    run_tool({"openssl", "x509", "-req", "-in", d + "/server.csr", "-CA", d + "/ca.pem", "-CAkey", d + "/ca.key",
              "-CAcreateserial", "-out", d + "/server.pem", "-days", "2", "-extfile", d + "/san.ext"},
             dir_);
    // Both the error log and the captured output go here, so the folder must exist before nginx
    // starts.
    std::filesystem::create_directories(dir_ / "logs");
    // Up to five tries, each with a new port and a rewritten configuration. process_ is running
    // only once a child has answered, which ends the loop.
    for (int attempt = 0; attempt < 5 && !process_.running(); ++attempt) {
      port_ = free_loopback_port();
      std::ofstream(dir_ / "nginx.conf")
          << "worker_processes 2;\nerror_log " << d << "/logs/error.log;\npid " << d << "/nginx.pid;\n"
          << "events { worker_connections 256; }\n"
          << "http {\n  access_log off;\n  default_type application/octet-stream;\n"
          << "  client_body_temp_path " << d << "/tmp;\n  proxy_temp_path " << d << "/tmp;\n"
          << "  fastcgi_temp_path " << d << "/tmp;\n  uwsgi_temp_path " << d << "/tmp;\n"
          << "  scgi_temp_path " << d << "/tmp;\n"
          << "  server {\n    listen 127.0.0.1:" << port_ << " ssl http2;\n"
          << "    ssl_certificate " << d << "/server.pem;\n    ssl_certificate_key " << d << "/server.key;\n"
          << "    root " << root.string() << ";\n" << locations << "\n  }\n}\n";
      // With the daemon off, nginx stays in the foreground as our direct child, so try_wait and
      // stop act on nginx itself.
      ChildProcess p({"nginx", "-p", d, "-c", d + "/nginx.conf", "-g", "daemon off;"}, dir_ / "logs/stdout.log");
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      int code = 0;
      // The child's exit is looked at before the port, since a stranger holding the port would
      // accept the connection too.
      while (std::chrono::steady_clock::now() < deadline) {
        if (p.try_wait(code)) break;  // the port was taken meanwhile: try another one
        if (port_accepts(port_)) {
          process_ = std::move(p);
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
    if (!process_.running()) throw std::runtime_error("nginx did not start");
    setenv("SSL_CERT_FILE", (dir_ / "ca.pem").c_str(), 1);
  }
  ~TlsServer() {
    // SIGQUIT asks nginx for a graceful shutdown. It comes before the folder is removed because
    // the logs and the pid file lie inside. The error_code form keeps remove_all from throwing out
    // of the destructor.
    process_.stop(SIGQUIT);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // The slash is already there, so sub is given without a leading one.
  std::string base_url(const std::string& sub = {}) const {
    return "https://127.0.0.1:" + std::to_string(port_) + "/" + sub;
  }
  int port() const { return port_; }
  std::filesystem::path ca_file() const { return dir_ / "ca.pem"; }

private:
  std::filesystem::path dir_;
  int port_ = 0;
  ChildProcess process_;
};

}  // namespace patchtest
