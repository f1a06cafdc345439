#pragma once
// Signed documents: every document of the update server and the launcher's own
// configuration is a `Signed` envelope whose payload is read only after its Ed25519
// signature has verified with the update key.
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "patchcore/documents/records.h"
#include "patchcore/error/update_error.h"

namespace patchcore::sign {

// The Ed25519 public key that verifies the update server's documents.
struct VerifyingKey {
  std::array<unsigned char, 32> bytes{};
};

// Builds the key from a key text: LF lines (a CR before the LF ignored), trimmed; empty
// lines and lines starting with '#' skipped; the first other line is 64 hex digits.
// Fails with Other and the message that names the fault.
Result<VerifyingKey> parse_key_text(std::string_view key_text);

// The key text built into the program (the build setting ZEF_UPDATE_PUBLIC_KEY).
std::string built_in_key_text();

// Builds the built-in key once at start. A broken built-in key stops the program with
// the message: it can only come from a wrong build setting.
VerifyingKey load_public_key();

// Strict standard Base64 (RFC 4648 alphabet, canonical '=' padding, no white space,
// zero leftover bits). Answers false when the text does not decode.
bool decode_base64(std::string_view text, std::string& out);

// Reads the envelope, decodes and checks the signature, and returns the payload's
// bytes, kept in the document's own buffer; `open_signed` then reads the record from
// them. Every fault is BadSignature.
Result<std::string> verified_payload(std::string bytes, const VerifyingKey& key);

// Opens a signed document whose payload is a record R (Latest, Release, Manifest,
// LauncherConfig, NewsIndex). A payload that is signed but not a valid R is Other with
// "payload assinado invalido: " and the reader's message.
template <class R>
Result<R> open_signed(std::string bytes, const VerifyingKey& key) {
  auto payload = verified_payload(std::move(bytes), key);
  if (!payload.ok()) return payload.error();
  auto record = R::from_json(*payload);
  if (!record.ok()) return UpdateError::other("payload assinado invalido: " + record.error());
  return std::move(record.value());
}

}  // namespace patchcore::sign
