#pragma once
// A raw deflate stream (ZIP method 8) or one gzip member, inflated piece by piece. It
// serves both ways bytes reach a verified write: pulled from a source (InflateSource)
// and pushed from a response body as it arrives (push). Damaged data and a bad trailer
// are Io errors.
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

#include "patchcore/error/update_error.h"

namespace patchcore::objects {

using PieceSink = std::function<Status(std::string_view)>;

class Inflater {
public:
  enum class Format { RawDeflate, Gzip };
  explicit Inflater(Format format);
  ~Inflater();
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  // The next compressed bytes; they must stay valid until `needs_input` answers true.
  void set_input(std::string_view input);
  bool needs_input() const;
  bool ended() const;
  // Inflates into `out`: the count written, 0 when more input is needed or the stream has
  // ended.
  Result<std::size_t> inflate_into(char* out, std::size_t size);

  // Inflates `input` whole and hands every piece of output to `sink`. Bytes after the
  // end of the stream are ignored.
  Status push(std::string_view input, const PieceSink& sink);
  // Io when the stream has not reached its end.
  Status finish() const;

private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace patchcore::objects
