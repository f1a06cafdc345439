/*
 * Parses a WAV file held whole in memory and serves its audio bytes piece by piece. Open loads the
 * file, takes the format record and then uses Rewind to find the data chunk; Read advances from
 * there until the declared size or the file runs out. Both lookups walk the chunks from byte 12,
 * just after the RIFF header.
 */
#include "game/core/sound/WaveFile.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "game/core/data/LittleEndian.h"
#include "game/windows/FileIo.h"

namespace {

struct Chunk {
  uint32_t offset;  // of the chunk's contents
  uint32_t size;    // as declared
};

// The chunk named `id` among the chunks from `begin` to `end`.
std::optional<Chunk> FindChunk(const std::vector<uint8_t>& file, uint32_t begin, uint32_t end,
                               const char* id) {
  // 64 bits wide, so that a huge declared size moves past `end` instead of wrapping round to an
  // earlier chunk.
  uint64_t at = begin;
  while (at + 8 <= end) {
    const uint32_t size = ReadU32(file.data() + at + 4);
    if (std::memcmp(file.data() + at, id, 4) == 0) {
      return Chunk{static_cast<uint32_t>(at + 8), size};
    }
    // An odd size is followed by a pad byte: a 5-byte chunk at 12 puts the next one at 12 + 8 + 5
    // + 1 = 26.
    at += 8 + uint64_t{size} + (size & 1);
  }
  return std::nullopt;
}

// Where the RIFF form's chunks end: its declared end, or the file's when that is sooner.
uint32_t FormEnd(const std::vector<uint8_t>& file) {
  // The declared size leaves out the first 8 bytes: 500 in a 1000-byte file ends the form at 508.
  // Reading it needs at least 8 bytes, which the length check in Open ensures.
  return static_cast<uint32_t>(
      std::min<uint64_t>(file.size(), 8 + uint64_t{ReadU32(file.data() + 4)}));
}

}  // namespace

HRESULT WaveFile::Open(std::string_view name) {
  *this = WaveFile();
  if (!ReadWholeFile(name, file_) || file_.size() < 12) return E_FAIL;
  const HRESULT format = ReadFormat();
  if (FAILED(format)) return format;
  return Rewind();
}

HRESULT WaveFile::ReadFormat() {
  if (std::memcmp(file_.data(), "RIFF", 4) != 0 || std::memcmp(file_.data() + 8, "WAVE", 4) != 0) {
    return E_FAIL;
  }
  const uint32_t end = FormEnd(file_);
  const std::optional<Chunk> fmt = FindChunk(file_, 12, end, "fmt ");
  // FindChunk does not compare a chunk's size with the end, so that is done here before the record
  // is read.
  if (!fmt || fmt->size < 16 || uint64_t{fmt->offset} + 16 > end) return E_FAIL;
  const uint8_t* p = file_.data() + fmt->offset;
  format_.wFormatTag = ReadU16(p);
  format_.nChannels = ReadU16(p + 2);
  format_.nSamplesPerSec = ReadU32(p + 4);
  format_.nAvgBytesPerSec = ReadU32(p + 8);
  format_.nBlockAlign = ReadU16(p + 12);
  format_.wBitsPerSample = ReadU16(p + 14);
  format_.cbSize = 0;
  // PCM stops here because its record may be just 16 bytes, without the extra-size field.
  if (format_.wFormatTag == WAVE_FORMAT_PCM) return S_OK;
  if (fmt->size < 18 || uint64_t{fmt->offset} + 18 > end) return E_FAIL;
  format_.cbSize = ReadU16(p + 16);
  if (uint64_t{fmt->offset} + 18 + format_.cbSize > end) return E_FAIL;
  extra_.assign(p + 18, p + 18 + format_.cbSize);
  return S_OK;
}

HRESULT WaveFile::Rewind() {
  const std::optional<Chunk> data = FindChunk(file_, 12, FormEnd(file_), "data");
  if (!data) return E_FAIL;
  dataSize_ = data->size;
  dataLeft_ = data->size;
  readOffset_ = data->offset;
  return S_OK;
}

HRESULT WaveFile::Read(uint8_t* destination, uint32_t bytes, uint32_t* read) {
  if (destination == nullptr || read == nullptr || file_.empty()) return E_FAIL;
  const uint32_t inFile =
      static_cast<uint32_t>(file_.size() - std::min<size_t>(readOffset_, file_.size()));
  // The smallest limit wins. With 1000 bytes declared but 600 present, a request for 800 yields
  // 600 and the next yields 0, still with S_OK.
  const uint32_t n = std::min({bytes, dataLeft_, inFile});
  std::memcpy(destination, file_.data() + readOffset_, n);
  readOffset_ += n;
  dataLeft_ -= n;
  *read = n;
  return S_OK;
}
