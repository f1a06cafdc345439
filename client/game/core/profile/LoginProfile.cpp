/*
 * Loads and saves the login profile, a text file of key=value lines, and converts its stored
 * passwords. LoadLoginProfile splits each line, ApplyProfileLine sets the matching field of a
 * local profile, and the result replaces g_LoginProfile once its numbers are clamped.
 * SaveLoginProfile writes that global back. Passwords are read in sealed, legacy or plain form but
 * written in sealed form alone.
 */
#include "game/core/profile/LoginProfile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/core/Log.h"
#include "game/core/data/DataFile.h"
#include "game/core/data/DataFormat.h"
#include "game/core/data/GameTables.h"
#include "game/core/profile/ProfileText.h"
#include "platform/secrets/SecretProtection.h"

LoginProfile g_LoginProfile;
bool g_LoginProfileLoaded = false;
LoginProfile g_AutoLogin;
bool g_AutoLoginActive = false;
int32_t g_AutoLoginUses = 0;
int32_t g_AutoLoginCharUses = 0;

namespace {

constexpr std::string_view kSealedPrefix = "$p:";
constexpr std::string_view kLegacyPrefix = "$x:";
constexpr const char* kProfileSealDescription = "RYN login";
constexpr size_t kMaxSecretLength = 30;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Hex pairs into bytes; false at the first character that is not a hexadecimal digit.
bool DecodeHex(std::string_view hex, std::vector<uint8_t>& bytes, size_t limit) {
  bytes.clear();
  // Reaching the limit ends the loop with success, and an odd last digit is ignored. "4a" gives 4
  // * 16 + 10 = 74.
  for (size_t i = 0; i + 1 < hex.size() && bytes.size() < limit; i += 2) {
    const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes.push_back(static_cast<uint8_t>(hi * 16 + lo));
  }
  return true;
}

// Cuts the text to size - 1 bytes and zeroes the rest, so the field stays terminated and keeps
// nothing of a longer earlier value. Twenty characters into a 16-byte field leave 15 and a zero.
// The size must be at least 1.
void CopyField(char* out, size_t size, std::string_view text) {
  const size_t n = std::min(text.size(), size - 1);
  if (n > 0) std::memcpy(out, text.data(), n);  // an empty view may have no data at all
  std::memset(out + n, 0, size - n);
}

// Undoes the legacy form: hex pairs, each byte XORed with the key byte at its position. At most 15
// bytes are decoded, which leaves room for the terminator.
void DecodeLegacy(char out[16], std::string_view stored) {
  const std::string_view hex = stored.substr(kLegacyPrefix.size());
  std::vector<uint8_t> bytes;
  if (!DecodeHex(hex, bytes, 15)) {
    CopyField(out, 16, stored);  // not an encoded form after all: the text itself
    return;
  }
  for (size_t j = 0; j < bytes.size(); ++j) bytes[j] ^= static_cast<uint8_t>(dataformat::kLegacyProfileKey[j % 15]);
  CopyField(out, 16, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  platform::SecureZero(bytes.data(), bytes.size());
}

void DecodeSealed(char out[16], std::string_view stored) {
  std::vector<uint8_t> blob, plain;
  // Cleared first, so a blob that fails to decode or open leaves an empty password.
  std::memset(out, 0, 16);
  if (!DecodeHex(stored.substr(kSealedPrefix.size()), blob, 4096) ||
      !platform::UnprotectForUser(blob, plain)) {
    LogPrintf("ryn_login.ini: a stored password does not open for this user\r\n");
    return;
  }
  CopyField(out, 16, std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()));
  platform::SecureZero(plain.data(), plain.size());
}

// Sets the one field that the key names, ignoring case; several keys have a second spelling, and
// an unknown key changes nothing. sawRemember tells the loader that remember_user was present,
// whatever its value.
void ApplyProfileLine(LoginProfile& p, const char* key, const char* value, bool& sawRemember) {
  auto is = [key](const char* name) { return StrCmpNoCase(key, name) == 0; };
  auto number = [value](int32_t& field) {
    // A number beyond 32 bits stands at the nearest end, never wraps around.
    if (*value) field = static_cast<int32_t>(std::clamp<long>(std::strtol(value, nullptr, 10), INT32_MIN, INT32_MAX));
  };
  if (is("save_credentials")) p.SaveCredentials = static_cast<uint8_t>(ParseProfileFlag(value, p.SaveCredentials));
  else if (is("remember_user")) {
    p.RememberUser = static_cast<uint8_t>(ParseProfileFlag(value, p.RememberUser));
    sawRemember = true;
  } else if (is("auto_login")) p.AutoLogin = static_cast<uint8_t>(ParseProfileFlag(value, p.AutoLogin));
  else if (is("auto_enter_char") || is("auto_char"))
    p.AutoEnterChar = static_cast<uint8_t>(ParseProfileFlag(value, p.AutoEnterChar));
  else if (is("use_direct_ip")) p.UseDirectIp = static_cast<uint8_t>(ParseProfileFlag(value, p.UseDirectIp));
  else if (is("account") || is("user")) CopyField(p.Account, sizeof p.Account, value);
  else if (is("password") || is("pass")) DecodeProfileSecret(p.Password, value);
  else if (is("numeric") || is("numeric_password")) DecodeProfileSecret(p.NumericPassword, value);
  else if (is("char_slot") || is("slot")) number(p.CharSlot);
  else if (is("server_group")) number(p.ServerGroup);
  else if (is("server_channel") || is("channel")) number(p.ServerChannel);
  else if (is("server_ip") || is("ip")) CopyField(p.ServerIp, sizeof p.ServerIp, value);
}

const char* YesNo(uint8_t flag) { return flag ? "yes" : "no"; }

}  // namespace

