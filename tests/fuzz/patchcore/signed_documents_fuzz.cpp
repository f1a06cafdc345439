// The update server's documents. The first byte picks the reader, the rest is its input:
//   0-4  a record payload (Latest, Release, Manifest, LauncherConfig, NewsIndex) read by the
//        strict document reader; a payload that reads is then signed and must open through
//        open_signed to the same verdict;
//   5    the release-notes cache, which must survive being written and read back;
//   6    a whole signed envelope, opened with the fuzz key (envelope, Base64, signature);
//   7    a verification key text.
// The fuzz key comes from a fixed seed at start: it signs nothing outside this target.
#include <sodium.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "patchcore/documents/records.h"
#include "patchcore/json/quote.h"
#include "patchcore/sign/signed.h"

namespace {

using namespace patchcore;

struct FuzzKey {
  std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secret{};
  sign::VerifyingKey verifying;
  FuzzKey() {
    if (sodium_init() < 0) std::abort();
    std::array<unsigned char, crypto_sign_SEEDBYTES> seed;
    seed.fill(0x5A);
    crypto_sign_seed_keypair(verifying.bytes.data(), secret.data(), seed.data());
  }
};

const FuzzKey& fuzz_key() {
  static const FuzzKey key;
  return key;
}

std::string signed_envelope(std::string_view payload) {
  std::array<unsigned char, crypto_sign_BYTES> sig;
  crypto_sign_detached(sig.data(), nullptr, reinterpret_cast<const unsigned char*>(payload.data()), payload.size(),
                       fuzz_key().secret.data());
  std::array<char, sodium_base64_ENCODED_LEN(crypto_sign_BYTES, sodium_base64_VARIANT_ORIGINAL)> base64;
  sodium_bin2base64(base64.data(), base64.size(), sig.data(), sig.size(), sodium_base64_VARIANT_ORIGINAL);
  return "{\"payload\":" + json::quote(payload) + ",\"sig\":\"" + base64.data() + "\"}";
}

template <class R>
void read_record(std::string_view payload) {
  if (!R::from_json(payload).ok()) return;
  if (!sign::open_signed<R>(signed_envelope(payload), fuzz_key().verifying).ok()) std::abort();
}

void read_notes(std::string_view bytes) {
  const auto notes = NoteItem::list_from_json(bytes);
  if (!notes.ok()) return;
  const std::string written = NoteItem::list_to_json(notes.value());
  const auto again = NoteItem::list_from_json(written);
  if (!again.ok() || NoteItem::list_to_json(again.value()) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 8) {
    case 0: read_record<Latest>(input); break;
    case 1: read_record<Release>(input); break;
    case 2: read_record<Manifest>(input); break;
    case 3: read_record<LauncherConfig>(input); break;
    case 4: read_record<NewsIndex>(input); break;
    case 5: read_notes(input); break;
    case 6: (void)sign::open_signed<Latest>(std::string(input), fuzz_key().verifying); break;
    case 7: (void)sign::parse_key_text(input); break;
  }
  return 0;
}
