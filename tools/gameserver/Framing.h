#pragma once
// The game wire protocol as the server speaks it, written from docs/protocol.md alone:
// the 12-byte header, the cipher over bytes 4.. with its check byte, and the hello.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace gameserver {

inline constexpr uint32_t kHello = 0x2E4E5952;  // "RYN." on the wire
inline constexpr uint16_t kDefaultPort = 8281;
inline constexpr size_t kHeaderSize = 12;
inline constexpr size_t kMaxSize = 65535;

// A packet in plain form.
struct Frame {
  uint16_t type = 0;
  uint16_t id = 0;
  uint32_t tick = 0;
  uint8_t keyIndex = 0;
  std::vector<uint8_t> body;

  size_t Size() const { return kHeaderSize + body.size(); }
};

// A frame as the client holds it once deciphered: the header (size, type, id, tick; key
// index and check byte 0), then the body. Throws std::length_error above 65535 bytes.
std::vector<uint8_t> Plain(const Frame& frame);

// The wire bytes of a frame: header filled in, check byte computed, bytes 4.. enciphered.
// Throws std::length_error for a frame above 65535 bytes.
std::vector<uint8_t> Encode(const Frame& frame);

enum class DecodeResult { Ok, BadSize, BadCheck };
// Deciphers one whole packet (`wire` is exactly its Size bytes) into `frame`; the frame
// is filled even when the check byte does not match.
DecodeResult Decode(std::span<const uint8_t> wire, Frame& frame);

// Reads the Size field of a header.
uint16_t SizeOf(std::span<const uint8_t> header);

std::string Describe(const Frame& frame);  // one line for records and logs

}  // namespace gameserver
