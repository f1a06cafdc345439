#include "platform/audio/Mp3Decoder.h"

#include <mpg123.h>

#include <algorithm>
#include <mutex>

namespace audio {

namespace {

// Bytes handed to the library at a time: a few frames, so that a call stays one frame.
constexpr size_t kFeedBytes = 4096;

void InitLibraryOnce() {
  static std::once_flag once;
  std::call_once(once, [] { mpg123_init(); });
}

}  // namespace

struct Mp3Decoder::Handle {
  mpg123_handle* mh = nullptr;
  ~Handle() {
    if (mh != nullptr) mpg123_delete(mh);
  }
};

Mp3Decoder::Mp3Decoder() {
  InitLibraryOnce();
  auto handle = std::make_unique<Handle>();
  handle->mh = mpg123_new(nullptr, nullptr);
  if (handle->mh == nullptr) return;
  handle_ = std::move(handle);
  Reset();
}

Mp3Decoder::~Mp3Decoder() = default;

void Mp3Decoder::Reset() {
  if (!handle_) return;
  mpg123_handle* mh = handle_->mh;
  mpg123_close(mh);
  mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);  // broken frames are skipped quietly
  // Every rate the file has, one or two channels, always 16-bit samples.
  mpg123_format_none(mh);
  const long* rates = nullptr;
  size_t count = 0;
  mpg123_rates(&rates, &count);
  for (size_t i = 0; i < count; ++i) {
    mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  }
  mpg123_open_feed(mh);
}

Mp3Frame Mp3Decoder::DecodeFrame(const uint8_t* input, size_t size) {
  Mp3Frame frame;
  if (!handle_) return frame;
  mpg123_handle* mh = handle_->mh;
  for (;;) {
    off_t number = 0;
    unsigned char* audio = nullptr;
    size_t bytes = 0;
    const int result = mpg123_decode_frame(mh, &number, &audio, &bytes);
    if (result == MPG123_OK && bytes > 0) {
      long rate = 0;
      int channels = 0, encoding = 0;
      mpg123_getformat(mh, &rate, &channels, &encoding);
      frame.samples = reinterpret_cast<const int16_t*>(audio);
      frame.channels = channels;
      frame.rate = static_cast<int>(rate);
      frame.sampleCount = channels > 0 ? bytes / 2 / static_cast<size_t>(channels) : 0;
      return frame;
    }
    if (result == MPG123_NEW_FORMAT || result == MPG123_OK) continue;
    // The library wants more bytes (or lost sync): hand it the next piece, once a call.
    if (frame.consumed != 0 || size == 0) return frame;
    frame.consumed = std::min(size, kFeedBytes);
    if (mpg123_feed(mh, input, frame.consumed) != MPG123_OK) return frame;
  }
}

}  // namespace audio
