/*
 * Turns the update key's hex text into a checked Ed25519 key, and lets a signed document's payload
 * through only after its signature verifies with such a key. The key's path runs from the built-in
 * text through the parser to the loader, which ends the process on a bad key. A document's path
 * goes through envelope parsing, Base64 decoding of the signature and verification over the
 * payload's bytes. Both paths start libsodium themselves before using it, so neither depends on
 * the other having run.
 */
#include "patchcore/sign/signed.h"

#include <sodium.h>

#include "patchcore/text/text.h"

#include <cstdio>
#include <cstdlib>

#ifndef ZEF_UPDATE_PUBLIC_KEY
#error "ZEF_UPDATE_PUBLIC_KEY must name the update key (64 hex digits)"
#endif

namespace patchcore::sign {

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// '=' gives -1 like a foreign character, so decode_base64 has to handle padding before it asks
// here.
int base64_value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

Result<VerifyingKey> parse_key_text(std::string_view key_text) {
  std::string_view key_line;
  if (!text::next_content_line(key_text, key_line)) return UpdateError::other("patch-signing.pub sem chave");
  // Checked first because the loop reads digits in pairs and would step past the end on an odd
  // count.
  if (key_line.size() % 2 != 0) {
    return UpdateError::other("patch-signing.pub: hex invalido: numero impar de digitos");
  }
  std::string bytes;
  for (std::size_t i = 0; i < key_line.size(); i += 2) {
    const int hi = hex_digit(key_line[i]);
    const int lo = hex_digit(key_line[i + 1]);
    if (hi < 0 || lo < 0) {
      // The position is a zero-based index into the trimmed line: "a1g0" reports 2.
      return UpdateError::other("patch-signing.pub: hex invalido: caractere invalido na posicao " +
                                std::to_string(hi < 0 ? i : i + 1));
    }
    bytes += static_cast<char>(hi * 16 + lo);
  }
  if (bytes.size() != 32) return UpdateError::other("patch-signing.pub: a chave deve ter 32 bytes");
  // sodium_init answers 1 when the library is already running, so only a negative result is a
  // failure.
  if (sodium_init() < 0) return UpdateError::other("patch-signing.pub: chave publica invalida");
  VerifyingKey key;
  for (std::size_t i = 0; i < 32; ++i) key.bytes[i] = static_cast<unsigned char>(bytes[i]);
  // Having 32 bytes is not enough: they must encode a canonical curve point in the main subgroup
  // that is not of small order.
  if (crypto_core_ed25519_is_valid_point(key.bytes.data()) != 1) {
    return UpdateError::other("patch-signing.pub: chave publica invalida");
  }
  return key;
}

std::string built_in_key_text() { return std::string(ZEF_UPDATE_PUBLIC_KEY) + "\r\n"; }

VerifyingKey load_public_key() {
  auto key = parse_key_text(built_in_key_text());
  if (!key.ok()) {
    std::fprintf(stderr, "%s\n", key.error().display().c_str());
    std::exit(1);
  }
  return *key;
}

// Each group of four characters becomes a 24-bit number cut into bytes: "TWE=" gives 19, 22, 4, 0,
// hence 0x4D6100, and one '=' keeps the first two bytes, "Ma". Empty text decodes to nothing and
// succeeds. On false, `out` may hold the groups decoded before the fault.
bool decode_base64(std::string_view text, std::string& out) {
  out.clear();
  if (text.size() % 4 != 0) return false;
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int v[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = text[i + k];
      // Outside the last two places of the final group, '=' falls through to base64_value and is
      // refused.
      if (c == '=' && last && k >= 2) {
        v[k] = 0;
        ++pad;
        continue;
      }
      if (pad > 0) return false;  // a character after padding
      v[k] = base64_value(c);
      if (v[k] < 0) return false;
    }
    if (pad == 1 && text[i + 2] == '=') return false;
    const std::uint32_t n = (static_cast<std::uint32_t>(v[0]) << 18) | (static_cast<std::uint32_t>(v[1]) << 12) |
                            (static_cast<std::uint32_t>(v[2]) << 6) | static_cast<std::uint32_t>(v[3]);
    // Leftover bits of the last character must be zero.
    if (pad == 2 && (v[1] & 0x0F) != 0) return false;
    // One '=' means 18 bits carry 16, so "TWE=" (4 & 3 = 0) passes and "TWF=" (5 & 3 = 1) does
    // not.
    if (pad == 1 && (v[2] & 0x03) != 0) return false;
    out += static_cast<char>((n >> 16) & 0xFF);
    if (pad < 2) out += static_cast<char>((n >> 8) & 0xFF);
    if (pad < 1) out += static_cast<char>(n & 0xFF);
  }
  return true;
}

Result<std::string> verified_payload(std::string bytes, const VerifyingKey& key) {
  auto envelope = Signed::from_json(bytes);
  if (!envelope.ok()) return UpdateError::bad_signature();
  std::string sig;
  // The length is checked here because the verify call takes no signature length and reads
  // crypto_sign_BYTES bytes.
  if (!decode_base64(envelope.value().sig, sig) || sig.size() != crypto_sign_BYTES) {
    return UpdateError::bad_signature();
  }
  if (sodium_init() < 0) return UpdateError::bad_signature();
  // libsodium's verification is the strict one: canonical s, R and the key not of small
  // order, the key canonical, and the recomputed R compared byte for byte.
  const std::string_view payload = envelope.value().payload;
  if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(sig.data()),
                                  reinterpret_cast<const unsigned char*>(payload.data()),
                                  payload.size(), key.bytes.data()) != 0) {
    return UpdateError::bad_signature();
  }
  // The payload is moved to the front of the buffer it was unescaped in: pages already
  // touched, where a string of its own would be fresh ones.
  const auto start = static_cast<std::size_t>(payload.data() - bytes.data());
  // The tail goes first, while `start` still counts from the old front: a 5-byte payload at offset
  // 12 is cut to 17 bytes, then loses 12. `payload` must not be read after this.
  bytes.resize(start + payload.size());
  bytes.erase(0, start);
  return bytes;
}

}  // namespace patchcore::sign
