// The news index rules, asset paths, displayed dates and the feed's order.
#include <gtest/gtest.h>

#include "patchcore/news/asset_path.h"
#include "patchcore/news/post_date.h"
#include "patchcore/news/validation.h"

namespace {

using namespace patchcore;
using namespace patchcore::news;

// Holds the news rules to fixed inputs: slugs, whole indexes, asset paths, dates and feed order.
// The index cases start from post, which gives a valid entry, and change a field or two, so that
// the text from validation_error can be traced to that change. Dates are shown at -03:00, and the
// year limits apply after the move to that zone. The hash has to be defined before the two paths,
// which are built from it at start-up.
const std::string kHash(64, 'a');
const std::string kBody = "news/files/" + kHash + ".md";
const std::string kImage = "news/files/" + kHash + ".png";

// Cover, summary, link and assets stay unset; with a good slug the result passes validation as it
// is.
NewsPost post(std::string slug, NewsKind kind = NewsKind::News) {
  NewsPost p;
  p.slug = std::move(slug);
  p.kind = kind;
  p.title = "Titulo";
  p.date = "2025-06-10T12:00:00-03:00";
  p.body = kBody;
  return p;
}

std::string validation_error(std::vector<NewsPost> posts, std::uint32_t format = 1) {
  NewsIndex index{format, "g", std::move(posts)};
  const auto result = validate_index(index);
  return result.ok() ? "<ok>" : result.error().text();
}

// Repeats pieces of several bytes, which the std::string fill constructor can't do. The limits
// count characters, so 120 times é is 240 bytes and still fits a title.
std::string repeat(const std::string& piece, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}

// Lengths 3 to 80 pass. Outside patch notes a slug has lowercase letters, digits and inner
// hyphens, and the prefix "patch-" is refused, though "patch" and "patchnotes" are fine. A patch
// slug is "patch-" and numbers joined by single dots, so "patch-1..2" and "patch-1." fail on an
// empty number.
TEST(NewsSlugs, FollowTheRuleOfTheirKind) {
  struct Case {
    std::string slug;
    NewsKind kind;
    bool valid;
  } cases[] = {
      {"ab", NewsKind::News, false},          {std::string(81, 'a'), NewsKind::News, false},
      {"abc", NewsKind::News, true},          {std::string(80, 'a'), NewsKind::Event, true},
      {"-abc", NewsKind::News, false},        {"abc-", NewsKind::Warn, false},
      {"-abc", NewsKind::Patch, false},       {"patch-1-", NewsKind::Patch, false},
      {"a--b", NewsKind::News, true},         {"Noticia-1", NewsKind::News, false},
      {"nota_1", NewsKind::News, false},      {"nota.1", NewsKind::News, false},
      {"nota.1", NewsKind::Patch, false},     {"patch-1.4.2", NewsKind::Patch, true},
      {"patch-1", NewsKind::Patch, true},     {"patch-10.0.0.7", NewsKind::Patch, true},
      {"patch-", NewsKind::Patch, false},     {"1.4.2", NewsKind::Patch, false},
      {"patch-1..2", NewsKind::Patch, false}, {"patch-1.", NewsKind::Patch, false},
      {"patch-x1", NewsKind::Patch, false},   {"patch-a", NewsKind::Patch, false},
      {"patch-notes", NewsKind::News, false}, {"patch", NewsKind::News, true},
      {"patchnotes", NewsKind::News, true},   {"patch-1.4.2", NewsKind::Event, false},
  };
  for (const auto& c : cases) EXPECT_EQ(check_slug(c.slug, c.kind), c.valid) << c.slug;
}

TEST(NewsIndexValidation, ReportsTheFirstBrokenRuleWithItsMessage) {
  const auto with = [](auto change) {
    NewsPost p = post("nota");
    change(p);
    return p;
  };
  struct Case {
    std::vector<NewsPost> posts;
    std::string message;
  } cases[] = {
      {{}, "<ok>"},
      {{post("ok-1"), post("ok-2")}, "<ok>"},
      {{post("Nope")}, "slug invalido: 'Nope'"},
      {{post("dup"), post("dup")}, "slug repetido: 'dup'"},
      {{with([](auto& p) { p.slug = "dup"; p.title = " "; }), post("dup")}, "titulo invalido em 'dup'"},
      {{with([](auto& p) { p.title = " \t\u3000"; })}, "titulo invalido em 'nota'"},
      {{with([](auto& p) { p.title = repeat("\u00e9", 120); })}, "<ok>"},
      {{with([](auto& p) { p.title = repeat("\u00e9", 121); })}, "titulo invalido em 'nota'"},
      {{with([](auto& p) { p.summary = repeat("\u00e7", 300); })}, "<ok>"},
      {{with([](auto& p) { p.summary = std::string(301, 'x'); })}, "resumo longo demais em 'nota'"},
      {{with([](auto& p) { p.summary = ""; })}, "<ok>"},
      {{with([](auto& p) { p.date = "2025-06-10"; })}, "data invalida em 'nota': 'T' esperado entre data e hora"},
      {{with([](auto& p) { p.date = "2025-02-29T00:00:00Z"; })}, "data invalida em 'nota': dia ou mes fora do calendario"},
      {{with([](auto& p) { p.date = "9999-12-31T23:00:00-05:00"; })},
       "data invalida em 'nota': ano fora de 0000..9999 em -03:00"},
      {{with([](auto& p) { p.body = kImage; })}, "corpo invalido em 'nota': " + kImage},
      {{with([](auto& p) { p.cover = kBody; })}, "capa invalida em 'nota': " + kBody},
      {{with([](auto& p) { p.cover = "news/files/" + std::string(64, 'A') + ".png"; })},
       "capa invalida em 'nota': news/files/" + std::string(64, 'A') + ".png"},
      {{with([](auto& p) { p.cover = "news/files/" + std::string(63, 'a') + ".png"; })},
       "capa invalida em 'nota': news/files/" + std::string(63, 'a') + ".png"},
      {{with([](auto& p) { p.cover = kImage; p.assets = {{"x y", kImage}, {"z", "img.png"}}; })},
       "imagem invalida em 'nota': img.png"},
      {{with([](auto& p) { p.assets = {{"any key at all", kImage}}; })}, "<ok>"},
      {{with([](auto& p) { p.url = "ftp://x"; })}, "link invalido em 'nota': ftp://x"},
      {{with([](auto& p) { p.url = "HTTP://x"; })}, "link invalido em 'nota': HTTP://x"},
      {{with([](auto& p) { p.url = "http://"; })}, "<ok>"},
      {{with([](auto& p) { p.url = "https://"; })}, "<ok>"},
  };
  for (const auto& c : cases) EXPECT_EQ(validation_error(c.posts), c.message) << c.message;
  // The slug is bad too, but the format is checked before the posts.
  EXPECT_EQ(validation_error({post("Bad")}, 2), "formato de noticias nao suportado: 2");
}

TEST(NewsAssetPaths, ParseOnlyTheExactGrammar) {
  const auto name = parse_asset_path(kImage);
  ASSERT_TRUE(name);
  EXPECT_EQ(name->hash, kHash);
  EXPECT_EQ(name->extension, "png");
  // The list's type is deduced, so its elements must share one type, hence the explicit
  // std::string. The last path fails because its hash has 65 characters.
  for (const std::string& bad : {"news/files/" + kHash, "news/files/" + kHash + ".jpeg", "news/files/" + kHash + ".md.md",
                                "/news/files/" + kHash + ".md", "news/files/" + kHash + ".MD", std::string("news/files/"),
                                "news/files/" + kHash + "0.md"})
    EXPECT_FALSE(parse_asset_path(bad)) << bad;

  const std::string bytes = "\x89PNG image bytes";
  const std::string hash = sha256_hex(bytes);
  EXPECT_EQ(sha256_hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_TRUE(asset_hash_matches("news/files/" + hash + ".md", bytes));  // the extension is not checked
  // The bytes do match this hash; it fails because .jpeg isn't an accepted extension, so the path
  // doesn't parse.
  EXPECT_FALSE(asset_hash_matches("news/files/" + hash + ".jpeg", bytes));
  EXPECT_FALSE(asset_hash_matches("news/files/" + hash + ".png", bytes + "x"));
}

// Fractions are cut: 00:30:00.900Z goes back three hours to 21:30:00 on the day before. 02:30Z on
// 1 March lands on 28 or 29 February, depending on the leap year. 10:00 at +14:00 is 20:00Z the
// day before, so 17:00 is shown. Year 0 sets the lower edge: 03:00:00Z on its first day is shown,
// and one second less is refused.
TEST(NewsDates, DisplayInMinusThreeAndRejectWhatIsNoDate) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"2025-06-10T12:00:00-03:00", "2025-06-10T12:00:00-03:00"},
      {"2025-06-10T00:30:00.900Z", "2025-06-09T21:30:00-03:00"},
      {"2025-03-01T02:30:00Z", "2025-02-28T23:30:00-03:00"},
      {"2024-03-01T02:30:00z", "2024-02-29T23:30:00-03:00"},
      {"0000-01-01T03:00:00Z", "0000-01-01T00:00:00-03:00"},
      {"2025-01-01t10:00:00+14:00", "2024-12-31T17:00:00-03:00"},
  };
  for (const auto& c : cases) {
    const auto shown = format_post_date(c.in);
    ASSERT_TRUE(shown.ok()) << c.in << ": " << shown.error().text();
    EXPECT_EQ(*shown, c.out);
  }
  for (const char* bad_text : {"", "2025-06-10 12:00:00Z", "2025-06-10T12:00Z", "2025-06-10T12:00:00", "2025-13-01T00:00:00Z",
                                "2025-06-10T24:00:00Z", "2025-06-10T12:00:60Z", "2025-06-10T12:00:00.Z",
                                "2025-06-10T12:00:00+0300", "2025-06-10T12:00:00Zx", "0000-01-01T02:59:59Z",
                                "+2025-06-10T12:00:00Z"}) {
    const std::string bad = bad_text;
    const auto shown = format_post_date(bad);
    ASSERT_FALSE(shown.ok()) << bad;
    // Compares the start of the message alone; the reason after the colon is left open.
    EXPECT_EQ(shown.error().text().rfind("data invalida '" + bad + "': ", 0), 0u) << shown.error().text();
  }
}

