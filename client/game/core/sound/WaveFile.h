#pragma once
// A WAV file of a sound effect: its format record and its "data" chunk, read from the
// RIFF structure (chunks found by name, odd sizes padded) of the whole file in memory.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Results.h"
#include "platform/audio/DirectSound.h"

class WaveFile {
public:
  // Reads the file and its format and finds its data; E_FAIL when it is missing, not a
  // RIFF "WAVE" file, or has no usable "fmt " or "data" chunk.
  HRESULT Open(std::string_view name);
  // Copies up to `bytes` of the data not read yet; `read` is how many.
  HRESULT Read(uint8_t* destination, uint32_t bytes, uint32_t* read);
  // Back to the start of the data.
  HRESULT Rewind();

  const WAVEFORMATEX& Format() const { return format_; }
  // Extra format bytes after the record (non-PCM formats only).
  const std::vector<uint8_t>& ExtraFormat() const { return extra_; }
  // The size the "data" chunk declares, even when the file ends before it.
  uint32_t DataSize() const { return dataSize_; }

private:
  HRESULT ReadFormat();

  std::vector<uint8_t> file_;
  WAVEFORMATEX format_;
  std::vector<uint8_t> extra_;
  uint32_t dataSize_ = 0;
  uint32_t dataLeft_ = 0;    // of the declared size
  uint32_t readOffset_ = 0;  // next byte in file_
};
