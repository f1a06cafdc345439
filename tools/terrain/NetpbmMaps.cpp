/*
 * Decodes PGM and PPM pictures, in text or binary form, from bytes held in memory. ReadNetpbm
 * takes the form and channel count from the two-character magic, then pulls width, height and
 * maximum through a Cursor, which remembers the read position. Text samples come through the same
 * number reader; binary ones are copied as one block.
 */
#include "NetpbmMaps.h"

#include <cctype>

namespace terrain {

namespace {

// Holds a reference, so the bytes must outlive it. The position starts at 2, past the magic, which
// ReadNetpbm has checked by then.
class Cursor {
public:
  explicit Cursor(const std::string& bytes) : bytes_(bytes) {}

  // The next header number, skipping blanks and comments; -1 when there is none.
  long Number() {
    SkipBlanks();
    long value = -1;
    while (pos_ < bytes_.size() && std::isdigit(static_cast<unsigned char>(bytes_[pos_]))) {
      value = (value < 0 ? 0 : value * 10) + (bytes_[pos_++] - '0');
      // Checked after each digit, the limit stops a long run of digits from overflowing; 1048576
      // itself still passes.
      if (value > 1 << 20) return -1;
    }
    return value;
  }
  // Steps over exactly one byte: the first binary sample may itself look like a blank or '#', and
  // SkipBlanks would eat it.
  bool SingleBlank() {
    if (pos_ >= bytes_.size() || !std::isspace(static_cast<unsigned char>(bytes_[pos_]))) return false;
    ++pos_;
    return true;
  }
  size_t Left() const { return bytes_.size() - pos_; }
  const char* Here() const { return bytes_.data() + pos_; }

private:
  void SkipBlanks() {
    while (pos_ < bytes_.size()) {
      if (bytes_[pos_] == '#') {
        while (pos_ < bytes_.size() && bytes_[pos_] != '\n') ++pos_;
      } else if (std::isspace(static_cast<unsigned char>(bytes_[pos_]))) {
        ++pos_;
      } else {
        return;
      }
    }
  }
  const std::string& bytes_;
  size_t pos_ = 2;
};

}  // namespace

bool ReadNetpbm(const std::string& bytes, Netpbm* picture, std::string* error) {
  const std::string magic = bytes.substr(0, 2);
  const bool ascii = magic == "P2" || magic == "P3";
  if (magic != "P2" && magic != "P3" && magic != "P5" && magic != "P6") {
    *error = "not a PGM or PPM picture";
    return false;
  }
  picture->channels = magic == "P3" || magic == "P6" ? 3 : 1;
  Cursor cursor(bytes);
  picture->width = static_cast<int>(cursor.Number());
  picture->height = static_cast<int>(cursor.Number());
  const long maximum = cursor.Number();
  // With the maximum fixed at 255, samples are stored without scaling.
  if (picture->width <= 0 || picture->height <= 0 || maximum != 255) {
    *error = "only 8-bit pictures with a size are read";
    return false;
  }
  const size_t count = static_cast<size_t>(picture->width) * static_cast<size_t>(picture->height) *
                       static_cast<size_t>(picture->channels);
  picture->samples.clear();
  if (ascii) {
    for (size_t i = 0; i < count; ++i) {
      const long v = cursor.Number();
      if (v < 0 || v > 255) {
        *error = "the picture has too few or bad samples";
        return false;
      }
      picture->samples.push_back(static_cast<uint8_t>(v));
    }
    return true;
  }
  // Bytes after the last sample are ignored.
  if (!cursor.SingleBlank() || cursor.Left() < count) {
    *error = "the picture is cut short";
    return false;
  }
  picture->samples.assign(cursor.Here(), cursor.Here() + count);
  return true;
}

}  // namespace terrain
