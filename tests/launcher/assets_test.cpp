#include "assets.h"

#include <gtest/gtest.h>

#include "TempFolder.h"

namespace launcher {
namespace {

// Built from pointer and length, so zero bytes inside an image do not cut the text short.
std::string body(const SchemeResponse& r) {
  const auto bytes = r.bytes();
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

class SchemeTest : public ::testing::Test {
protected:
  // Must stay declared before the two paths below, which are initialised from it in order.
  testsupport::TempFolder dir;
  std::filesystem::path feed = dir.Path() / "launcher_cache" / "feed";
  std::filesystem::path news = dir.Path() / "launcher_cache" / "news";
  // 63 + 1 = 64 characters, the length of a SHA-256 digest in hex; the refused names below are one
  // shorter and one longer.
  std::string hex = std::string(63, 'a') + "0";

  SchemeResponse get(const std::string& uri) { return assets::serve(uri, feed, news); }
};

TEST_F(SchemeTest, ServesThePageFiles) {
  // An empty path, bare slashes and another host all lead to the index page.
  for (const char* uri : {"zef://app/index.html", "zef://app/", "zef://app", "zef://app///", "zef://other/index.html"}) {
    const auto r = get(uri);
    EXPECT_EQ(r.status, 200) << uri;
    EXPECT_EQ(r.header("content-type"), "text/html; charset=utf-8") << uri;
    EXPECT_EQ(r.header("cache-control"), "no-store");
    EXPECT_NE(body(r).find("<html"), std::string::npos);
  }
  EXPECT_EQ(get("zef://app/app.css?v=2").header("content-type"), "text/css; charset=utf-8");
  EXPECT_EQ(get("zef://app/app.js").header("content-type"), "text/javascript; charset=utf-8");
  EXPECT_EQ(get("zef://app/assets/bg_battle.jpg").header("content-type"), "image/jpeg");
  // A PNG file starts with the byte 0x89, so the letters are read from position 1.
  EXPECT_EQ(body(get("zef://app/assets/zef_mark.png")).substr(1, 3), "PNG");
}

TEST_F(SchemeTest, UnknownPathsGetThePlain404) {
  // Names match by exact case, and an escaped slash (%2F) does not stand for a real one.
  for (const char* uri : {"zef://app/APP.CSS", "zef://app/assets%2Fbg_battle.jpg", "zef://app/../etc/passwd",
                          "zef://app/launcher.json"}) {
    const auto r = get(uri);
    EXPECT_EQ(r.status, 404) << uri;
    EXPECT_EQ(r.header("content-type"), "text/plain; charset=utf-8");
    // A header that is absent reads as an empty string.
    EXPECT_EQ(r.header("cache-control"), "");
    EXPECT_EQ(body(r), "nao encontrado");
  }
}

TEST_F(SchemeTest, CachedImagesNeedTheirDigestNameAndTheirOwnFolder) {
  dir.Write("launcher_cache/news/" + hex + ".png", "news-bytes");
  dir.Write("launcher_cache/feed/" + hex + ".jpg", "feed-bytes");
  // This file and the next exist on disk, so their 404 comes from the path rules and not from a
  // missing file.
  dir.Write("launcher_cache/news/" + hex + ".jpeg", "x");
  dir.Write("launcher_cache/news/sub/" + hex + ".png", "x");

  const auto news_image = get("zef://app/cache/news/" + hex + ".png");
  EXPECT_EQ(news_image.status, 200);
  EXPECT_EQ(news_image.header("content-type"), "image/png");
  EXPECT_EQ(body(news_image), "news-bytes");
  EXPECT_EQ(body(get("zef://app/cache/feed/" + hex + ".jpg")), "feed-bytes");

  const std::string refused[] = {
      "cache/feed/" + hex + ".png",                 // only in the news folder
      "cache/news/" + hex + ".jpg",                 // only in the feed folder
      "cache/news/" + std::string(63, 'a') + "A.png",
      "cache/news/" + hex + ".jpeg",
      "cache/news/" + hex.substr(1) + ".png",
      "cache/news/" + hex + "0.png",
      "cache/news/sub/" + hex + ".png",
      "cache/news/" + std::string(64, 'b') + ".png",  // valid name, no file
  };
  for (const auto& path : refused) EXPECT_EQ(get("zef://app/" + path).status, 404) << path;
}

TEST(ContentType, ByLastExtensionIgnoringCase) {
  // Only the text after the last dot counts: "a.tar.gz" is looked up as "gz", which has no type of
  // its own and gets the general one.
  const std::pair<const char*, const char*> cases[] = {
      {"a.JS", "text/javascript; charset=utf-8"}, {"a.htm", "text/html; charset=utf-8"},
      {"a.json", "application/json"},             {"a.jpeg", "image/jpeg"},
      {"a.webp", "image/webp"},                   {"a.svg", "image/svg+xml"},
      {"a.ico", "image/x-icon"},                  {"a.gif", "image/gif"},
      {"a.", "application/octet-stream"},         {"noext", "application/octet-stream"},
      {"a.tar.gz", "application/octet-stream"},
  };
  for (const auto& [path, type] : cases) EXPECT_EQ(assets::content_type(path), type) << path;
}

}  // namespace
}  // namespace launcher
