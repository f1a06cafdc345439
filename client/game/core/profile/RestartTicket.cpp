/*
 * Carries a login across a client restart in a small file. Saving seals the held session secret,
 * lays the record out behind a fixed header and writes it; consuming deletes the file, parses it,
 * checks its age and only then opens the secret into the record's two password fields. Applying
 * turns such a record into the active automatic-login copy. Building and parsing share one byte
 * layout, so a change to either needs the same change in the other.
 */
#include "game/core/profile/RestartTicket.h"

#include <chrono>
#include <cstring>
#include <iterator>

#include "game/core/Log.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/profile/LoginProfile.h"
#include "game/core/profile/SessionSecret.h"
#include "game/windows/FileIo.h"
#include "platform/Files.h"
#include "platform/secrets/SecretProtection.h"

namespace {

constexpr char kMagic[4] = {'W', 'R', 'T', '1'};
constexpr uint32_t kVersion = 1;
// Magic 4, version 4, expiry 8, account 16, address 64 and four 32-bit words make 112; the sealed
// secret follows.
constexpr size_t kHeaderSize = 112;
constexpr uint64_t kUnixEpochAsFileTime = 116444736000000000ull;

// Emits exactly size bytes with at least one closing zero, which keeps the offsets after the field
// fixed: "bob" in 16 gives 3 letters and 13 zeros.
void AppendText(std::vector<uint8_t>& out, const char* text, size_t size) {
  const size_t n = strnlen(text, size - 1);
  out.insert(out.end(), text, text + n);
  out.insert(out.end(), size - n, 0);
}

// The last byte is overwritten, so a field that the file left unterminated still ends inside its
// array.
void CopyTerminated(char* out, const uint8_t* bytes, size_t size) {
  std::memcpy(out, bytes, size);
  out[size - 1] = '\0';
}

}  // namespace

uint64_t CurrentFileTime() {
  using namespace std::chrono;
  const auto ticks = duration_cast<duration<int64_t, std::ratio<1, 10000000>>>(
      system_clock::now().time_since_epoch());
  return kUnixEpochAsFileTime + static_cast<uint64_t>(ticks.count());
}

std::vector<uint8_t> BuildRestartTicket(uint64_t expiry, std::vector<uint8_t>& out,
                                        const AutoLoginRecord& record,
                                        const std::vector<uint8_t>& protectedSecret) {
  out.assign(std::begin(kMagic), std::end(kMagic));
  AppendU32(out, kVersion);
  AppendU64(out, expiry);
  AppendText(out, record.Account, sizeof record.Account);
  AppendText(out, record.ServerAddress, sizeof record.ServerAddress);
  AppendU32(out, static_cast<uint32_t>(record.ServerGroup));
  AppendU32(out, static_cast<uint32_t>(record.ServerChannel));
  AppendU32(out, static_cast<uint32_t>(record.CharSlot));
  AppendU32(out, static_cast<uint32_t>(protectedSecret.size()));
  out.insert(out.end(), protectedSecret.begin(), protectedSecret.end());
  return out;
}

bool ParseRestartTicket(const std::vector<uint8_t>& ticket, AutoLoginRecord& record,
                        uint64_t& expiry, std::vector<uint8_t>& protectedSecret) {
  const uint8_t* b = ticket.data();
  // The size is tested in growing steps, so no read goes past the end of a short file.
  if (ticket.size() < 4 || std::memcmp(b, kMagic, 4) != 0) return false;
  if (ticket.size() < 8 || ReadU32(b + 4) != kVersion) return false;
  if (ticket.size() < kHeaderSize) return false;
  const uint32_t length = ReadU32(b + 108);
  // The cap and the exact match refuse both cut and padded files: with a 200-byte secret the file
  // must be 312 bytes.
  if (length > kMaxTicketSecret || length != ticket.size() - kHeaderSize) return false;
  record = {};
  expiry = ReadU64(b + 8);
  CopyTerminated(record.Account, b + 16, sizeof record.Account);
  CopyTerminated(record.ServerAddress, b + 32, sizeof record.ServerAddress);
  record.ServerGroup = ReadI32(b + 96);
  record.ServerChannel = ReadI32(b + 100);
  record.CharSlot = ReadI32(b + 104);
  protectedSecret.assign(b + kHeaderSize, b + ticket.size());
  return true;
}

bool ConsumeRestartTicket(AutoLoginRecord& out, uint64_t now) {
  std::vector<uint8_t> ticket;
  if (!ReadWholeFile(kRestartTicketFile, ticket)) return false;
  if (!platform::DeleteFile(kRestartTicketFile)) return false;  // never used twice
  AutoLoginRecord record;
  uint64_t expiry = 0;
  std::vector<uint8_t> sealed, plain;
  // Testing expiry >= now first keeps the unsigned difference from wrapping. The upper bound
  // refuses an expiry further ahead than a new ticket could have, as after the clock was set back.
  bool ok = ParseRestartTicket(ticket, record, expiry, sealed) && expiry >= now &&
            expiry - now <= kRestartTicketLifetime &&
            UnprotectSecretBlob(sealed, plain, true) && plain.size() == kSessionSecretSize;
  if (ok) {
    CopyTerminated(record.Password, plain.data(), 16);
    CopyTerminated(record.NumericPassword, plain.data() + 16, 16);
    out = record;
  }
  // Runs on success and failure alike, since the passwords may have reached these two buffers
  // either way.
  platform::SecureZero(plain.data(), plain.size());
  platform::SecureZero(&record, sizeof record);
  return ok;
}

bool SaveRestartTicket(const AutoLoginRecord& record, uint64_t now) {
  uint8_t secret[kSessionSecretSize];
  std::vector<uint8_t> sealed, ticket;
  bool ok = LoadSessionSecret(secret) && ProtectSecretBlob(secret, sealed, true);
  platform::SecureZero(secret, sizeof secret);
  if (ok) {
    BuildRestartTicket(now + kRestartTicketLifetime, ticket, record, sealed);
    ok = WriteFileAtomic(kRestartTicketFile, ticket.data(), ticket.size());
  }
  if (!ok) LogWrite("Restart ticket write failed\r\n");
  return ok;
}

void ApplyRestartTicket(const AutoLoginRecord& record) {
  if (!g_LoginProfileLoaded) LoadLoginProfile();
  // An automatic login already under way is the base, so settings the ticket does not carry come
  // from it rather than from the stored profile.
  LoginProfile copy = g_AutoLoginActive ? g_AutoLogin : g_LoginProfile;
  std::memcpy(copy.Account, record.Account, sizeof copy.Account);
  std::memcpy(copy.Password, record.Password, sizeof copy.Password);
  std::memcpy(copy.NumericPassword, record.NumericPassword, sizeof copy.NumericPassword);
  std::memcpy(copy.ServerIp, record.ServerAddress, sizeof copy.ServerIp);
  copy.UseDirectIp = record.ServerAddress[0] != '\0';
  copy.ServerGroup = record.ServerGroup;
  copy.ServerChannel = record.ServerChannel;
  ClampServerChoice(copy);
  copy.CharSlot = record.CharSlot;
  copy.AutoLogin = 1;
  copy.AutoEnterChar = 1;
  g_AutoLogin = copy;
  g_AutoLoginActive = true;
  g_AutoLoginUses = 0;
  g_AutoLoginCharUses = 0;
  platform::SecureZero(&copy, sizeof copy);
}
