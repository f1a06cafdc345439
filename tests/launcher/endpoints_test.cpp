/*
 * Checks how server addresses are cleaned up and chosen. Base addresses are trimmed, checked and
 * ended with a slash, and the choosing functions fall back to the built-in defaults when what they
 * are given is unusable.
 */
#include "endpoints.h"

#include <gtest/gtest.h>

namespace launcher::update {
namespace {

TEST(Endpoints, BaseUrlsAreTrimmedCheckedAndEndInASlash) {
  const std::string long_base = "https://h/" + std::string(2048 - 10, 'a');
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"  https://updates.example/zef \t", "https://updates.example/zef/"},
      {"HTTP://Example.org/", "HTTP://Example.org/"},
      {"http://127.0.0.1:8080?x", "http://127.0.0.1:8080?x/"},
      {long_base, long_base + "/"},
      {long_base + "a", std::nullopt},
      {"ftp://example.org/", std::nullopt},
      {"https://", std::nullopt},
      {"https://user@host/", std::nullopt},
      {"https://host/a b", std::nullopt},
      {"https:///path", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(normalize_base_url(text), expected) << text;
  // The scheme is lowered but the host keeps its case.
  EXPECT_EQ(url_origin("HTTPS://Host:1/x"), "https://Host:1");
  // A bad entry is dropped and the others keep their order.
  EXPECT_EQ(normalize_base_urls({"https://a/", "bad", "https://b"}), (std::vector<std::string>{"https://a/", "https://b/"}));
}

TEST(Endpoints, ChoiceFallsBackSilently) {
  const patchcore::sign::VerifyingKey key{};
  EXPECT_EQ(choose_base_urls(std::string(" https://cli "), std::nullopt, key), std::vector<std::string>{"https://cli/"});
  EXPECT_EQ(choose_base_urls(std::string("ftp://cli"), std::string("not signed"), key),
            std::vector<std::string>{kDefaultBaseUrl});
  EXPECT_EQ(choose_status_url(std::nullopt), kDefaultStatusUrl);
  patchcore::LauncherConfig config;
  config.status_url = " http://status.example/api/status ";
  EXPECT_EQ(choose_status_url(config), "http://status.example/api/status");
  config.status_url = "javascript:alert(1)";
  EXPECT_EQ(choose_status_url(config), kDefaultStatusUrl);
  EXPECT_EQ(user_agent(), "ZefLauncher/1.0.0");
}

}  // namespace
}  // namespace launcher::update
