#pragma once
// A game server on loopback for tests and demos: accepts one client at a time, checks its
// hello, sends packets and records every packet the client sends.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "Framing.h"

namespace gameserver {

using Milliseconds = std::chrono::milliseconds;

class GamePeer {
public:
  // Listens on 127.0.0.1:`port` (0: the system chooses). Throws std::runtime_error.
  explicit GamePeer(uint16_t port = 0);
  ~GamePeer();
  GamePeer(const GamePeer&) = delete;
  GamePeer& operator=(const GamePeer&) = delete;

  uint16_t Port() const { return port_; }

  // Waits for a client and its 4-byte hello; false on time-out or a wrong hello (which
  // is recorded as a problem and closes the connection).
  bool Accept(Milliseconds timeout);
  // Sends a packet with a key index of the peer's choosing (tick 0 becomes the peer's
  // clock); false when no client is connected or the send fails.
  bool Send(Frame frame);
  // Sends bytes as they are, for streams a client must refuse.
  bool SendBytes(std::span<const uint8_t> bytes);
  // Reads until a packet of `type` (or of `orType`) arrives; every packet read is recorded.
  std::optional<Frame> WaitFor(uint16_t type, Milliseconds timeout, std::optional<uint16_t> orType = std::nullopt);
  // Reads for `span`, recording what arrives; false when the client closed meanwhile.
  bool ReadFor(Milliseconds span);
  // Reads until the client closes the connection; false on time-out.
  bool WaitForClose(Milliseconds timeout);
  // A standing answer, as a server answers a request whenever it comes: from now on every
  // packet of `type` the client sends is answered, the moment it is read, with the frames
  // `answer` makes of it. The packet is still recorded and may still be expected.
  using Answer = std::function<std::vector<Frame>(const Frame&)>;
  void AnswerEach(uint16_t type, Answer answer);
  bool Answering() const { return !answers_.empty(); }
  // Reads for `span` (answering what asks for it), keeping every packet for the
  // expectations that follow.
  void Pump(Milliseconds span);
  // Closes the connection to the client.
  void Close();
  bool Connected() const { return client_ >= 0; }

  // What the client sent, in order (packets with a wrong check byte are left out and
  // reported in Problems).
  std::vector<Frame> Received() const;
  // Refused input: wrong hello, bad sizes, wrong check bytes.
  std::vector<std::string> Problems() const;
  // One line per packet sent and received, and per event.
  std::vector<std::string> Transcript() const;
  // From now on hands every transcript line to `record` as well, in order, the moment it is
  // noted (a program writes its record file as the session goes with it).
  using Recorder = std::function<void(const std::string&)>;
  void RecordTo(Recorder record);

private:
  enum class Read { Data, Nothing, Closed };
  Read ReadSome(Milliseconds timeout);
  // Cuts complete packets out of the input; returns the first of `type` (or `orType`)
  // when asked.
  std::optional<Frame> Cut(std::optional<uint16_t> type, std::optional<uint16_t> orType = std::nullopt);
  // Decodes the complete packets of the input into the pending ones, answering those that
  // have a standing answer.
  void TakeInput();
  void NoteProblem(std::string line);
  // Notes a transcript line and hands it to the recorder.
  void Transcribe(std::string line);
  uint32_t PeerTime() const;

  int listener_ = -1;
  int client_ = -1;
  uint16_t port_ = 0;
  std::vector<uint8_t> input_;
  std::vector<Frame> pending_;  // cut but not yet looked at by WaitFor
  std::map<uint16_t, Answer> answers_;
  std::minstd_rand keys_{20260307};
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();

  mutable std::mutex mutex_;
  std::vector<Frame> received_;
  std::vector<std::string> problems_;
  std::vector<std::string> transcript_;
  Recorder recorder_;
};

}  // namespace gameserver
