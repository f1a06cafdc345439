/*
 * Computes SHA-256 over memory or files through OpenSSL's EVP interface. Both file functions open
 * a descriptor and pass it to hash_open_file, which feeds blocks to a Sha256 until end of file and
 * closes the descriptor on success and on failure. The size-checked variant compares the length
 * first and skips reading on a mismatch. A Sha256 takes its updates in order and then one hex
 * call.
 */
#include "patchcore/scan/hash_file.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace patchcore::scan {

namespace {

constexpr std::size_t kReadBlock = 256 * 1024;

// Fetched once: an implicit fetch on every digest goes through the provider store's lock.
const EVP_MD* sha256_method() {
  // Initialised once even when several threads call first, and kept for the life of the process,
  // so it is not freed.
  static const EVP_MD* md = [] {
    const EVP_MD* fetched = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    return fetched ? fetched : EVP_sha256();
  }();
  return md;
}

// Reads an open file to its end into the digest; closes it.
Result<FileHash> hash_open_file(int fd) {
  // One buffer per thread: hashing many small files allocates nothing per file.
  thread_local const std::unique_ptr<char[]> buffer = std::make_unique<char[]>(kReadBlock);
  Sha256 hash;
  FileHash out;
  for (;;) {
    const ssize_t n = ::read(fd, buffer.get(), kReadBlock);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Saved first, because close may overwrite errno.
      const int err = errno;
      ::close(fd);
      return UpdateError::io_errno(err);
    }
    if (n == 0) break;
    hash.update(std::string_view(buffer.get(), static_cast<std::size_t>(n)));
    // Counts the bytes really read, so size and digest describe the same content even if the file
    // grew after fstat.
    out.size += static_cast<std::uint64_t>(n);
  }
  ::close(fd);
  out.sha256 = hash.hex();
  return out;
}

}  // namespace

struct Sha256::Impl {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  ~Impl() { EVP_MD_CTX_free(ctx); }
};

Sha256::Sha256() : impl_(std::make_unique<Impl>()) { EVP_DigestInit_ex(impl_->ctx, sha256_method(), nullptr); }
Sha256::~Sha256() = default;

void Sha256::update(std::string_view bytes) { EVP_DigestUpdate(impl_->ctx, bytes.data(), bytes.size()); }

std::string Sha256::hex() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_DigestFinal_ex(impl_->ctx, digest, &len);
  static const char digits[] = "0123456789abcdef";
  std::string out(2 * len, '\0');
  for (unsigned int i = 0; i < len; ++i) {
    // High nibble first: 0xAF gives 'a', then 'f'.
    out[2 * i] = digits[digest[i] >> 4];
    out[2 * i + 1] = digits[digest[i] & 15];
  }
  return out;
}

std::string sha256_hex(std::string_view bytes) {
  Sha256 h;
  h.update(bytes);
  return h.hex();
}

Result<FileHash> hash_file(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return UpdateError::io_errno(errno);
  return hash_open_file(fd);
}

Result<std::optional<FileHash>> hash_file_of_size_at(int folder_fd, const char* relative, std::uint64_t size) {
  const int fd = ::openat(folder_fd, relative, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return UpdateError::io_errno(errno);
  struct stat st {};
  // Asks the open descriptor, so the size belongs to the file that gets hashed even if the name is
  // replaced meanwhile.
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    return UpdateError::io_errno(err);
  }
  if (static_cast<std::uint64_t>(st.st_size) != size) {
    ::close(fd);
    return std::optional<FileHash>{};
  }
  auto hash = hash_open_file(fd);
  if (!hash.ok()) return hash.error();
  return std::optional<FileHash>(std::move(*hash));
}

}  // namespace patchcore::scan
