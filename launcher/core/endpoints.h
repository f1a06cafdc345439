#pragma once
// Where the launcher fetches from: the update server's base URLs and the status URL, from
// the command line, the signed "launcher.json" or the built-in defaults.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "patchcore/documents/records.h"
#include "patchcore/remote/http_remote.h"
#include "patchcore/remote/remote.h"
#include "patchcore/sign/signed.h"

namespace launcher {

// "ZefLauncher/1.0.0"
std::string user_agent();
inline constexpr const char* kLauncherVersion = "1.0.0";

// Deployment configuration: the product's update server and status endpoint.
inline constexpr const char* kDefaultBaseUrl = "https://updates.zefonline.com.br/";
inline constexpr const char* kDefaultStatusUrl = "https://status.zefonline.com.br/api/status";
// The game's web site, opened by the page's "Site" tab.
inline constexpr const char* kGameSite = "https://zefonline.com.br/";

// A remote over the base URLs with the launcher's user agent and the fast path for
// "latest.json", without a bandwidth limit.
std::unique_ptr<patchcore::remote::HttpRemote> build_http_remote(const std::vector<std::string>& base_urls);

namespace update {

std::optional<std::string> url_origin(std::string_view text);
std::optional<std::string> normalize_base_url(std::string_view text);
std::vector<std::string> normalize_base_urls(const std::vector<std::string>& texts);
std::vector<std::string> choose_base_urls(const std::optional<std::string>& command_line,
                                          const std::optional<std::string>& config_bytes,
                                          const patchcore::sign::VerifyingKey& key);
std::string choose_status_url(const std::optional<patchcore::LauncherConfig>& config);

// A remote over the base URLs with the launcher's user agent, for the news thread and each
// opened post.
std::shared_ptr<const patchcore::remote::Remote> news_remote(const std::vector<std::string>& base_urls);

}  // namespace update
}  // namespace launcher
