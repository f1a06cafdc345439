// The document readers: both record forms, and the exact error texts the log shows.
#include <gtest/gtest.h>

#include "patchcore/documents/records.h"

namespace {

using namespace patchcore;

// Returns "<ok>" for text that was accepted, so an unexpected success shows up as a plain mismatch
// in EXPECT_EQ and error() is not asked of a good result.
template <class R>
std::string error_of(std::string text) {
  auto r = R::from_json(text);
  return r.ok() ? std::string("<ok>") : r.error();
}

// A record may be an object with named members or an array in field order. Members the object form
// does not know, such as "extra", are passed over, and full and full_cliver may be absent.
TEST(PatchDocuments, LatestInBothForms) {
  auto obj = Latest::from_json(
      R"({"cliver": 7, "version": "1.4.2", "date": "d", "manifest": "manifests/7.json", "extra": [1, {"a": null}]})");
  ASSERT_TRUE(obj.ok()) << obj.error();
  EXPECT_EQ(obj.value().cliver, 7u);
  EXPECT_FALSE(obj.value().full);
  EXPECT_FALSE(obj.value().full_cliver);

  // The array has five of its six elements: the last may be left off, while four are refused in
  // the table below. The leading zero of "01.4.2" is accepted and gone when the version is
  // printed.
  auto arr = Latest::from_json(R"([7, "01.4.2", "d", "manifests/7.json", {"name": "f.zip", "size": 5, "sha256": "ab"}])");
  ASSERT_TRUE(arr.ok()) << arr.error();
  EXPECT_EQ(arr.value().version.to_string(), "1.4.2");
  ASSERT_TRUE(arr.value().full);
  EXPECT_EQ(arr.value().full->size, 5u);

  // An explicit null reads the same as a member that is not there.
  auto nulls = Latest::from_json(R"({"cliver": 7, "version": "1.0.0", "date": "d", "manifest": "m", "full": null,
                                     "full_cliver": null})");
  ASSERT_TRUE(nulls.ok());
  EXPECT_FALSE(nulls.value().full);
}

// The texts are compared whole, position included. Columns start at 1 and restart after a line
// break, and empty input gives column 0. The place depends on the fault: a missing field is
// reported at the closing brace (column 50 in the first case), a number out of range at its last
// digit (column 21 for 4294967296). A leading byte order mark is refused here, unlike in
// version.ini.
TEST(PatchDocuments, ReadingErrorsNameTheFaultAndItsPlace) {
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {R"({"version": "1.0.0", "date": "d", "manifest": "m"})", "missing field `cliver` at line 1 column 50"},
      {R"({"cliver": 1, "cliver": 2})", "duplicate field `cliver` at line 1 column 23"},
      {R"([7, "1.0.0", "d", "m"])", "invalid length 4, expected struct Latest with 6 elements at line 1 column 22"},
      {R"([7, "1.0.0", "d", "m", null, null, 3])", "trailing characters at line 1 column 35"},
      {R"([7, "1.0.0", "d", "m",])", "trailing comma at line 1 column 23"},
      {R"("text")", "invalid type: string \"text\", expected struct Latest at line 1 column 6"},
      {"\xEF\xBB\xBF{}", "expected value at line 1 column 1"},
      {R"([1, "1.0.0", "d", "m", null] x)", "trailing characters at line 1 column 30"},
      {R"({"cliver": 4294967296})", "invalid value: integer `4294967296`, expected u32 at line 1 column 21"},
      {R"({"cliver": -1})", "invalid value: integer `-1`, expected u32 at line 1 column 13"},
      {R"({"cliver": 1.5})", "invalid type: floating point `1.5`, expected u32 at line 1 column 14"},
      {R"({"cliver": "7"})", "invalid type: string \"7\", expected u32 at line 1 column 14"},
      {R"({"cliver": 1, "version": 1})", "invalid type: integer `1`, expected a string at line 1 column 26"},
      {R"({"cliver": 1, "version": "1.2"})", "versao invalida: 1.2 at line 1 column 30"},
      {"{\"cliver\": 1,\n \"date\": \"a\\qb\"}", "invalid escape at line 2 column 13"},
      {R"({"date": "\ud800"})", "lone leading surrogate in hex escape at line 1 column 16"},
      {"{\"date\": \"a\x01\"}", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 12"},
      {"{\"date\": \"\xff\"}", "invalid unicode code point at line 1 column 11"},
      {R"({"cliver": 1)", "EOF while parsing an object at line 1 column 12"},
      {"", "EOF while parsing a value at line 1 column 0"},
      {R"({"x": [1, 2)", "EOF while parsing a list at line 1 column 11"},
      {R"({1: 2})", "key must be a string at line 1 column 2"},
      {R"({"x" 2})", "expected `:` at line 1 column 6"},
      {R"({"x": 01})", "invalid number at line 1 column 7"},
  };
  for (const Case& c : cases) EXPECT_EQ(error_of<Latest>(c.text), c.message) << c.text;
}

TEST(PatchDocuments, UnknownMembersAreSkippedAtAnyDepth) {
  // 300 nested arrays under an unknown name. Skipping must get through them, so a lower limit on
  // nesting depth would break this test.
  const std::string deep = std::string(300, '[') + std::string(300, ']');
  auto skipped = Latest::from_json(R"({"cliver": 1, "version": "1.0.0", "date": "d", "manifest": "m", "x": )" + deep + "}");
  EXPECT_TRUE(skipped.ok()) << skipped.error();
}

