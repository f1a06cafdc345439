/*
 * Answers a page request from the built-in files or the two image caches. serve reduces the URI to
 * a path, compares it with the embedded names, then tries the feed and news folders through
 * read_cached, and otherwise returns a 404. Bodies are either views of embedded data or owned
 * strings, and SchemeResponse::bytes hides which one is in use.
 */
#include "assets.h"

#include "read_file.h"
#include "utf8_text.h"

namespace launcher {

std::string_view SchemeResponse::header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (key == name) return value;
  return {};
}

std::span<const unsigned char> SchemeResponse::bytes() const {
  // A filled owned_body wins; when both are empty the result is an empty span.
  if (!owned_body.empty() || body.empty())
    return {reinterpret_cast<const unsigned char*>(owned_body.data()), owned_body.size()};
  return body;
}

namespace assets {

namespace {

bool is_cache_name(std::string_view name) {
  const auto dot = name.find('.');
  // The first dot at index 64 means exactly 64 characters stand before it. With only lowercase hex
  // there and a fixed extension after it, a name can hold no slash or "..", so read_cached stays
  // inside its folder.
  if (dot != 64) return false;
  for (char c : name.substr(0, 64))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  const auto extension = name.substr(65);
  return extension == "webp" || extension == "png" || extension == "jpg" || extension == "gif";
}

SchemeResponse ok_response(std::string_view path) {
  SchemeResponse response;
  response.headers = {{"content-type", std::string(content_type(path))}, {"cache-control", "no-store"}};
  return response;
}

}  // namespace

std::string_view content_type(std::string_view path) {
  const auto dot = path.rfind('.');
  if (dot == std::string_view::npos || dot + 1 == path.size()) return "application/octet-stream";
  const std::string extension = ascii_lower(path.substr(dot + 1));
  static constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
      {"js", "text/javascript; charset=utf-8"}, {"css", "text/css; charset=utf-8"},
      {"htm", "text/html; charset=utf-8"},      {"html", "text/html; charset=utf-8"},
      {"json", "application/json"},             {"png", "image/png"},
      {"jpg", "image/jpeg"},                    {"jpeg", "image/jpeg"},
      {"gif", "image/gif"},                     {"webp", "image/webp"},
      {"svg", "image/svg+xml"},                 {"ico", "image/x-icon"},
  };
  for (const auto& [ext, type] : kTypes)
    if (extension == ext) return type;
  return "application/octet-stream";
}

std::optional<std::string> read_cached(std::string_view path, std::string_view prefix,
                                       const std::filesystem::path& folder) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  // The bare prefix is refused too, as it leaves no file name.
  if (path.size() <= prefix.size() || path.substr(0, prefix.size()) != prefix) return std::nullopt;
  const auto name = path.substr(prefix.size());
  if (!is_cache_name(name)) return std::nullopt;
  return read_file(folder / std::string(name));
}

SchemeResponse serve(std::string_view uri, const std::filesystem::path& feed_cache,
                     const std::filesystem::path& news_cache) {
  // The path part of "zef://host/path?query"; the host is not looked at.
  std::string_view path = uri;
  if (const auto scheme = path.find("://"); scheme != std::string_view::npos) {
    path.remove_prefix(scheme + 3);
    const auto slash = path.find('/');
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash);
  }
  path = path.substr(0, path.find('?'));
  path = path.substr(0, path.find('#'));
  if (path.empty() || path == "/") path = "/index.html";
  std::string_view name = path;
  while (!name.empty() && name.front() == '/') name.remove_prefix(1);
  // Reached for a path made only of several slashes, such as "//".
  if (name.empty()) name = "index.html";

  for (const auto& file : embedded_files()) {
    if (file.path == name) {
      auto response = ok_response(file.path);
      response.body = file.bytes;
      return response;
    }
  }
  // The prefixes differ, so a path can match only one of the two folders.
  auto cached = read_cached(path, "cache/feed/", feed_cache);
  if (!cached) cached = read_cached(path, "cache/news/", news_cache);
  if (cached) {
    auto response = ok_response(path);
    response.owned_body = std::move(*cached);
    return response;
  }
  SchemeResponse missing;
  missing.status = 404;
  missing.headers = {{"content-type", "text/plain; charset=utf-8"}};
  missing.owned_body = "nao encontrado";
  return missing;
}

}  // namespace assets
}  // namespace launcher
