/*
 * A single forward pass over the text, with pos_ as the only cursor. Callers peek to choose by the
 * next byte, then call the method that consumes that kind of value; several of these take the
 * first byte as already checked. Errors leave by throwing from fail, which works out line and
 * column from pos_, so code steps over an offending byte before failing to have it counted.
 * read_record sits on top and maps object members or array elements to the caller's fields, whose
 * callbacks use the same reader.
 */
#include "patchcore/json/reader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "patchcore/text/text.h"

namespace patchcore::json {

namespace {

// enter counts first and compares afterwards, so 127 open levels pass. Only read_object and
// read_array count; skip_value keeps its own stack.
constexpr int kMaxDepth = 127;

bool takes_null(Presence p) { return p == Presence::Optional || p == Presence::Defaulted; }

// A byte of a string that stands for itself: no quote, escape, control or UTF-8 lead.
bool is_plain_ascii(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x20 && u < 0x80 && c != '"' && c != '\\';
}

bool is_ws(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The text of a string read in place: written from the start of its quoted form, where a
// byte is never written before it has been read.
struct InPlaceText {
  char* start;
  std::size_t size = 0;
  void append(std::string_view bytes) {
    // Until the first escape the bytes already lie where they belong and no copy is made. After it
    // the target trails the source and the two may overlap, hence memmove and not memcpy.
    if (start + size != bytes.data()) std::memmove(start + size, bytes.data(), bytes.size());
    size += bytes.size();
  }
  void operator+=(char c) { start[size++] = c; }
};

}  // namespace

void Reader::fail(const std::string& message) const {
  std::size_t line = 1, column = 0;
  for (std::size_t i = 0; i < pos_ && i < s_.size(); ++i) {
    if (s_[i] == '\n') {
      ++line;
      column = 0;
    } else {
      ++column;
    }
  }
  throw ReadError(message + " at line " + std::to_string(line) + " column " + std::to_string(column));
}

void Reader::skip_ws() {
  while (pos_ < s_.size() && is_ws(s_[pos_])) ++pos_;
}

// Leaves pos_ on the byte it returns, so a caller can take that byte with ++pos_. at_end tests the
// position instead of the byte, and so is not misled by a NUL in the text.
char Reader::peek() {
  skip_ws();
  return pos_ < s_.size() ? s_[pos_] : '\0';
}

bool Reader::at_end() {
  skip_ws();
  return pos_ >= s_.size();
}

void Reader::expect_end() {
  if (!at_end()) {
    ++pos_;
    fail("trailing characters");
  }
}

void Reader::enter() {
  if (++depth_ > kMaxDepth) fail("recursion limit exceeded");
}

std::string Reader::string_body() {
  // The text is never longer than its quoted form: one reservation spares a long string
  // the copies of its growth. A plain loop finds the closing quote, where find_first_of
  // would ask memchr about every byte.
  std::string out;
  std::size_t close = pos_;
  for (; close < s_.size() && s_[close] != '"'; ++close) {
    // Skips the escaped byte, so \" does not end the search. A backslash as the last byte pushes
    // close one past the end, which is why the reservation below takes the minimum.
    if (s_[close] == '\\') ++close;
  }
  out.reserve(std::min(close, s_.size()) - pos_);
  parse_string_body(out);
  return out;
}

// Out is a std::string or an InPlaceText; it needs append and += for one char. On return pos_ is
// just past the closing quote.
template <class Out>
void Reader::parse_string_body(Out& out) {
  const auto read_hex4 = [&]() -> std::uint32_t {
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k) {
      if (pos_ >= s_.size()) fail("EOF while parsing a string");
      const int h = hex_value(s_[pos_++]);
      if (h < 0) fail("invalid escape");
      // Each digit shifts the earlier ones up by four bits: "00e9" gives 0xE, then 0xE9.
      v = (v << 4) | static_cast<std::uint32_t>(h);
    }
    return v;
  };
  for (;;) {
    if (pos_ >= s_.size()) fail("EOF while parsing a string");
    const char c = s_[pos_];
    if (c == '"') {
      ++pos_;
      return;
    }
    if (static_cast<unsigned char>(c) < 0x20) {
      ++pos_;
      fail("control character (\\u0000-\\u001F) found while parsing a string");
    }
    if (c != '\\') {
      // Plain ASCII is taken as one run; a longer UTF-8 sequence is checked on its own.
      std::size_t end = pos_;
      while (end < s_.size() && is_plain_ascii(s_[end])) ++end;
      // No plain byte was found, and quotes, backslashes and control characters are handled
      // elsewhere in this loop, so this byte is 0x80 or above. A sequence length of 0 means
      // malformed UTF-8.
      if (end == pos_) {
        char32_t cp = 0;
        end = pos_ + text::utf8_sequence(s_, pos_, cp);
        if (end == pos_) {
          ++pos_;
          fail("invalid unicode code point");
        }
      }
      out.append(s_.substr(pos_, end - pos_));
      pos_ = end;
      continue;
    }
    ++pos_;
    if (pos_ >= s_.size()) fail("EOF while parsing a string");
    const char e = s_[pos_++];
    switch (e) {
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case '/': out += '/'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u': {
        std::uint32_t cp = read_hex4();
        // A low surrogate may only come second, after a high one.
        if (cp >= 0xDC00 && cp <= 0xDFFF) fail("lone leading surrogate in hex escape");
        if (cp >= 0xD800 && cp <= 0xDBFF) {
          if (pos_ + 1 >= s_.size() || s_[pos_] != '\\' || s_[pos_ + 1] != 'u') {
            fail("lone leading surrogate in hex escape");
          }
          pos_ += 2;
          const std::uint32_t low = read_hex4();
          if (low < 0xDC00 || low > 0xDFFF) fail("lone leading surrogate in hex escape");
          cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        std::string utf8;
        text::append_utf8(utf8, cp);
        // One escape of six bytes yields at most three bytes of UTF-8, and a pair of twelve yields
        // four, so text written in place cannot overtake the reading position.
        out.append(utf8);
        break;
      }
      default: fail("invalid escape");
    }
  }
}

void Reader::open_string() {
  const char c = peek();
  if (c == '\0') fail("EOF while parsing a value");
  if (c != '"') invalid_type("a string");
  ++pos_;
}

std::string Reader::read_string() {
  open_string();
  return string_body();
}

std::string_view Reader::read_string_in_place() {
  // A logic_error is not a ReadError, so read_document lets it through: calling this on a
  // read-only text is a programming mistake, not a bad document.
  if (writable_ == nullptr) throw std::logic_error("read_string_in_place on a read-only text");
  open_string();
  // Taken after open_string, so the text starts just behind the opening quote. The quoted form is
  // overwritten from here on and must not be read a second time.
  InPlaceText out{writable_ + pos_};
  parse_string_body(out);
  return {out.start, out.size};
}

// The caller must have seen '-' or a digit at pos_, as the first access has no bounds test.
// Follows the JSON grammar: "-0.5e3" passes with both flags set, while "01", "1." and "-" fail.
void Reader::parse_number_text(std::string& text, bool& is_float, bool& negative) {
  const std::size_t begin = pos_;
  is_float = false;
  negative = false;
  const auto digit = [&] { return pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9'; };
  if (s_[pos_] == '-') {
    negative = true;
    ++pos_;
  }
  if (!digit()) fail("invalid number");
  if (s_[pos_] == '0') {
    ++pos_;
    if (digit()) fail("invalid number");
  } else {
    while (digit()) ++pos_;
  }
  if (pos_ < s_.size() && s_[pos_] == '.') {
    is_float = true;
    ++pos_;
    if (!digit()) fail("invalid number");
    while (digit()) ++pos_;
  }
  if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
    is_float = true;
    ++pos_;
    if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
    if (!digit()) fail("invalid number");
    while (digit()) ++pos_;
  }
  text.assign(s_.substr(begin, pos_ - begin));
}

// Does not look past the word: in "nullx" the 'x' is left for whatever reads next, which then
// refuses it as a missing comma or trailing text.
void Reader::expect_literal(std::string_view word) {
  for (char w : word) {
    if (pos_ >= s_.size()) fail("EOF while parsing a value");
    if (s_[pos_] != w) {
      ++pos_;
      fail("expected value");
    }
    ++pos_;
  }
}

std::uint64_t Reader::read_unsigned(std::uint64_t max, const char* type_name) {
  const char c = peek();
  if (c == '\0') fail("EOF while parsing a value");
  if (c != '-' && (c < '0' || c > '9')) invalid_type(type_name);
  std::string text;
  bool is_float = false, negative = false;
  parse_number_text(text, is_float, negative);
  // The form decides, not the value: "1.0" is refused as floating point and "-0" as negative.
  if (is_float) fail("invalid type: floating point `" + text + "`, expected " + type_name);
  if (negative) fail("invalid value: integer `" + text + "`, expected " + type_name);
  std::uint64_t value = 0;
  bool overflow = false;
  for (char d : text) {
    const std::uint64_t digit = static_cast<std::uint64_t>(d - '0');
    // Tests before multiplying, so value never wraps. With max 255, "255" reaches 25 with digit 5,
    // and (255 - 5) / 10 is 25, so it passes; for "256" the bound is 24 and 25 exceeds it.
    if (value > (max - digit) / 10) overflow = true;
    if (!overflow) value = value * 10 + digit;
  }
  if (overflow) fail("invalid value: integer `" + text + "`, expected " + type_name);
  return value;
}

bool Reader::take_null() {
  // No other JSON value starts with 'n', so from here a misspelt word such as "nul" throws instead
  // of answering false.
  if (peek() != 'n') return false;
  expect_literal("null");
  return true;
}

std::string Reader::describe_value() {
  const char c = peek();
  switch (c) {
    case '\0': fail("EOF while parsing a value");
    case 'n': expect_literal("null"); return "null";
    case 't': expect_literal("true"); return "boolean `true`";
    case 'f': expect_literal("false"); return "boolean `false`";
    case '"': ++pos_; return "string \"" + string_body() + "\"";
    case '[': skip_value(); return "sequence";
    case '{': skip_value(); return "map";
    default: break;
  }
  if (c == '-' || (c >= '0' && c <= '9')) {
    std::string text;
    bool is_float = false, negative = false;
    parse_number_text(text, is_float, negative);
    return (is_float ? "floating point `" : "integer `") + text + "`";
  }
  ++pos_;
  fail("expected value");
}

void Reader::invalid_type(const std::string& expected) {
  // Describing consumes the value, so the reported position is just behind it. If the value is
  // itself malformed, that syntax error is thrown instead of the type error.
  const std::string found = describe_value();
  fail("invalid type: " + found + ", expected " + expected);
}

// Checks one value of any depth for well-formedness without building anything; an
// explicit stack keeps deep nesting off the call stack.
void Reader::skip_value() {
  // Holds the opening bracket of each container still open; the innermost is last and decides
  // which closing byte and separator are accepted.
  std::vector<char> open;
  const auto object_key = [&] {
    if (peek() != '"') {
      if (pos_ >= s_.size()) fail("EOF while parsing an object");
      fail("key must be a string");
    }
    ++pos_;
    string_body();
    if (peek() != ':') {
      if (pos_ >= s_.size()) fail("EOF while parsing an object");
      fail("expected `:`");
    }
    ++pos_;
  };
  for (;;) {
    // A value is expected here.
    const char c = peek();
    if (c == '{' || c == '[') {
      ++pos_;
      const char close = c == '{' ? '}' : ']';
      if (peek() == close) {
        // An empty container is already a complete value, so it goes on to the loop below without
        // being pushed.
        ++pos_;
      } else {
        open.push_back(c);
        if (c == '{') object_key();
        continue;
      }
    } else if (c == '"') {
      ++pos_;
      string_body();
    } else if (c == 'n') {
      expect_literal("null");
    } else if (c == 't') {
      expect_literal("true");
    } else if (c == 'f') {
      expect_literal("false");
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      std::string text;
      bool is_float, negative;
      parse_number_text(text, is_float, negative);
    } else if (c == '\0') {
      fail("EOF while parsing a value");
    } else {
      ++pos_;
      fail("expected value");
    }
    // After a value: close containers or move to the next element.
    for (;;) {
      if (open.empty()) return;
      const bool in_object = open.back() == '{';
      const char n = peek();
      if (n == '\0') fail(in_object ? "EOF while parsing an object" : "EOF while parsing a list");
      ++pos_;
      if (n == (in_object ? '}' : ']')) {
        open.pop_back();
        continue;
      }
      if (n != ',') fail(in_object ? "expected `,` or `}`" : "expected `,` or `]`");
      // After a comma an object needs its next key and colon before the outer loop can read a
      // value. An array needs nothing, and "[1,]" fails there because ']' starts no value.
      if (in_object) object_key();
      break;
    }
  }
}

void Reader::read_object(const std::function<void(std::string&)>& member) {
  // Taken unchecked: the caller must have peeked the '{'.
  ++pos_;  // '{'
  enter();
  if (peek() == '}') {
    ++pos_;
    leave();
    return;
  }
  for (;;) {
    const char k = peek();
    if (k == '\0') fail("EOF while parsing an object");
    if (k != '"') {
      ++pos_;
      fail("key must be a string");
    }
    ++pos_;
    std::string name = string_body();
    const char colon = peek();
    if (colon == '\0') fail("EOF while parsing an object");
    ++pos_;
    if (colon != ':') fail("expected `:`");
    member(name);
    const char n = peek();
    if (n == '\0') fail("EOF while parsing an object");
    ++pos_;
    if (n == '}') break;
    if (n != ',') fail("expected `,` or `}`");
    // Looked for here to give a trailing comma its own message; otherwise '}' would be reported as
    // a key that is not a string.
    if (peek() == '}') {
      ++pos_;
      fail("trailing comma");
    }
  }
  leave();
}

void Reader::read_array(const std::function<void(std::size_t)>& element) {
  ++pos_;  // '['
  enter();
  if (peek() == ']') {
    ++pos_;
    leave();
    return;
  }
  for (std::size_t i = 0;; ++i) {
    element(i);
    const char n = peek();
    if (n == '\0') fail("EOF while parsing a list");
    ++pos_;
    if (n == ']') break;
    if (n != ',') fail("expected `,` or `]`");
    if (peek() == ']') {
      ++pos_;
      fail("trailing comma");
    }
  }
  leave();
}

void read_record(Reader& reader, const char* name, std::initializer_list<FieldSpec> list) {
  const FieldSpec* fields = list.begin();
  const char c = reader.peek();
  if (c == '{') {
    std::uint64_t seen = 0;  // bit i: field i was given
    reader.read_object([&](const std::string& key) {
      for (std::size_t i = 0; i < list.size(); ++i) {
        if (key != fields[i].name) continue;
        if (seen >> i & 1) reader.fail(std::string("duplicate field `") + fields[i].name + "`");
        // Marked before the value is read, so a field given first as null still counts as given
        // and a second one is a duplicate.
        seen |= std::uint64_t{1} << i;
        // For Required and DefaultValue fields a null is not taken here but goes to the field's
        // own read function.
        if (!takes_null(fields[i].presence) || !reader.take_null()) fields[i].read(reader);
        return;
      }
      reader.skip_value();
    });
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (!(seen >> i & 1) && fields[i].presence == Presence::Required) {
        reader.fail(std::string("missing field `") + fields[i].name + "`");
      }
    }
    return;
  }
  if (c == '[') {
    std::size_t count = 0;
    reader.read_array([&](std::size_t i) {
      if (i >= list.size()) reader.fail("trailing characters");
      if (!takes_null(fields[i].presence) || !reader.take_null()) fields[i].read(reader);
      count = i + 1;
    });
    // Only the tail can be missing in array form. With Required, Optional and Defaulted fields,
    // two elements are enough, while one fails with "invalid length 1".
    for (std::size_t i = count; i < list.size(); ++i) {
      if (fields[i].presence == Presence::Required || fields[i].presence == Presence::Optional) {
        reader.fail("invalid length " + std::to_string(count) + ", expected " + name + " with " +
                    std::to_string(list.size()) + " elements");
      }
    }
    return;
  }
  reader.invalid_type(name);
}

}  // namespace patchcore::json
