#pragma once
// MP3 decoding frame by frame over bytes held in memory, to 16-bit samples at the file's
// own rate and channel count (libmpg123). The caller hands in the bytes from its read
// position; the decoder takes what it needs, reports how many it took, and gives at most
// one frame of samples per call.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace audio {

struct Mp3Frame {
  size_t consumed = 0;               // bytes taken from the input
  const int16_t* samples = nullptr;  // interleaved, valid until the next call
  size_t sampleCount = 0;            // per channel
  int channels = 0;
  int rate = 0;
};

class Mp3Decoder {
public:
  Mp3Decoder();
  ~Mp3Decoder();
  Mp3Decoder(const Mp3Decoder&) = delete;
  Mp3Decoder& operator=(const Mp3Decoder&) = delete;

  // False when the library could not make a decoder.
  bool Valid() const { return handle_ != nullptr; }
  // Forgets everything taken so far: the next call starts a new stream.
  void Reset();
  // The next frame. With nothing left to decode and nothing handed in, no samples and
  // nothing consumed: the end of the data.
  Mp3Frame DecodeFrame(const uint8_t* input, size_t size);

private:
  struct Handle;
  std::unique_ptr<Handle> handle_;
};

}  // namespace audio
