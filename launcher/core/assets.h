#pragma once
// The "zef" scheme: the page's five built-in files and the cached news and feed images.
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace launcher {

struct EmbeddedFile {
  std::string_view path;  // relative, no leading slash
  std::span<const unsigned char> bytes;
};

// The page's files, carried in the program (generated at build time).
std::span<const EmbeddedFile> embedded_files();

struct SchemeResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  // Built-in files are answered from the program's data without copying.
  std::span<const unsigned char> body;
  std::string owned_body;  // cached files and the 404 text

  std::string_view header(std::string_view name) const;
  std::span<const unsigned char> bytes() const;
};

namespace assets {

SchemeResponse serve(std::string_view uri, const std::filesystem::path& feed_cache,
                     const std::filesystem::path& news_cache);

// The bytes of a validly named cached image ("<prefix><64 hex>.<png|jpg|gif|webp>").
std::optional<std::string> read_cached(std::string_view path, std::string_view prefix,
                                       const std::filesystem::path& folder);

std::string_view content_type(std::string_view path);

}  // namespace assets
}  // namespace launcher
