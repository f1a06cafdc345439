// The peer as a program: a raw client written here talks to it through a script.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Framing.h"
#include "LoopbackConnect.h"
#include "TempFolder.h"

namespace {

struct Program {
  FILE* output = nullptr;
  uint16_t port = 0;
  std::string firstLine;
};

// Starts the program and reads the port from its first line (0 when it printed none).
Program Start(const std::string& arguments) {
  Program run;
  const std::string command = std::string(GAMESERVER_PROGRAM) + " " + arguments + " 2>&1";
  run.output = popen(command.c_str(), "r");
  char line[256] = {};
  if (run.output && std::fgets(line, sizeof line, run.output)) {
    run.firstLine = line;
    unsigned port = 0;
    if (std::sscanf(line, "listening on 127.0.0.1:%u", &port) == 1) run.port = static_cast<uint16_t>(port);
  }
  return run;
}

// The program's output and its exit code.
std::pair<std::string, int> Finish(Program& run) {
  std::string rest = run.firstLine;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, run.output)) rest += buffer;
  const int status = pclose(run.output);
  return {rest, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

int ConnectTo(uint16_t port) {
  const int fd = gameservertest::ConnectTo(port);
  EXPECT_GE(fd, 0) << "no peer on port " << port;
  return fd;
}

void SendAll(int fd, const std::vector<uint8_t>& bytes) {
  ASSERT_EQ(send(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
}

std::vector<uint8_t> ReceiveExactly(int fd, size_t count) {
  std::vector<uint8_t> bytes(count);
  size_t done = 0;
  while (done < count) {
    const ssize_t n = recv(fd, bytes.data() + done, count - done, 0);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

TEST(GameServerProgram, RunsAScriptAndRecordsTheSession) {
  testsupport::TempFolder folder;
  folder.Write("session.txt", "accept\nsend notice \"ola\"\nexpect 0x2BC size=140\nclose\n");
  const std::string script = (folder.Path() / "session.txt").string();
  const std::string record = (folder.Path() / "record.txt").string();
  Program run = Start("--record " + record + " " + script);
  ASSERT_NE(run.port, 0);

  const int fd = ConnectTo(run.port);
  SendAll(fd, {0x52, 0x59, 0x4E, 0x2E});
  const std::vector<uint8_t> notice = ReceiveExactly(fd, 140);
  gameserver::Frame frame;
  ASSERT_EQ(gameserver::Decode(notice, frame), gameserver::DecodeResult::Ok);
  EXPECT_EQ(frame.type, 0x101);
  gameserver::Frame report;
  report.type = 0x2BC;
  report.body.resize(128);
  SendAll(fd, gameserver::Encode(report));
  auto [output, code] = Finish(run);
  close(fd);
  EXPECT_EQ(code, 0) << output;

  const std::string lines = folder.Read("record.txt");
  EXPECT_NE(lines.find("send 0x101 notice (id 0, 140 bytes)"), std::string::npos) << lines;
  EXPECT_NE(lines.find("recv 0x2BC missing data (id 0, 140 bytes)"), std::string::npos) << lines;
}

TEST(GameServerProgram, FailsOnAWrongHelloAndOnBadScripts) {
  testsupport::TempFolder folder;
  folder.Write("session.txt", "accept\nclose\n");
  const std::string script = (folder.Path() / "session.txt").string();
  Program run = Start(script);
  ASSERT_NE(run.port, 0);
  const int fd = ConnectTo(run.port);
  SendAll(fd, {1, 2, 3, 4});
  auto [output, code] = Finish(run);
  close(fd);
  EXPECT_EQ(code, 1);
  EXPECT_NE(output.find("wrong hello 0x04030201"), std::string::npos) << output;

  folder.Write("session.txt", "accept\nfly\n");
  Program bad = Start(script);
  EXPECT_EQ(bad.port, 0) << "a bad script is refused before listening";
  auto [badOutput, badCode] = Finish(bad);
  EXPECT_EQ(badCode, 2);
  EXPECT_NE(badOutput.find("line 2: unknown step: fly"), std::string::npos) << badOutput;
}

}  // namespace
