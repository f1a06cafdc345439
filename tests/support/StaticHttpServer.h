/*
 * The constructor starts a child process with its output on a pipe and blocks until a line names
 * the port, which Url() and Port() then report. The destructor ends the child and reaps it before
 * closing the pipe. If no such line comes, the port stays 0.
 */
#pragma once
// Python's http.server serving a folder on a free loopback port until the object goes.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

extern char** environ;

namespace testsupport {

class StaticHttpServer {
public:
  explicit StaticHttpServer(const std::filesystem::path& folder) {
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string dir = folder.string();
    // Port 0 lets the system pick a free one, and -u stops Python holding the port line back in
    // its buffer.
    const char* argv[] = {"/usr/bin/python3", "-u", "-m", "http.server", "0", "--bind", "127.0.0.1",
                          "--directory", dir.c_str(), nullptr};
    posix_spawn(&pid_, argv[0], &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, fgets sees end of file if the child exits early, instead
    // of waiting for ever.
    close(out[1]);
    FILE* lines = fdopen(out[0], "r");
    char line[256];
    // "Serving HTTP on 127.0.0.1 port 43567 (http://127.0.0.1:43567/) ..."
    while (lines && std::fgets(line, sizeof line, lines)) {
      if (std::sscanf(line, "Serving HTTP on %*s port %d", &port_) == 1) break;
    }
    // Kept open for the object's life, since the child goes on logging requests to this pipe.
    output_ = lines;
  }
  ~StaticHttpServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (output_) std::fclose(output_);
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + "/" + path; }
  int Port() const { return port_; }

private:
  pid_t pid_ = -1;
  int port_ = 0;
  FILE* output_ = nullptr;
};

}  // namespace testsupport
