/*
 * Keeps the 32-byte login secret protected in memory and opens it into short-lived buffers on
 * demand. One flag picks the protection: sealed for the user, for bytes that outlive the process,
 * or in-place memory protection for the held copy. Changing the numeric password means opening the
 * held secret, replacing its second half and protecting the result again.
 */
#include "game/core/profile/SessionSecret.h"

#include <cstring>

#include "platform/secrets/SecretProtection.h"

std::vector<uint8_t> g_SessionSecret;
bool SessionSecretSet = false;
bool SessionSecretProtected = false;
char g_SessionAccount[16] = {};

namespace {
constexpr const char* kRestartDescription = "RYN restart";

void Wipe(std::vector<uint8_t>& bytes) {
  platform::SecureZero(bytes.data(), bytes.size());
  bytes.clear();
}
}  // namespace

bool ProtectSecretBlob(const uint8_t secret[kSessionSecretSize], std::vector<uint8_t>& out, bool persistent) {
  Wipe(out);
  if (persistent) return platform::ProtectForUser({secret, kSessionSecretSize}, kRestartDescription, out);
  out.assign(secret, secret + kSessionSecretSize);
  if (platform::ProtectMemory(out.data(), out.size())) return true;
  Wipe(out);
  return false;
}

bool UnprotectSecretBlob(const std::vector<uint8_t>& in, std::vector<uint8_t>& out, bool persistent) {
  Wipe(out);
  if (in.empty()) return false;
  if (persistent) return platform::UnprotectForUser(in, out);
  // In-place protection works on whole blocks, so a length that is not a multiple of one cannot be
  // a protected secret.
  if (in.size() % platform::kMemoryProtectBlock != 0) return false;
  out = in;
  if (platform::UnprotectMemory(out.data(), out.size())) return true;
  Wipe(out);
  return false;
}

bool LoadSessionSecret(uint8_t out[kSessionSecretSize]) {
  std::memset(out, 0, kSessionSecretSize);
  if (!SessionSecretProtected) return false;
  std::vector<uint8_t> plain;
  const bool ok = UnprotectSecretBlob(g_SessionSecret, plain, false) && plain.size() == kSessionSecretSize;
  if (ok) std::memcpy(out, plain.data(), kSessionSecretSize);
  Wipe(plain);
  return ok;
}

void SetSessionSecretTail(const char* text) {
  if (!SessionSecretSet) return;
  uint8_t secret[kSessionSecretSize];
  // A secret that no longer opens is dropped with its account name, so the flags do not go on
  // claiming one.
  if (!LoadSessionSecret(secret)) {
    ClearSessionSecret();
    return;
  }
  // Zeroing the whole half first removes the rest of a longer old text; bytes 0..15 keep the other
  // password.
  std::memset(secret + 16, 0, 16);
  const size_t n = text ? strnlen(text, 15) : 0;
  std::memcpy(secret + 16, text, n);
  Wipe(g_SessionSecret);
  SessionSecretProtected = ProtectSecretBlob(secret, g_SessionSecret, false);
  if (!SessionSecretProtected) ClearSessionSecret();
  platform::SecureZero(secret, sizeof secret);
}

void ClearSessionSecret() {
  Wipe(g_SessionSecret);
  std::memset(g_SessionAccount, 0, sizeof g_SessionAccount);
  SessionSecretSet = false;
  SessionSecretProtected = false;
}