// Order goes by instant, not by text: midnight at -03:00 is 03:00Z and so newer than 02:00Z.
// a-post and b-post are both 12:00Z, so the greater slug leads, and half a second puts fraction
// before them. An unreadable date goes last without stopping the sort.
TEST(NewsOrder, NewestFirstThenGreaterSlug) {
  auto dated = [](std::string slug, std::string date) {
    NewsPost p = post(std::move(slug));
    p.date = std::move(date);
    return p;
  };
  std::vector<NewsPost> posts = {
      dated("utc-two", "2025-01-02T02:00:00Z"),       dated("brt-midnight", "2025-01-02T00:00:00-03:00"),
      dated("a-post", "2025-01-01T12:00:00Z"),        dated("b-post", "2025-01-01T09:00:00-03:00"),
      dated("broken", "not a date"),                  dated("fraction", "2025-01-01T12:00:00.5Z"),
      dated("epoch", "1970-01-01T00:00:00Z"),
  };
  sort_posts(posts);
  std::vector<std::string> slugs;
  for (const auto& p : posts) slugs.push_back(p.slug);
  EXPECT_EQ(slugs, (std::vector<std::string>{"brt-midnight", "utc-two", "fraction", "b-post", "a-post", "epoch",
                                             "broken"}));
}

}  // namespace