// A null patch is accepted, yet deleted has to be present. In the array form, the doubled
// backslash of the JSON text is one backslash in the path, and the reader leaves it as it is.
TEST(PatchDocuments, ReleaseManifestAndFileEntry) {
  EXPECT_EQ(error_of<Release>(R"({"cliver": 2, "version": "1.0.0", "date": "d", "notes": "n", "patch": null})"),
            "missing field `deleted` at line 1 column 75");
  auto rel = Release::from_json(R"([2, "1.0.0", "d", "n", null, ["a.bin", "b\\c.bin"]])");
  ASSERT_TRUE(rel.ok()) << rel.error();
  EXPECT_EQ(rel.value().deleted, (std::vector<std::string>{"a.bin", "b\\c.bin"}));

  // Out of order, and a path given twice: sorted by bytes, the later entry kept.
  const auto listed = [](const std::string& files) {
    std::vector<std::string> out;
    // Checked with EXPECT and an if, because gtest's ASSERT macros return without a value and
    // cannot be used in a lambda that returns one.
    auto m = Manifest::from_json(R"({"cliver": 3, "version": "1.0.0", "files": {)" + files + "}}");
    EXPECT_TRUE(m.ok()) << m.error();
    if (m.ok()) {
      for (const ManifestFile& f : m.value().files) out.push_back(f.path + "=" + f.entry.sha256);
    }
    return out;
  };
  using Texts = std::vector<std::string>;
  // File entries have two forms as well: the array is the digest followed by the size. The later
  // "b" replaces the earlier one even though their forms differ.
  EXPECT_EQ(listed(R"("b": ["hb", 2], "a": {"sha256": "x", "size": 1}, "b": {"sha256": "hb2", "size": 3})"),
            (Texts{"a=x", "b=hb2"}));
  // Byte order puts the capital first: B is 0x42 and a is 0x61. Three entries for "a" leave the
  // last, 5, and the duplicates need not be neighbours.
  EXPECT_EQ(listed(R"("a": ["1", 1], "B": ["2", 2], "a": ["3", 3], "c": ["4", 4], "a": ["5", 5], "B": ["6", 6])"),
            (Texts{"B=6", "a=5", "c=4"}));
  // This input is already in order, so the duplicate has to be dropped even when there is nothing
  // to sort.
  EXPECT_EQ(listed(R"("a": ["1", 1], "b": ["2", 2], "b": ["3", 3])"), (Texts{"a=1", "b=3"}));
  EXPECT_EQ(listed(""), Texts{});
  // Sizes are unsigned 64-bit numbers, so a negative one is a reading error and does not wrap
  // around.
  EXPECT_EQ(error_of<Manifest>(R"({"cliver": 3, "version": "1.0.0", "files": {"a": {"sha256": "x", "size": -1}}})"),
            "invalid value: integer `-1`, expected u64 at line 1 column 75");
}

TEST(PatchDocuments, LauncherConfigNewsAndNotes) {
  // base_urls must be present but may be empty; status_url is optional.
  auto cfg = LauncherConfig::from_json(R"({"base_urls": []})");
  ASSERT_TRUE(cfg.ok());
  EXPECT_FALSE(cfg.value().status_url);
  EXPECT_EQ(error_of<LauncherConfig>(R"({"status_url": "https://s"})"), "missing field `base_urls` at line 1 column 27");

  // The kind is written here as an object with one null member, which reads as the plain variant.
  // Leaving out assets gives an empty map, and leaving out cover gives none.
  const std::string post = R"({"slug": "s", "kind": {"warn": null}, "title": "t", "date": "d", "body": "news/files/b.md"})";
  auto news = NewsIndex::from_json(R"({"format": 1, "generated": "g", "posts": [)" + post + "]}");
  ASSERT_TRUE(news.ok()) << news.error();
  EXPECT_EQ(news.value().posts[0].kind, NewsKind::Warn);
  EXPECT_TRUE(news.value().posts[0].assets.empty());
  EXPECT_FALSE(news.value().posts[0].cover);
  // This post also lacks its title, date and body, but the unknown kind is reported first because
  // it fails as soon as it is read.
  EXPECT_EQ(error_of<NewsIndex>(R"({"format": 1, "generated": "g", "posts": [{"slug": "s", "kind": "promo"}]})"),
            "unknown variant `promo`, expected one of `news`, `event`, `warn`, `patch` at line 1 column 71");
  // Assets may be left out but not be null. Only part of the message is matched, so the position
  // in this wrapped literal does not matter.
  EXPECT_NE(error_of<NewsIndex>(R"({"format": 1, "generated": "g", "posts": [{"slug": "s", "kind": "news", "title": "t",
      "date": "d", "body": "b", "assets": null}]})")
                .find("invalid type: null, expected a map"),
            std::string::npos);

  const std::vector<NoteItem> notes = {{7, "1.4.2", "2026-01-01", "linha \"1\"\n"}, {8, "1.5.0", "d", ""}};
  // The cached text has no spaces, keeps this member order and escapes the quotes and the line
  // break. Reading it back must give the same notes.
  const std::string cached = NoteItem::list_to_json(notes);
  EXPECT_TRUE(cached.starts_with(R"([{"cliver":7,"version":"1.4.2","date":"2026-01-01","notes":"linha \"1\"\n"},)"))
      << cached;
  auto back = NoteItem::list_from_json(cached);
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_EQ(back.value()[0].notes, notes[0].notes);
  EXPECT_EQ(error_of<Signed>("[\"only payload\"]"), "invalid length 1, expected struct Signed with 2 elements at line 1 column 16");
  auto not_list = NoteItem::list_from_json("{}");
  EXPECT_EQ(not_list.error(), "invalid type: map, expected a sequence at line 1 column 2");
}

}  // namespace
