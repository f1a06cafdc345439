/*
 * Splits a path into prefix, hash and extension, accepting only the exact form, and checks content
 * by hashing it and comparing with the hash in the path.
 */
#include "patchcore/news/asset_path.h"

#include "patchcore/scan/hash_file.h"

namespace patchcore::news {

namespace {

constexpr std::string_view kPrefix = "news/files/";

bool is_lower_hex(std::string_view text) {
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace

bool is_image_extension(std::string_view extension) {
  return extension == "webp" || extension == "png" || extension == "jpg" || extension == "gif";
}

std::optional<AssetName> parse_asset_path(std::string_view path) {
  if (path.size() < kPrefix.size() || path.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  const auto rest = path.substr(kPrefix.size());
  // The first dot splits, so "<hash>.tar.png" has the extension "tar.png" and is refused.
  const auto dot = rest.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const auto hash = rest.substr(0, dot), extension = rest.substr(dot + 1);
  // 64 digits are the 32 bytes of a SHA-256. Upper case is refused, so one hash has a single
  // spelling, and a '/' cannot pass as a digit.
  if (hash.size() != 64 || !is_lower_hex(hash)) return std::nullopt;
  if (!is_image_extension(extension) && extension != "md") return std::nullopt;
  return AssetName{hash, extension};
}

std::string sha256_hex(std::string_view bytes) { return scan::sha256_hex(bytes); }

bool asset_hash_matches(std::string_view path, std::string_view bytes) {
  const auto name = parse_asset_path(path);
  // A path that does not parse answers false before any hashing.
  return name && sha256_hex(bytes) == name->hash;
}

}  // namespace patchcore::news
