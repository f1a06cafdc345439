#pragma once
// A news server held in memory: posts signed into "news/index.json" with a key made for
// the test, their files under "news/files/", and switches for a missing index or a
// network failure.
#include <sodium.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "MemoryRemote.h"
#include "patchcore/news/asset_path.h"
#include "patchcore/sign/signed.h"

namespace launchertest {

class NewsRemote : public patchtest::MemoryRemote {
public:
  std::optional<patchcore::UpdateError> failure;
  patchcore::Result<std::string> fetch(std::string_view path, const patchcore::remote::OnBytes& on_bytes) const override {
    if (failure) return *failure;
    return MemoryRemote::fetch(path, on_bytes);
  }
};

struct NewsServer {
  std::shared_ptr<NewsRemote> remote = std::make_shared<NewsRemote>();
  patchcore::sign::VerifyingKey key;
  unsigned char secret[crypto_sign_SECRETKEYBYTES];

  NewsServer() {
    if (sodium_init() < 0) throw std::runtime_error("libsodium");
    crypto_sign_keypair(key.bytes.data(), secret);
  }

  // Puts the bytes under their news asset path and returns the path.
  std::string put_file(const std::string& bytes, const std::string& extension) {
    const std::string path = "news/files/" + patchcore::news::sha256_hex(bytes) + "." + extension;
    remote->files[path] = bytes;
    return path;
  }

  std::string envelope(const std::string& payload) const {
    unsigned char sig[64];
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(payload.data()), payload.size(), secret);
    char b64[sodium_base64_ENCODED_LEN(64, sodium_base64_VARIANT_ORIGINAL)];
    sodium_bin2base64(b64, sizeof b64, sig, 64, sodium_base64_VARIANT_ORIGINAL);
    return nlohmann::ordered_json{{"payload", payload}, {"sig", b64}}.dump();
  }

  // Publishes the posts (JSON objects) as the signed index.
  std::string publish(const std::vector<nlohmann::ordered_json>& posts, std::size_t pad_to = 0) {
    nlohmann::ordered_json index{{"format", 1}, {"generated", "2026-01-01T00:00:00Z"}, {"posts", posts}};
    std::string bytes = envelope(index.dump());
    if (bytes.size() < pad_to) bytes.append(pad_to - bytes.size(), ' ');
    remote->files["news/index.json"] = bytes;
    return bytes;
  }

  // A news post with a body of its own.
  nlohmann::ordered_json post(const std::string& slug, const std::string& date, const std::string& kind = "news",
                              const std::string& body = "Corpo da noticia.") {
    return {{"slug", slug}, {"kind", kind}, {"title", "Titulo " + slug}, {"date", date},
            {"body", put_file(body + "\n" + slug, "md")}};
  }
};

}  // namespace launchertest
