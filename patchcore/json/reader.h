#pragma once
// The reader of the update server's documents. It reads one JSON value the strict way the
// documents are specified: records in object or array form, unknown members skipped but
// checked, duplicate and missing fields refused, and every error text ending with
// " at line L column C" so the log points at the fault.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace patchcore::json {

// The outcome of a document reader: the record, or the reading error's full message.
template <class T>
class Parsed {
public:
  Parsed(T value) : value_(std::move(value)) {}
  static Parsed failure(std::string message) {
    Parsed p;
    p.error_ = std::move(message);
    return p;
  }
  bool ok() const { return value_.has_value(); }
  T& value() { return *value_; }
  const T& value() const { return *value_; }
  const std::string& error() const { return error_; }

private:
  Parsed() = default;
  std::optional<T> value_;
  std::string error_;
};

// Thrown inside the reader only; the document readers turn it into a Parsed failure.
struct ReadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Reader {
public:
  explicit Reader(std::string_view text) : s_(text) {}
  // A reader that may write over the text it reads: see read_string_in_place.
  explicit Reader(std::string& text) : s_(text), writable_(text.data()) {}

  // Fails with the message and the reader's position.
  [[noreturn]] void fail(const std::string& message) const;

  // Skips JSON white space; returns the next byte or 0 at the end.
  char peek();
  bool at_end();
  void expect_end();  // only white space may follow the value

  std::string read_string();
  // Reads a string into the bytes of its own quoted form: the unescaped text is never
  // longer, so it is written from where the quoted form starts and the view points there.
  // A long string (a signed document's payload) is so never copied into fresh memory.
  // The bytes behind the view up to the closing quote are left as they were read.
  std::string_view read_string_in_place();
  std::uint64_t read_unsigned(std::uint64_t max, const char* type_name);
  // Consumes a null and answers true, or answers false and consumes nothing.
  bool take_null();
  void skip_value();

  // Reads the value at the position only to name it in an "invalid type" message:
  // null, boolean `true`, integer `5`, floating point `1.5`, string "x", sequence, map.
  std::string describe_value();
  [[noreturn]] void invalid_type(const std::string& expected);

  // Nesting of the values taken apart; the 128th level is refused.
  void enter();
  void leave() { --depth_; }

  // Walks the members of an object whose '{' is next; calls member(name) with the reader
  // at the member's value, which must read or skip it. The name is the caller's to keep.
  void read_object(const std::function<void(std::string&)>& member);
  // Walks the elements of an array whose '[' is next; element(index) reads one value.
  void read_array(const std::function<void(std::size_t)>& element);

  std::size_t position() const { return pos_; }

private:
  void skip_ws();
  void open_string();          // takes the opening quote
  std::string string_body();  // after the opening quote
  template <class Out>
  void parse_string_body(Out& out);  // after the opening quote
  void parse_number_text(std::string& text, bool& is_float, bool& negative);
  void expect_literal(std::string_view word);

  std::string_view s_;
  std::size_t pos_ = 0;
  char* writable_ = nullptr;  // s_'s bytes, when the reader may write over them
  int depth_ = 0;
};

// One field of a record, as the record reader sees it.
// Required: must be given. Optional: null or missing is absent, but the array form must
// hold its element. Defaulted: null or missing is absent, and the array form may end
// before it. DefaultValue: may be missing (the field keeps its default), but null is
// refused like any value of another type.
enum class Presence { Required, Optional, Defaulted, DefaultValue };

struct FieldSpec {
  const char* name;
  Presence presence;
  std::function<void(Reader&)> read;  // reads the value (null already handled for optional)
};

// Reads a record in object or array form. `name` is e.g. "struct Latest"; the array form's
// expectation adds " with N elements". A record has fewer than 64 fields; the list is the
// caller's braced list, so reading a record allocates nothing of its own.
void read_record(Reader& reader, const char* name, std::initializer_list<FieldSpec> fields);

// Runs a whole-document reader: one value, white space around it, nothing else.
// A writable std::string gives the body a reader that may read strings in place.
template <class T, class Text, class F>
Parsed<T> read_document(Text&& text, F&& body) {
  try {
    Reader reader(text);
    T value = body(reader);
    reader.expect_end();
    return value;
  } catch (const ReadError& e) {
    return Parsed<T>::failure(e.what());
  }
}

}  // namespace patchcore::json
