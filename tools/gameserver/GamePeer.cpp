/*
 * Runs a one-client game server on a loopback socket and keeps a record of the session. Received
 * bytes gather in input_, TakeInput cuts and deciphers whole packets from it, and the good ones
 * wait in pending_ until Cut hands them to an expectation or drops them. Nothing is read in the
 * background: packets are taken in and standing answers sent only while a reading method runs. The
 * mutex covers the records and the recorder, not the socket, the buffers or the answers, so the
 * connection must be driven from one thread.
 */
#include "GamePeer.h"
#include "TranscriptLine.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace gameserver {
namespace {

using Clock = std::chrono::steady_clock;

int Remaining(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<Milliseconds>(deadline - Clock::now()).count();
  // A negative timeout would make poll wait without limit, so a passed deadline becomes 0.
  return left > 0 ? static_cast<int>(left) : 0;
}

bool WaitReadable(int fd, int timeoutMs) {
  pollfd p{fd, POLLIN, 0};
  int r;
  do {
    r = poll(&p, 1, timeoutMs);
  } while (r < 0 && errno == EINTR);
  // A hang-up also counts as readable; the recv that follows then reports it.
  return r > 0;
}

}  // namespace

GamePeer::GamePeer(uint16_t port) {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
  const int on = 1;
  // Lets a new peer bind a fixed port while old connections on it still linger in TIME_WAIT.
  setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  socklen_t length = sizeof a;
  // With port 0 the system picks the port, and getsockname reads back which one it was.
  if (bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(listener_, 4) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &length) != 0) {
    // The error text is taken before close, which may change errno. The destructor does not run
    // when a constructor throws, so the listener must be closed here.
    const std::string error = std::strerror(errno);
    close(listener_);
    throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + error);
  }
  port_ = ntohs(a.sin_port);
}

GamePeer::~GamePeer() {
  Close();
  if (listener_ >= 0) close(listener_);
}

