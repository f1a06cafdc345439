#pragma once
// News asset paths: "news/files/<sha256>.<ext>", the content-addressed files (bodies and
// images) a news index names. The same pair names the file in the launcher's cache.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace patchcore::news {

struct AssetName {
  std::string_view hash;       // 64 lowercase hex digits
  std::string_view extension;  // "webp", "png", "jpg", "gif" or "md"
};

// The parts of a news asset path (views into `path`), or nothing.
std::optional<AssetName> parse_asset_path(std::string_view path);

bool is_image_extension(std::string_view extension);

// SHA-256 as 64 lowercase hex digits.
std::string sha256_hex(std::string_view bytes);

// True when the path is a news asset path and the bytes hash to its name. The extension is
// not compared with the content.
bool asset_hash_matches(std::string_view path, std::string_view bytes);

}  // namespace patchcore::news
