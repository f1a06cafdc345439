#include "Framing.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace gameserver {
namespace {

struct Table {
  uint8_t start[256];
  uint8_t key[256];
};

// 256 rows from xorshift32 (13, 17, 5) seeded 0x52594E21: start = low byte, key = next byte.
const Table& CipherTable() {
  static const Table table = [] {
    Table t{};
    uint32_t state = 0x52594E21u;
    for (int row = 0; row < 256; ++row) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      t.start[row] = static_cast<uint8_t>(state & 0xFF);
      t.key[row] = static_cast<uint8_t>((state >> 8) & 0xFF);
    }
    return t;
  }();
  return table;
}

// Offset added at byte position `pos` for key byte `k` (mod 256).
uint8_t Offset(size_t pos, uint8_t k) {
  const unsigned kk = k;
  unsigned v = 0;
  if (pos % 4 == 0) v = kk * 7u;
  if (pos % 4 == 1) v = 256u - (kk >> 1);
  if (pos % 4 == 2) v = kk * 13u;
  if (pos % 4 == 3) v = 256u - (kk >> 3);
  return static_cast<uint8_t>(v & 0xFF);
}

// Runs the cipher over bytes 4.. of `bytes` in place, in either direction, and returns
// the check byte (sum of enciphered bytes minus sum of plain bytes).
uint8_t Run(std::vector<uint8_t>& bytes, bool encipher) {
  const Table& t = CipherTable();
  const uint8_t first = t.start[bytes[2]];
  unsigned plain = 0, cipher = 0;
  for (size_t pos = 4; pos < bytes.size(); ++pos) {
    const uint8_t k = t.key[(first + pos - 4) & 0xFF];
    const uint8_t off = Offset(pos, k);
    if (encipher) {
      plain += bytes[pos];
      bytes[pos] = static_cast<uint8_t>(bytes[pos] + off);
      cipher += bytes[pos];
    } else {
      cipher += bytes[pos];
      bytes[pos] = static_cast<uint8_t>(bytes[pos] - off);
      plain += bytes[pos];
    }
  }
  return static_cast<uint8_t>((cipher - plain) & 0xFF);
}

void Put(std::span<uint8_t> out, size_t at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}
uint32_t Get(std::span<const uint8_t> in, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | in[at + i];
  return v;
}

}  // namespace

std::vector<uint8_t> Plain(const Frame& frame) {
  if (frame.Size() > kMaxSize) throw std::length_error("packet above 65535 bytes");
  // The header is laid out apart and copied in: GCC 12 cannot tell that a vector sized from
  // a frame is never empty, and warns on indexing it directly.
  std::array<uint8_t, kHeaderSize> head{};
  Put(head, 0, static_cast<uint32_t>(frame.Size()), 2);
  Put(head, 4, frame.type, 2);
  Put(head, 6, frame.id, 2);
  Put(head, 8, frame.tick, 4);
  std::vector<uint8_t> out(frame.Size());
  uint8_t* const data = out.data();
  if (data == nullptr) throw std::length_error("packet size overflow");
  std::memcpy(data, head.data(), kHeaderSize);
  if (!frame.body.empty()) std::memcpy(data + kHeaderSize, frame.body.data(), frame.body.size());
  return out;
}

std::vector<uint8_t> Encode(const Frame& frame) {
  std::vector<uint8_t> out = Plain(frame);
  out.at(2) = frame.keyIndex;
  const uint8_t check = Run(out, true);
  out.at(3) = check;
  return out;
}

DecodeResult Decode(std::span<const uint8_t> wire, Frame& frame) {
  if (wire.size() < kHeaderSize || SizeOf(wire) != wire.size()) return DecodeResult::BadSize;
  std::vector<uint8_t> bytes(wire.begin(), wire.end());
  const uint8_t check = Run(bytes, false);
  frame.keyIndex = bytes[2];
  frame.type = static_cast<uint16_t>(Get(bytes, 4, 2));
  frame.id = static_cast<uint16_t>(Get(bytes, 6, 2));
  frame.tick = Get(bytes, 8, 4);
  frame.body.assign(bytes.begin() + kHeaderSize, bytes.end());
  return check == bytes[3] ? DecodeResult::Ok : DecodeResult::BadCheck;
}

uint16_t SizeOf(std::span<const uint8_t> header) { return static_cast<uint16_t>(Get(header, 0, 2)); }

std::string Describe(const Frame& frame) {
  char head[96];
  std::snprintf(head, sizeof head, "type=0x%X id=%u size=%zu key=%u tick=%u body=", frame.type,
                frame.id, frame.Size(), frame.keyIndex, frame.tick);
  std::string line = head;
  // A login request's password (its first 12 body bytes) never reaches a record or a log.
  const size_t hidden = frame.type == 0x20D ? 12 : 0;
  for (size_t i = 0; i < hidden && i < frame.body.size(); ++i) line += "**";
  for (size_t i = hidden; i < frame.body.size(); ++i) {
    const uint8_t b = frame.body[i];
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", b);
    line += hex;
  }
  return line;
}

}  // namespace gameserver
