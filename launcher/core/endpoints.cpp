/*
 * Decides which servers the launcher talks to and builds the HTTP clients for them. Candidate URLs
 * pass one common check, and the choosers fall back from the more specific source to the built-in
 * default, so they always return something usable.
 */
#include "endpoints.h"

#include "patchcore/remote/http_remote.h"

#include "utf8_text.h"

namespace launcher {

std::string user_agent() { return std::string("ZefLauncher/") + kLauncherVersion; }

std::unique_ptr<patchcore::remote::HttpRemote> build_http_remote(const std::vector<std::string>& base_urls) {
  auto remote = patchcore::remote::HttpRemote::make(base_urls, user_agent());
  remote->set_latest_fast_path(true);
  return remote;
}

namespace update {

namespace {

// Counted in bytes of the trimmed text, not in characters.
constexpr std::size_t kMaxUrl = 2048;

// Works on decoded code points, so Unicode spaces are caught as well as ASCII ones.
bool has_space_or_control(std::string_view text) {
  for (char32_t c : decode_utf8(text))
    if (is_unicode_space(c) || is_control(c)) return true;
  return false;
}

// Trimmed, a valid origin, short enough and clean; none otherwise.
std::optional<std::string> checked_url(std::string_view text) {
  const std::string trimmed = trim_utf8(text);
  // url_origin examines only the scheme and authority, so the whole text is scanned again to cover
  // the path and query.
  if (!url_origin(trimmed) || trimmed.size() > kMaxUrl || has_space_or_control(trimmed)) return std::nullopt;
  return trimmed;
}

}  // namespace

std::optional<std::string> url_origin(std::string_view text) {
  std::string scheme;
  std::string_view rest;
  if (istarts_with_ascii(text, "https://")) scheme = "https", rest = text.substr(8);
  else if (istarts_with_ascii(text, "http://")) scheme = "http", rest = text.substr(7);
  else return std::nullopt;
  const auto authority = rest.substr(0, rest.find_first_of("/?#"));
  if (authority.empty() || has_space_or_control(authority) || authority.find('@') != std::string_view::npos)
    return std::nullopt;
  return scheme + "://" + std::string(authority);
}

std::optional<std::string> normalize_base_url(std::string_view text) {
  auto url = checked_url(text);
  // A trailing slash marks the base as a directory. Calling back() is valid because checked_url
  // never returns an empty string.
  if (url && url->back() != '/') *url += '/';
  return url;
}

std::vector<std::string> normalize_base_urls(const std::vector<std::string>& texts) {
  std::vector<std::string> out;
  // Unusable entries are dropped and the rest keep their order, so the result can be empty.
  for (const auto& text : texts)
    if (auto url = normalize_base_url(text)) out.push_back(std::move(*url));
  return out;
}

// A valid command line URL wins and becomes the only base. An invalid one falls through to the
// config, whose URLs count only if open_signed accepts the bytes under the key and at least one
// survives the check.
std::vector<std::string> choose_base_urls(const std::optional<std::string>& command_line,
                                          const std::optional<std::string>& config_bytes,
                                          const patchcore::sign::VerifyingKey& key) {
  if (command_line)
    if (auto url = normalize_base_url(*command_line)) return {std::move(*url)};
  if (config_bytes) {
    auto config = patchcore::sign::open_signed<patchcore::LauncherConfig>(*config_bytes, key);
    if (config.ok()) {
      auto urls = normalize_base_urls(config->base_urls);
      if (!urls.empty()) return urls;
    }
  }
  return {kDefaultBaseUrl};
}

std::string choose_status_url(const std::optional<patchcore::LauncherConfig>& config) {
  if (config && config->status_url)
    if (auto url = checked_url(*config->status_url)) return *url;
  return kDefaultStatusUrl;
}

// Unlike build_http_remote, this leaves the fast path setting as HttpRemote::make made it.
std::shared_ptr<const patchcore::remote::Remote> news_remote(const std::vector<std::string>& base_urls) {
  return patchcore::remote::HttpRemote::make(base_urls, user_agent());
}

}  // namespace update
}  // namespace launcher
