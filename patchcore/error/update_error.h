#pragma once
// The one error type of the patch engine, and the result type every fallible operation
// returns. The display texts are what the player reads; the debug form goes to the log.
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <variant>

namespace patchcore {

enum class UpdateErrorKind : std::uint8_t {
  Io = 0,
  BadVersion = 1,
  NotFound = 2,
  BadSignature = 3,
  UnsafePath = 4,
  HashMismatch = 5,
  GameRunning = 6,
  Network = 7,
  Injected = 8,
  Other = 9,
};

class UpdateError {
public:
  static UpdateError io(std::error_code code);
  static UpdateError io_errno(int err) { return io(std::error_code(err, std::generic_category())); }
  // An I/O failure that no system code describes (a damaged compressed stream).
  static UpdateError io_message(std::string text);
  static UpdateError bad_version(std::string text) { return {UpdateErrorKind::BadVersion, std::move(text)}; }
  static UpdateError not_found(std::string text) { return {UpdateErrorKind::NotFound, std::move(text)}; }
  static UpdateError bad_signature() { return {UpdateErrorKind::BadSignature, {}}; }
  static UpdateError unsafe_path(std::string text) { return {UpdateErrorKind::UnsafePath, std::move(text)}; }
  static UpdateError hash_mismatch(std::string path) { return {UpdateErrorKind::HashMismatch, std::move(path)}; }
  static UpdateError game_running() { return {UpdateErrorKind::GameRunning, {}}; }
  static UpdateError network(std::string text) { return {UpdateErrorKind::Network, std::move(text)}; }
  static UpdateError injected() { return {UpdateErrorKind::Injected, {}}; }
  static UpdateError other(std::string text) { return {UpdateErrorKind::Other, std::move(text)}; }

  UpdateErrorKind kind() const { return kind_; }
  // The payload text: for HashMismatch the path, for Io the system's description.
  const std::string& text() const { return text_; }
  std::error_code io_code() const { return code_; }

  // What the player reads, e.g. "hash nao confere: data/a.bin".
  std::string display() const;
  // What the log reads, e.g. HashMismatch { path: "data/a.bin" }.
  std::string debug() const;

  bool is(UpdateErrorKind k) const { return kind_ == k; }
  bool operator==(const UpdateError& o) const {
    return kind_ == o.kind_ && text_ == o.text_ && code_ == o.code_;
  }

private:
  UpdateError(UpdateErrorKind kind, std::string text) : kind_(kind), text_(std::move(text)) {}
  UpdateErrorKind kind_;
  std::string text_;
  std::error_code code_;
};

// Name of a kind as the debug form writes it ("HashMismatch").
const char* kind_name(UpdateErrorKind kind);

// A value or an UpdateError. Result<void> carries only the error.
template <class T>
class [[nodiscard]] Result {
public:
  Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
  Result(UpdateError error) : v_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() & { return std::get<0>(v_); }
  const T& value() const& { return std::get<0>(v_); }
  T&& value() && { return std::get<0>(std::move(v_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  const UpdateError& error() const { return std::get<1>(v_); }

private:
  std::variant<T, UpdateError> v_;
};

template <>
class [[nodiscard]] Result<void> {
public:
  Result() = default;
  Result(UpdateError error) : e_(std::move(error)) {}
  bool ok() const { return !e_.has_value(); }
  explicit operator bool() const { return ok(); }
  const UpdateError& error() const { return *e_; }

private:
  std::optional<UpdateError> e_;
};

using Status = Result<void>;

inline Status success() { return {}; }

}  // namespace patchcore

// Propagates the error of an expression that yields a Result.
#define PATCHCORE_TRY(expr)                      \
  do {                                           \
    auto&& patchcore_try_ = (expr);              \
    if (!patchcore_try_.ok()) return patchcore_try_.error(); \
  } while (0)