bool GamePeer::Accept(Milliseconds timeout) {
  Close();
  if (!WaitReadable(listener_, static_cast<int>(timeout.count()))) {
    NoteProblem("no client connected");
    return false;
  }
  client_ = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
  if (client_ < 0) {
    NoteProblem(std::string("accept: ") + std::strerror(errno));
    return false;
  }
  const int on = 1;
  setsockopt(client_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  // The hello gets a fresh deadline, so the whole call may last about twice the timeout.
  const auto deadline = Clock::now() + timeout;
  // TCP may deliver the four bytes in pieces.
  while (input_.size() < 4) {
    if (ReadSome(Milliseconds(Remaining(deadline))) != Read::Data) {
      NoteProblem("the client sent no hello");
      Close();
      return false;
    }
  }
  const uint32_t hello = static_cast<uint32_t>(input_[0]) | (static_cast<uint32_t>(input_[1]) << 8) |
                         (static_cast<uint32_t>(input_[2]) << 16) |
                         (static_cast<uint32_t>(input_[3]) << 24);
  if (hello != kHello) {
    char line[64];
    std::snprintf(line, sizeof line, "wrong hello 0x%08X", hello);
    NoteProblem(line);
    Close();
    return false;
  }
  // Packets that arrived together with the hello stay in input_ for the next TakeInput.
  input_.erase(input_.begin(), input_.begin() + 4);
  Transcribe("accept hello");
  return true;
}

bool GamePeer::Send(Frame frame) {
  // The generator has a fixed seed, so the same series of sends uses the same key indexes in each
  // run.
  frame.keyIndex = static_cast<uint8_t>(keys_() & 0xFF);
  if (frame.tick == 0) frame.tick = PeerTime();
  // Noted before the bytes go out, so the line appears even if the send then fails.
  Transcribe(TranscriptLine("send", frame));
  const std::vector<uint8_t> wire = Encode(frame);
  return SendBytes(wire);
}

bool GamePeer::SendBytes(std::span<const uint8_t> bytes) {
  if (client_ < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a SIGPIPE
    // that would end the process. One call may take only part of the bytes, hence the loop.
    const ssize_t n = send(client_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

std::optional<Frame> GamePeer::WaitFor(uint16_t type, Milliseconds timeout, std::optional<uint16_t> orType) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    // Packets kept from earlier reads are looked at first, so a match may need no reading at all.
    if (auto frame = Cut(type, orType)) return frame;
    if (ReadSome(Milliseconds(Remaining(deadline))) != Read::Data) return std::nullopt;
  }
}

bool GamePeer::ReadFor(Milliseconds span) {
  const auto deadline = Clock::now() + span;
  while (Remaining(deadline) > 0) {
    if (ReadSome(Milliseconds(Remaining(deadline))) == Read::Closed) {
      Cut(std::nullopt);
      return false;
    }
    // Cutting without a type empties pending_: what arrives here is recorded and answered, but a
    // later WaitFor will not find it. Pump keeps its packets instead.
    Cut(std::nullopt);
  }
  return true;
}

bool GamePeer::WaitForClose(Milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    const Read r = ReadSome(Milliseconds(Remaining(deadline)));
    // Cut before the result is judged, so that packets already read are recorded even when the
    // client has gone.
    Cut(std::nullopt);
    if (r == Read::Closed) return true;
    if (r == Read::Nothing) return false;
  }
}

void GamePeer::AnswerEach(uint16_t type, Answer answer) { answers_[type] = std::move(answer); }

void GamePeer::Pump(Milliseconds span) {
  const auto deadline = Clock::now() + span;
  TakeInput();  // what came with an earlier read (the hello's) first
  while (Remaining(deadline) > 0 && ReadSome(Milliseconds(Remaining(deadline))) == Read::Data) TakeInput();
  // Without a client there is nothing to read: the span passes all the same.
  std::this_thread::sleep_for(Milliseconds(Remaining(deadline)));
}

void GamePeer::Close() {
  if (client_ < 0) return;
  close(client_);
  client_ = -1;
  input_.clear();
  pending_.clear();
  Transcribe("close");
}

GamePeer::Read GamePeer::ReadSome(Milliseconds timeout) {
  if (client_ < 0) return Read::Closed;
  if (!WaitReadable(client_, static_cast<int>(timeout.count()))) return Read::Nothing;
  uint8_t chunk[16384];
  ssize_t n;
  do {
    n = recv(client_, chunk, sizeof chunk, 0);
  } while (n < 0 && errno == EINTR);
  // Zero is an orderly close and a negative value an error; both end the connection.
  if (n <= 0) {
    Transcribe("client closed");
    close(client_);
    client_ = -1;
    return Read::Closed;
  }
  input_.insert(input_.end(), chunk, chunk + n);
  return Read::Data;
}

std::optional<Frame> GamePeer::Cut(std::optional<uint16_t> type, std::optional<uint16_t> orType) {
  TakeInput();
  for (auto it = pending_.begin(); type && it != pending_.end(); ++it) {
    // An empty orType compares unequal to every number, so without it the first type alone
    // decides.
    if (it->type != *type && it->type != orType) continue;
    Frame found = std::move(*it);
    // With types A, B, C pending and B wanted, A is dropped, B returned and C kept. The frame is
    // moved out first because erasing invalidates the iterator.
    pending_.erase(pending_.begin(), it + 1);  // packets before it were looked past
    return found;
  }
  if (!type) pending_.clear();
  return std::nullopt;
}

void GamePeer::TakeInput() {
  while (input_.size() >= kHeaderSize) {
    const size_t size = SizeOf(input_);
    // Such a size gives no way to find the next packet, so the whole input goes.
    if (size < kHeaderSize) {
      NoteProblem("packet size " + std::to_string(size) + " below the header; input dropped");
      input_.clear();
      break;
    }
    if (input_.size() < size) break;
    Frame frame;
    const DecodeResult result = Decode(std::span(input_).first(size), frame);
    // Removed before the check result is judged, so a damaged packet is skipped and reading goes
    // on with the next.
    input_.erase(input_.begin(), input_.begin() + static_cast<std::ptrdiff_t>(size));
    if (result != DecodeResult::Ok) {
      NoteProblem("wrong check byte: " + Describe(frame));
      continue;
    }
    Transcribe(TranscriptLine("recv", frame));
    {
      // The lock ends before the answers run: Send transcribes, which takes the same non-recursive
      // mutex.
      std::lock_guard lock(mutex_);
      received_.push_back(frame);
    }
    if (const auto answer = answers_.find(frame.type); answer != answers_.end())
      for (Frame& reply : answer->second(frame)) Send(std::move(reply));
    pending_.push_back(std::move(frame));
  }
}

void GamePeer::NoteProblem(std::string line) {
  std::lock_guard lock(mutex_);
  problems_.push_back(std::move(line));
}

void GamePeer::Transcribe(std::string line) {
  std::lock_guard lock(mutex_);
  // Called under the lock, which keeps lines in order for the recorder; it must not call back into
  // methods that lock, such as Transcript.
  if (recorder_) recorder_(line);
  transcript_.push_back(std::move(line));
}

void GamePeer::RecordTo(Recorder record) {
  std::lock_guard lock(mutex_);
  recorder_ = std::move(record);
}

// Milliseconds since the peer was built; the 32-bit value wraps after about 49 days.
uint32_t GamePeer::PeerTime() const {
  return static_cast<uint32_t>(
      std::chrono::duration_cast<Milliseconds>(std::chrono::steady_clock::now() - start_).count());
}

std::vector<Frame> GamePeer::Received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

std::vector<std::string> GamePeer::Problems() const {
  std::lock_guard lock(mutex_);
  return problems_;
}

std::vector<std::string> GamePeer::Transcript() const {
  std::lock_guard lock(mutex_);
  return transcript_;
}

}  // namespace gameserver
