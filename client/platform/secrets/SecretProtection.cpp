/*
 * Seals small secrets in two ways, both built on libsodium. For storage, a key is read from or
 * created in the user's key file, and the data is sealed into a blob laid out as header, nonce,
 * then ciphertext with its tag; opening checks the layout before it loads the key and gives out
 * bytes only after the tag has been verified. For memory, a random key made once per process
 * drives a stream cipher in place. Copies of the file key on the stack are wiped after use.
 */
#include "platform/secrets/SecretProtection.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform {
namespace {

using Key = std::array<uint8_t, crypto_aead_xchacha20poly1305_ietf_KEYBYTES>;
constexpr char kBlobMagic[4] = {'R', 'Y', 'S', '1'};
constexpr size_t kNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t kTagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;

bool SodiumReady() {
  // sodium_init gives 0 the first time and 1 when it was already done, so only a negative result
  // is a failure. The static keeps that first outcome for the life of the process.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// Reads the key only when the file is ours, private and exactly one key long.
bool ReadKeyFile(const std::filesystem::path& file, Key& key) {
  // O_NOFOLLOW refuses a symbolic link as the file itself. The checks below use the open
  // descriptor and not the path, so the file examined is the file read, even if the name is
  // changed meanwhile.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::getuid() &&
            (info.st_mode & 077) == 0 && info.st_size == static_cast<off_t>(key.size());
  ok = ok && ::read(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
  ::close(fd);
  if (!ok) SecureZero(key.data(), key.size());
  return ok;
}

// Creates the key file with a fresh key; when another process won the race, its key is
// read instead.
bool CreateKeyFile(const std::filesystem::path& file, Key& key) {
  std::error_code ec;
  const auto folder = file.parent_path();
  // Only a folder made here is closed to others; an existing one is left as it is.
  if (!folder.empty() && std::filesystem::create_directories(folder, ec)) ::chmod(folder.c_str(), 0700);
  // The key is written in full under a temporary name and then linked to its real one, so a reader
  // never meets half a key. The process id keeps two processes from sharing that name.
  const std::string temporary = file.string() + ".new." + std::to_string(::getpid());
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  randombytes_buf(key.data(), key.size());
  const bool written = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) &&
                       ::fsync(fd) == 0;
  ::close(fd);
  // Unlike a rename, link fails when the name already exists. The first key therefore stays, and
  // blobs sealed with it still open.
  const bool linked = written && ::link(temporary.c_str(), file.c_str()) == 0;
  ::unlink(temporary.c_str());
  if (linked) return true;
  SecureZero(key.data(), key.size());
  // Also reached when a key file exists but is unfit: it is refused again and left as it was.
  return ReadKeyFile(file, key);
}

std::vector<uint8_t> BlobHeader(std::string_view description) {
  std::vector<uint8_t> header(kBlobMagic, kBlobMagic + 4);
  // The length has to fit one byte, which ProtectForUser ensures beforehand. A two-letter
  // description gives a header of 4 + 1 + 2 = 7 bytes.
  header.push_back(static_cast<uint8_t>(description.size()));
  header.insert(header.end(), description.begin(), description.end());
  return header;
}

// The process key and nonce of in-memory protection, made once, in locked memory.
struct ProcessKey {
  uint8_t* key = nullptr;
  uint8_t nonce[crypto_stream_xchacha20_NONCEBYTES] = {};
};

ProcessKey* GetProcessKey() {
  static ProcessKey pk;
  static std::once_flag once;
  // A failure here is final as well: the block does not run again, and later calls get null.
  std::call_once(once, [] {
    if (!SodiumReady()) return;
    pk.key = static_cast<uint8_t*>(sodium_malloc(crypto_stream_xchacha20_KEYBYTES));
    if (!pk.key) return;
    randombytes_buf(pk.key, crypto_stream_xchacha20_KEYBYTES);
    randombytes_buf(pk.nonce, sizeof pk.nonce);
  });
  return pk.key ? &pk : nullptr;
}

// XOR with the same key stream undoes itself, so one function serves both directions. That holds
// only because key and nonce stay fixed for the life of the process.
bool XorWithProcessKey(uint8_t* data, size_t size) {
  if (!data || size == 0 || size % kMemoryProtectBlock != 0) return false;
  ProcessKey* pk = GetProcessKey();
  if (!pk) return false;
  return crypto_stream_xchacha20_xor(data, data, size, pk->nonce, pk->key) == 0;
}

}  // namespace

// A variable that is set but empty counts as unset. Without HOME the path starts from the current
// directory.
std::filesystem::path DefaultUserKeyFile() {
  if (const char* file = std::getenv("RYN_USER_KEY_FILE"); file && *file) return file;
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
    return std::filesystem::path(config) / "ryn" / "user.key";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".config" / "ryn" / "user.key";
}

bool ProtectForUser(std::span<const uint8_t> plain, std::string_view description,
                    std::vector<uint8_t>& blob, const std::filesystem::path& keyFile) {
  blob.clear();
  if (!SodiumReady() || description.size() > 255) return false;
  Key key{};
  if (!ReadKeyFile(keyFile, key) && !CreateKeyFile(keyFile, key)) return false;
  blob = BlobHeader(description);
  const size_t headerSize = blob.size();
  // Sized once for the whole blob, before any pointer into it is taken, since a resize can move
  // the bytes. Ten plain bytes with a two-letter description take 7 + 24 + 10 + 16 = 57.
  blob.resize(headerSize + kNonceSize + plain.size() + kTagSize);
  uint8_t* nonce = blob.data() + headerSize;
  randombytes_buf(nonce, kNonceSize);
  unsigned long long sealedSize = 0;
  // The header is passed as additional data: it stays readable but is covered by the tag, so a
  // changed description makes the opening fail.
  const int rc = crypto_aead_xchacha20poly1305_ietf_encrypt(
      nonce + kNonceSize, &sealedSize, plain.data(), plain.size(), blob.data(), headerSize,
      nullptr, nonce, key.data());
  SecureZero(key.data(), key.size());
  if (rc != 0) blob.clear();
  return rc == 0;
}

bool UnprotectForUser(std::span<const uint8_t> blob, std::vector<uint8_t>& plain,
                      std::string* description, const std::filesystem::path& keyFile) {
  plain.clear();
  if (!SodiumReady() || blob.size() < 5 || std::memcmp(blob.data(), kBlobMagic, 4) != 0) return false;
  const size_t headerSize = 5 + blob[4];
  // The length byte comes from the input, so it is checked before it is used as an offset. This
  // also keeps the subtractions below from wrapping; an empty secret passes with exactly this
  // size.
  if (blob.size() < headerSize + kNonceSize + kTagSize) return false;
  Key key{};
  if (!ReadKeyFile(keyFile, key)) return false;
  const uint8_t* nonce = blob.data() + headerSize;
  const size_t sealedSize = blob.size() - headerSize - kNonceSize;
  plain.resize(sealedSize - kTagSize);
  unsigned long long openedSize = 0;
  const int rc = crypto_aead_xchacha20poly1305_ietf_decrypt(
      plain.data(), &openedSize, nullptr, nonce + kNonceSize, sealedSize, blob.data(),
      headerSize, nonce, key.data());
  SecureZero(key.data(), key.size());
  if (rc != 0) {
    SecureZero(plain.data(), plain.size());
    plain.clear();
    return false;
  }
  // Copied only now, when the tag has vouched for the header.
  if (description) description->assign(reinterpret_cast<const char*>(blob.data() + 5), blob[4]);
  return true;
}

// Both names run the same operation, so calling ProtectMemory twice brings the clear bytes back.
// The caller must keep track of which state the buffer is in.
bool ProtectMemory(uint8_t* data, size_t size) { return XorWithProcessKey(data, size); }
bool UnprotectMemory(uint8_t* data, size_t size) { return XorWithProcessKey(data, size); }

void SecureZero(void* data, size_t size) {
  if (data && size) sodium_memzero(data, size);
}

}  // namespace platform