// Returns an empty string for an empty or overlong secret and when protection fails, so the saved
// line then carries no value rather than the plain password.
std::string EncodeProfileSecret(std::string_view secret) {
  if (secret.empty() || secret.size() > kMaxSecretLength) return {};
  std::vector<uint8_t> blob;
  const auto* bytes = reinterpret_cast<const uint8_t*>(secret.data());
  if (!platform::ProtectForUser({bytes, secret.size()}, kProfileSealDescription, blob)) {
    LogPrintf("ryn_login.ini: a password could not be protected and is not stored\r\n");
    return {};
  }
  std::string out(kSealedPrefix);
  static constexpr char kHex[] = "0123456789abcdef";
  // Two lower-case digits per byte, high half first, which is the order DecodeHex expects.
  for (uint8_t b : blob) {
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

void DecodeProfileSecret(char out[16], const char* stored) {
  std::memset(out, 0, 16);
  if (!stored || !*stored) return;
  const std::string_view text(stored);
  if (text.starts_with(kSealedPrefix)) DecodeSealed(out, text);
  else if (text.starts_with(kLegacyPrefix) && text.size() % 2 == 1) DecodeLegacy(out, text);
  else CopyField(out, 16, text);  // plain text, or "$x:" with an odd tail
}

void ClampServerChoice(LoginProfile& profile) {
  profile.ServerGroup = std::clamp(profile.ServerGroup, 0, kServerGroups - 1);
  // The highest channel is two below kServerSlots, whereas the group may reach the last index of
  // its range.
  profile.ServerChannel = std::clamp(profile.ServerChannel, 0, kServerSlots - 2);
}

void LoadLoginProfile() {
  LoginProfile profile;
  bool sawRemember = false;
  if (DataFile file = OpenDataFile(kLoginProfileFile, "r")) {
    char line[512];
    while (std::fgets(line, sizeof line, file.get())) {
      if (line[0] == '\n' || line[0] == '\r' || line[0] == '#' || line[0] == ';') continue;
      // Splits at the first '=', so a value may contain more of them: "password=a=b" yields "a=b".
      char* equals = std::strchr(line, '=');
      if (!equals) continue;
      *equals = '\0';
      char* value = equals + 1;
      TrimInPlace(line);
      // fgets keeps the line ending, which would otherwise become part of the value.
      TrimInPlace(value);
      ApplyProfileLine(profile, line, value, sawRemember);
    }
  }
  // Without a remember_user line, a stored account name implies that it should be remembered; an
  // explicit "no" is respected.
  if (!sawRemember && profile.Account[0]) profile.RememberUser = 1;
  profile.CharSlot = std::clamp(profile.CharSlot, 0, 15);
  ClampServerChoice(profile);
  g_LoginProfile = profile;
  // The local copy holds decoded passwords, so it is wiped once the global has them.
  platform::SecureZero(&profile, sizeof profile);
  // Set even when the file is absent: the defaults then count as the loaded profile.
  g_LoginProfileLoaded = true;
}

void SaveLoginProfile() {
  // Loading first keeps a save from replacing the stored values with an unfilled global.
  if (!g_LoginProfileLoaded) LoadLoginProfile();
  const LoginProfile& p = g_LoginProfile;
  // With saving off, the existing file is left untouched.
  if (!p.SaveCredentials) return;
  // What is written depends on the flags: with auto_login off and auto_enter_char on, the password
  // is blank but the numeric one is sealed and stored.
  const std::string password = p.AutoLogin ? EncodeProfileSecret(p.Password) : "";
  const std::string numeric = p.AutoLogin || p.AutoEnterChar ? EncodeProfileSecret(p.NumericPassword) : "";
  const char* account = p.RememberUser || p.AutoLogin ? p.Account : "";
  // Opening with "w" empties the file, so the secrets are sealed beforehand.
  DataFile file = OpenDataFile(kLoginProfileFile, "w");
  if (!file) return;
  std::FILE* f = file.get();
  std::fputs("# Perfil de login do cliente RYN (arquivo local, nunca enviado ao servidor)\n"
             "# remember_user: lembra o ultimo ID (checkbox na tela de login).\n"
             "# password/numeric so sao gravados com auto_login/auto_enter_char=yes\n"
             "# (protegidos com a chave deste usuario: use apenas em PC de confianca).\n\n", f);
  std::fprintf(f, "save_credentials=%s\nremember_user=%s\nauto_login=%s\nauto_enter_char=%s\nuse_direct_ip=%s\n",
               YesNo(p.SaveCredentials), YesNo(p.RememberUser), YesNo(p.AutoLogin), YesNo(p.AutoEnterChar),
               YesNo(p.UseDirectIp));
  std::fprintf(f, "account=%s\npassword=%s\nnumeric=%s\nchar_slot=%d\nserver_group=%d\nserver_channel=%d\nserver_ip=%s\n",
               account, password.c_str(), numeric.c_str(), p.CharSlot, p.ServerGroup, p.ServerChannel, p.ServerIp);
}

// Wipes the whole auto-login profile, passwords included, along with its active flag and both use
// counters; g_LoginProfile is not affected.
void ClearAutoLogin() {
  platform::SecureZero(&g_AutoLogin, sizeof g_AutoLogin);
  g_AutoLoginActive = false;
  g_AutoLoginUses = 0;
  g_AutoLoginCharUses = 0;
}
