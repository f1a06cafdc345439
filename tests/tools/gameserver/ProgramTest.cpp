// The peer as a program: a raw client written here talks to it through a script.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Framing.h"
#include "LoopbackConnect.h"
#include "TempFolder.h"

// POSIX leaves this declaration to the program. Start passes it on, so the child runs with the
// test's own environment.
extern char** environ;

namespace {

// A started child and the reading end of its output. A pid of -1 means nothing was started and a
// port of 0 that no listening line was read. The stream stays open until Finish closes it, so each
// started Program goes to Finish once.
struct Program {
  pid_t pid = -1;
  FILE* output = nullptr;
  uint16_t port = 0;
  // Start has already taken this line out of the pipe, so Finish puts it back in front of the
  // rest.
  std::string firstLine;
};

// Starts the program, its standard output and error on one pipe, and reads the port from
// its first line (0 when it printed none).
Program Start(const std::vector<std::string>& arguments) {
  Program run;
  std::vector<std::string> words{GAMESERVER_PROGRAM};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of `words`, which must therefore stay unchanged until the
  // spawn is done. The list ends with a null pointer, as argv must.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  const int spawned = posix_spawn(&run.pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the writing end has to go: while it is open, the reads in Finish would
  // not meet the end of the output even after the child has ended.
  close(pipeEnds[1]);
  run.output = fdopen(pipeEnds[0], "r");
  if (spawned != 0) run.pid = -1;
  char line[256] = {};
  // This waits for a whole line or for the child's end. A complaint about the script is kept as
  // the first line too, but does not match the pattern and leaves the port 0.
  if (run.pid > 0 && std::fgets(line, sizeof line, run.output)) {
    run.firstLine = line;
    unsigned port = 0;
    if (std::sscanf(line, "listening on 127.0.0.1:%u", &port) == 1) run.port = static_cast<uint16_t>(port);
  }
  return run;
}

// The program's output and how it ended: its exit code, or 128 + the signal that ended it.
std::pair<std::string, int> Finish(Program& run) {
  // The output is read to its end before waitpid. In the other order a child that fills the pipe
  // would block on writing while the test blocks on waiting.
  std::string rest = run.firstLine;
  if (run.output == nullptr) return {rest, -1};
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, run.output)) rest += buffer;
  std::fclose(run.output);
  int status = 0;
  if (run.pid <= 0 || waitpid(run.pid, &status, 0) != run.pid) return {rest, -1};
  // An exit code of 2 gives 2; an end by SIGTERM, signal 15, gives 128 + 15 = 143.
  return {rest, WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)};
}

int ConnectTo(uint16_t port) {
  // The qualified name reaches the shared helper; without it the function would call itself.
  const int fd = gameservertest::ConnectTo(port);
  EXPECT_GE(fd, 0) << "no peer on port " << port;
  return fd;
}

void SendAll(int fd, const std::vector<uint8_t>& bytes) {
  // ASSERT_EQ needs a function returning void, and it leaves this helper, not the test that called
  // it. A short send counts as a failure and is not continued.
  ASSERT_EQ(send(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
}

// TCP may deliver a packet in pieces, so this reads until `count` bytes are there. When the peer
// closes or an error comes first, the result is shorter, which the callers notice by its size or
// by Decode.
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
  Program run = Start({"--record", record, script});
  ASSERT_NE(run.port, 0);

  const int fd = ConnectTo(run.port);
  // The four bytes of the hello go ahead of the first packet and have no header of their own.
  SendAll(fd, {0x52, 0x59, 0x4E, 0x2E});
  const std::vector<uint8_t> notice = ReceiveExactly(fd, 140);
  gameserver::Frame frame;
  ASSERT_EQ(gameserver::Decode(notice, frame), gameserver::DecodeResult::Ok);
  EXPECT_EQ(frame.type, 0x101);
  gameserver::Frame report;
  report.type = 0x2BC;
  // 128 body bytes and the 12 of the header make the 140 that the script's size check asks for.
  report.body.resize(128);
  SendAll(fd, gameserver::Encode(report));
  // The client's socket stays open until the program has ended, so the end of the session comes
  // from the script's close step.
  auto [output, code] = Finish(run);
  close(fd);
  EXPECT_EQ(code, 0) << output;

  const std::string lines = folder.Read("record.txt");
  EXPECT_NE(lines.find("send 0x101 notice (id 0, 140 bytes)"), std::string::npos) << lines;
  EXPECT_NE(lines.find("recv 0x2BC missing data (id 0, 140 bytes)"), std::string::npos) << lines;
}

// The record is written as the session goes: a peer ended by a signal in the middle of its
// script keeps the lines of what it had done.
TEST(GameServerProgram, APeerEndedBySigtermKeepsTheRecordsItHadWritten) {
  testsupport::TempFolder folder;
  // The wait of 600000 ms, ten minutes, keeps the peer inside its third step until the signal
  // comes.
  folder.Write("session.txt", "accept\nsend notice \"ola\"\nexpect 0x2BC 600000\nclose\n");
  const std::string record = (folder.Path() / "record.txt").string();
  Program run = Start({"--record", record, (folder.Path() / "session.txt").string()});
  ASSERT_NE(run.port, 0) << run.firstLine;
  const int fd = ConnectTo(run.port);
  SendAll(fd, {0x52, 0x59, 0x4E, 0x2E});
  // The notice has arrived: the peer has recorded the hello and the notice before sending it.
  ASSERT_EQ(ReceiveExactly(fd, 140).size(), 140u);
  kill(run.pid, SIGTERM);
  auto [output, code] = Finish(run);
  close(fd);
  EXPECT_EQ(code, 128 + SIGTERM) << output;
  // The whole file is compared: the step that was cut off and the close after it must have left no
  // line.
  EXPECT_EQ(folder.Read("record.txt"), "accept hello\nsend 0x101 notice (id 0, 140 bytes)\n");
}

TEST(GameServerProgram, FailsOnAWrongHelloAndOnBadScripts) {
  testsupport::TempFolder folder;
  folder.Write("session.txt", "accept\nclose\n");
  const std::string script = (folder.Path() / "session.txt").string();
  Program run = Start({script});
  ASSERT_NE(run.port, 0);
  const int fd = ConnectTo(run.port);
  // Read as a little-endian number, the bytes 1 2 3 4 are the 0x04030201 of the message.
  SendAll(fd, {1, 2, 3, 4});
  auto [output, code] = Finish(run);
  close(fd);
  EXPECT_EQ(code, 1);
  EXPECT_NE(output.find("wrong hello 0x04030201"), std::string::npos) << output;

  // The first program has ended, so its script file can be written anew. A bad script ends the
  // program with 2, a failed session with 1.
  folder.Write("session.txt", "accept\nfly\n");
  Program bad = Start({script});
  EXPECT_EQ(bad.port, 0) << "a bad script is refused before listening";
  auto [badOutput, badCode] = Finish(bad);
  EXPECT_EQ(badCode, 2);
  EXPECT_NE(badOutput.find("line 2: unknown step: fly"), std::string::npos) << badOutput;
}

}  // namespace
