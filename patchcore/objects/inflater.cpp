/*
 * Wraps a zlib stream for two styles of use: a caller either sets input and pulls output with
 * `inflate_into`, or hands pieces to `push`, which runs that same loop for it. Input is borrowed,
 * not copied, so it must stay alive until `needs_input` is true. `finish` tells a complete stream
 * from one cut short.
 */
#include "patchcore/objects/inflater.h"

#include <zlib.h>

#include <algorithm>
#include <string>

namespace patchcore::objects {

namespace {
constexpr std::size_t kPushPiece = 64 * 1024;
}

struct Inflater::State {
  // Zeroed because zlib reads the allocator fields during setup, null meaning its own defaults.
  z_stream z{};
  bool ready = false;
  bool ended = false;
  std::unique_ptr<char[]> out;  // the pieces `push` hands on, made on first use
};

Inflater::Inflater(Format format) : state_(std::make_unique<State>()) {
  // In zlib, negative window bits mean raw deflate without a header, and adding 16 accepts only a
  // gzip wrapper.
  const int bits = format == Format::RawDeflate ? -15 : 15 + 16;
  state_->ready = inflateInit2(&state_->z, bits) == Z_OK;
}

Inflater::~Inflater() {
  if (state_->ready) inflateEnd(&state_->z);
}

void Inflater::set_input(std::string_view input) {
  state_->z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
  state_->z.avail_in = static_cast<uInt>(input.size());
}

bool Inflater::needs_input() const { return state_->z.avail_in == 0; }

bool Inflater::ended() const { return state_->ended; }

Result<std::size_t> Inflater::inflate_into(char* out, std::size_t size) {
  State& s = *state_;
  if (!s.ready) return UpdateError::io_message("falha ao iniciar o descompressor");
  if (s.ended || size == 0) return std::size_t{0};
  s.z.next_out = reinterpret_cast<Bytef*>(out);
  // zlib counts in `uInt`, so a larger buffer is capped at 1 GiB and gets a short count.
  s.z.avail_out = static_cast<uInt>(std::min<std::size_t>(size, 1u << 30));
  const uInt before = s.z.avail_out;
  // `Z_BUF_ERROR` means no progress was possible, not damage, so it passes as a count of 0.
  const int rc = inflate(&s.z, Z_NO_FLUSH);
  if (rc == Z_STREAM_END) {
    s.ended = true;
  } else if (rc != Z_OK && rc != Z_BUF_ERROR) {
    return UpdateError::io_message(std::string("dados comprimidos corrompidos: ") + (s.z.msg ? s.z.msg : "?"));
  }
  return static_cast<std::size_t>(before - s.z.avail_out);
}

Status Inflater::push(std::string_view input, const PieceSink& sink) {
  State& s = *state_;
  if (!s.out) s.out = std::make_unique<char[]>(kPushPiece);
  set_input(input);
  // Input beyond the end of the stream is ignored.
  while (!s.ended) {
    auto n = inflate_into(s.out.get(), kPushPiece);
    if (!n.ok()) return n.error();
    if (*n > 0) PATCHCORE_TRY(sink(std::string_view(s.out.get(), *n)));
    // All input taken and the output not full: nothing more comes out of this piece.
    if (*n < kPushPiece && needs_input()) break;
  }
  return success();
}

Status Inflater::finish() const {
  if (!state_->ready) return UpdateError::io_message("falha ao iniciar o descompressor");
  if (!state_->ended) return UpdateError::io_message("dados comprimidos terminaram antes do fim");
  return success();
}

}  // namespace patchcore::objects
