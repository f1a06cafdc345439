/*
 * Builds the two text forms of a failure from its kind and payload: a Portuguese sentence for the
 * player and a compact one for the log. The two io factories also fill code_, which the log form
 * prints and the equality compares; errors of the other kinds keep the default zero code.
 */
#include "patchcore/error/update_error.h"

namespace patchcore {

namespace {

// The payload as a double-quoted text with backslash escapes, as the log shows it.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  // Read as unsigned so that bytes from 0x80 up, the parts of a UTF-8 sequence, compare above 0x20
  // and pass through unchanged; a signed char would be negative and be escaped as a control
  // character.
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          static const char hex[] = "0123456789abcdef";
          out += "\\u{";
          if (c >= 0x10) out += hex[c >> 4];
          out += hex[c & 15];
          out += '}';
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

}  // namespace

UpdateError UpdateError::io(std::error_code code) {
  UpdateError e(UpdateErrorKind::Io, code.message());
  e.code_ = code;
  return e;
}

// There is no system code to keep, so the generic io_error stands in: kind and code still say I/O,
// while the text describes the actual failure.
UpdateError UpdateError::io_message(std::string text) {
  UpdateError e(UpdateErrorKind::Io, std::move(text));
  e.code_ = std::make_error_code(std::errc::io_error);
  return e;
}

const char* kind_name(UpdateErrorKind kind) {
  switch (kind) {
    case UpdateErrorKind::Io: return "Io";
    case UpdateErrorKind::BadVersion: return "BadVersion";
    case UpdateErrorKind::NotFound: return "NotFound";
    case UpdateErrorKind::BadSignature: return "BadSignature";
    case UpdateErrorKind::UnsafePath: return "UnsafePath";
    case UpdateErrorKind::HashMismatch: return "HashMismatch";
    case UpdateErrorKind::GameRunning: return "GameRunning";
    case UpdateErrorKind::Network: return "Network";
    case UpdateErrorKind::Injected: return "Injected";
    case UpdateErrorKind::Other: return "Other";
  }
  // Reached only by a value outside the enumerators; the switch has no default.
  return "Other";
}

std::string UpdateError::display() const {
  switch (kind_) {
    case UpdateErrorKind::Io: return "erro de E/S: " + text_;
    case UpdateErrorKind::BadVersion: return "versao invalida: " + text_;
    case UpdateErrorKind::NotFound: return "nao encontrado: " + text_;
    case UpdateErrorKind::BadSignature: return "assinatura invalida";
    case UpdateErrorKind::UnsafePath: return "caminho inseguro: " + text_;
    case UpdateErrorKind::HashMismatch: return "hash nao confere: " + text_;
    case UpdateErrorKind::GameRunning: return "o jogo esta em execucao";
    case UpdateErrorKind::Network: return "erro de rede: " + text_;
    case UpdateErrorKind::Injected: return "falha injetada (teste)";
    case UpdateErrorKind::Other: return text_;
  }
  return text_;
}

// Kinds whose factories take no payload print the bare name, Io adds the numeric code, and the
// default form is Name("text").
std::string UpdateError::debug() const {
  switch (kind_) {
    case UpdateErrorKind::BadSignature:
    case UpdateErrorKind::GameRunning:
    case UpdateErrorKind::Injected:
      return kind_name(kind_);
    case UpdateErrorKind::HashMismatch:
      return "HashMismatch { path: " + quoted(text_) + " }";
    case UpdateErrorKind::Io:
      return "Io(Os { code: " + std::to_string(code_.value()) + ", message: " + quoted(text_) + " })";
    default:
      return std::string(kind_name(kind_)) + "(" + quoted(text_) + ")";
  }
}

}  // namespace patchcore
