/*
 * Checks two address filters: is_external_url decides what may be opened outside the launcher,
 * navigation_allowed where the page itself may go. The first takes http and https in any letter
 * case but refuses missing hosts, blanks, control characters and quotes; the second wants one
 * exact, case-sensitive prefix.
 */
#include "external_url.h"

#include <gtest/gtest.h>

namespace launcher {
namespace {

TEST(ExternalUrl, WebAddressesOnly) {
  const std::string base = "https://example.org/";
  // The length limit is tried on both sides: base has 20 characters, so 2028 more make 2048, which
  // passes, and 2029 make 2049, which does not.
  const std::pair<std::string, bool> cases[] = {
      {"https://example.org/noticias", true},
      {"HTTP://Example.org", true},
      {base + std::string(2048 - base.size(), 'a'), true},
      {base + std::string(2049 - base.size(), 'a'), false},
      {"https://", false},
      {"http://", false},
      {"https:///etc/passwd", false},
      {"https://a b/", false},
      {"https://a/\tb", false},
      {"https://a/\"b", false},
      {"https://a/\xC2\xA0" "b", false},   // no-break space
      {"https://a/\xE2\x80\xA8", false},   // line separator
      {"https://a/\x7F", false},
      {"ftp://example.org/", false},
      {"file:///etc/passwd", false},
      {"zef://app/index.html", false},
      {"javascript:alert(1)", false},
      {"https://a/\xC3\xA9", true},
  };
  for (const auto& [address, expected] : cases)
    EXPECT_EQ(ipc::is_external_url(address), expected) << address;
}

TEST(NavigationFilter, OnlyThePagesOwnScheme) {
  EXPECT_TRUE(navigation_allowed("zef://app/index.html"));
  EXPECT_TRUE(navigation_allowed("zef://app/"));
  // The slash after "app" is part of the prefix; without it a longer host that begins with "app"
  // would match too.
  EXPECT_FALSE(navigation_allowed("zef://app"));
  EXPECT_FALSE(navigation_allowed("ZEF://app/index.html"));
  EXPECT_FALSE(navigation_allowed("zef://other/index.html"));
  EXPECT_FALSE(navigation_allowed("https://example.org/"));
  EXPECT_FALSE(navigation_allowed("about:blank"));
}

}  // namespace
}  // namespace launcher
