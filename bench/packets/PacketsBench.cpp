// How fast the connection cuts and deciphers a received stream, next to copying the same
// bytes; and how fast it enciphers packets for sending.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "game/core/net/CipherPacket.h"
#include "game/core/net/PacketHeader.h"
#include "game/core/net/PacketSocket.h"

namespace {

// 64 KiB of enciphered packets of `size` bytes each (the last one shorter).
std::vector<uint8_t> Stream(int size) {
  std::vector<uint8_t> stream;
  // One byte, so it wraps to 0 after 255: a stream of 16-byte packets holds 4096 of them and runs
  // through the values 16 times.
  uint8_t key = 0;
  // Only whole packets of the full size go in: 1400 bytes gives 46 packets and 64400 bytes, since
  // a 47th would pass 65536.
  while (stream.size() + static_cast<size_t>(size) <= 65536) {
    std::vector<uint8_t> p(static_cast<size_t>(size));
    for (size_t i = 12; i < p.size(); ++i) p[i] = static_cast<uint8_t>(i * 7);
    PacketHeader{static_cast<uint16_t>(size), key++, 0, 0x36C, 1, 1000}.Write(p.data());
    // Works in place, so the header and body must be complete before this call.
    CipherPacket(p.data(), size, true);
    stream.insert(stream.end(), p.begin(), p.end());
  }
  return stream;
}

void CutAndDecipher(benchmark::State& state) {
  const std::vector<uint8_t> stream = Stream(static_cast<int>(state.range(0)));
  PacketSocket connection;
  // No greeting is exchanged here, so the flag is set by hand.
  connection.HelloDone = 1;
  int64_t packets = 0;
  for (auto _ : state) {
    // Each round starts again from the same enciphered bytes, with length and position reset to
    // match. This copy is inside the measured time, and CopyOnly shows how much of it is due to
    // copying.
    std::memcpy(connection.ReceiveBuffer.get(), stream.data(), stream.size());
    connection.ReceiveLength = static_cast<int32_t>(stream.size());
    connection.ReadPosition = 0;
    int error = 0, info = 0;
    while (uint8_t* p = connection.ReadPacket(&error, &info)) {
      benchmark::DoNotOptimize(p);
      ++packets;
    }
  }
  state.SetItemsProcessed(packets);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(stream.size()));
}

void CopyOnly(benchmark::State& state) {
  const std::vector<uint8_t> stream = Stream(static_cast<int>(state.range(0)));
  std::vector<uint8_t> buffer(stream.size());
  for (auto _ : state) {
    std::memcpy(buffer.data(), stream.data(), stream.size());
    // Makes the compiler treat the copied bytes as read, or it could drop the memcpy.
    benchmark::ClobberMemory();
  }
  // The division leaves no remainder, because the stream holds whole packets only: 64400 / 1400 =
  // 46.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(stream.size() / static_cast<size_t>(state.range(0))));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(stream.size()));
}

void Encipher(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  std::vector<uint8_t> p(static_cast<size_t>(size));
  PacketHeader{static_cast<uint16_t>(size), 9, 0, 0x36C, 1, 1000}.Write(p.data());
  for (auto _ : state) {
    // The buffer is never restored, so each round enciphers the output of the round before.
    CipherPacket(p.data(), size, true);
    benchmark::DoNotOptimize(p.data());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * size);
}

// CutAndDecipher and CopyOnly need the same sizes, so that each row has its counterpart.
BENCHMARK(CutAndDecipher)->Arg(16)->Arg(56)->Arg(140)->Arg(1400);
BENCHMARK(CopyOnly)->Arg(16)->Arg(56)->Arg(140)->Arg(1400);
BENCHMARK(Encipher)->Arg(56)->Arg(1400);

}  // namespace
