/*
 * Reads the JSON documents into records, and writes the list of notes back to JSON. Each from_json
 * gives read_document a function that fills one record through read_record, whose table pairs a
 * field name with a presence rule and a small reader; nested values go through the helpers at the
 * top. A failure raised on the shared reader, however deep, ends the whole document, and the code
 * after such a call relies on it not returning. Number ranges, versions and news kinds are checked
 * here, while digests, dates and paths are stored as read.
 */
#include "patchcore/documents/records.h"

#include <algorithm>
#include <limits>

#include "patchcore/json/quote.h"

namespace patchcore {

namespace {

using json::FieldSpec;
using json::Presence;
using json::Reader;

constexpr std::uint64_t kU32Max = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint64_t kU64Max = std::numeric_limits<std::uint64_t>::max();
// The fewest payload bytes a manifest entry with a whole digest takes: "a":["<64 digits>",0],
constexpr std::size_t kShortestFileEntry = 74;

// The limit handed to read_unsigned is what keeps the narrowing cast lossless; with a larger one
// the high bits would be dropped silently.
std::uint32_t read_u32(Reader& r) { return static_cast<std::uint32_t>(r.read_unsigned(kU32Max, "u32")); }
std::uint64_t read_u64(Reader& r) { return r.read_unsigned(kU64Max, "u64"); }

std::vector<std::string> read_string_list(Reader& r) {
  // Looking at the first character lets a wrong type be reported as such before read_array starts.
  // An empty array gives an empty list.
  if (r.peek() != '[') r.invalid_type("a sequence");
  std::vector<std::string> out;
  r.read_array([&](std::size_t) { out.push_back(r.read_string()); });
  return out;
}

ZipRef read_zip_ref(Reader& r) {
  ZipRef z;
  json::read_record(r, "struct ZipRef",
                    {{"name", Presence::Required, [&](Reader& x) { z.name = x.read_string(); }},
                     {"size", Presence::Required, [&](Reader& x) { z.size = read_u64(x); }},
                     {"sha256", Presence::Required, [&](Reader& x) { z.sha256 = x.read_string(); }}});
  return z;
}

FileEntry read_file_entry(Reader& r) {
  FileEntry f;
  json::read_record(r, "struct FileEntry",
                    {{"sha256", Presence::Required, [&](Reader& x) { f.sha256 = x.read_string(); }},
                     {"size", Presence::Required, [&](Reader& x) { f.size = read_u64(x); }}});
  return f;
}

// The publisher writes the paths in byte order, so the check is all a manifest usually
// costs; any other order is sorted, and of a path listed twice the later entry stays.
void order_by_path(std::vector<ManifestFile>& files) {
  const auto by_path = [](const ManifestFile& a, const ManifestFile& b) { return a.path < b.path; };
  // True for equal paths as well as descending ones, so a sorted list with a duplicate (a, b, b)
  // does not pass the check below. What passes is strictly ascending.
  const auto at_or_after = [](const ManifestFile& a, const ManifestFile& b) { return !(a.path < b.path); };
  if (std::adjacent_find(files.begin(), files.end(), at_or_after) == files.end()) return;
  // The sort must be stable: equal paths have to stay in document order for the last of a run to
  // be the later entry.
  std::stable_sort(files.begin(), files.end(), by_path);
  // Keep the last of each run of equal paths.
  std::size_t kept = 0;
  // With b(1), a, b(2) the sort gives a, b(1), b(2): a stays in slot 0, b(1) is skipped because
  // its neighbour has the same path, b(2) moves to slot 1, and the list is cut to 2. Since kept
  // never passes i, a write cannot touch an entry still to be compared.
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (i + 1 < files.size() && files[i + 1].path == files[i].path) continue;
    // The test avoids moving an entry onto itself, which could leave its strings empty.
    if (kept != i) files[kept] = std::move(files[i]);
    ++kept;
  }
  files.resize(kept);
}

// Accepts a kind either as a plain word or as an object with that word as its single member name.
NewsKind read_news_kind(Reader& r) {
  static const char* const kWords[] = {"news", "event", "warn", "patch"};
  const auto from_word = [&](const std::string& word) {
    for (int i = 0; i < 4; ++i) {
      // The index is cast straight to NewsKind, so the words must stay in the order of the
      // enumerators; "warn" gives 2. The match is exact, including case.
      if (word == kWords[i]) return static_cast<NewsKind>(i);
    }
    r.fail("unknown variant `" + word + "`, expected one of `news`, `event`, `warn`, `patch`");
  };
  const char c = r.peek();
  if (c == '"') return from_word(r.read_string());
  if (c == '{') {
    // The one-member object form: {"warn": null}.
    std::optional<NewsKind> kind;
    // An object with no member fails after the loop and one with a second member fails inside it.
    // The name is judged before its value, so an unknown word is reported even when the value is
    // not null.
    r.read_object([&](const std::string& name) {
      if (kind) r.fail("expected value");
      kind = from_word(name);
      if (!r.take_null()) r.invalid_type("unit variant");
    });
    if (!kind) r.fail("expected value");
    return *kind;
  }
  // A zero character from peek is treated as the end of the input, which gets its own message.
  if (c == '\0') r.fail("EOF while parsing a value");
  r.fail("expected value");
}

// A field whose reader is not called keeps the value that NewsPost starts with.
NewsPost read_news_post(Reader& r) {
  NewsPost p;
  json::read_record(
      r, "struct NewsPost",
      {{"slug", Presence::Required, [&](Reader& x) { p.slug = x.read_string(); }},
       {"kind", Presence::Required, [&](Reader& x) { p.kind = read_news_kind(x); }},
       {"title", Presence::Required, [&](Reader& x) { p.title = x.read_string(); }},
       {"date", Presence::Required, [&](Reader& x) { p.date = x.read_string(); }},
       {"summary", Presence::Defaulted, [&](Reader& x) { p.summary = x.read_string(); }},
       {"cover", Presence::Defaulted, [&](Reader& x) { p.cover = x.read_string(); }},
       {"body", Presence::Required, [&](Reader& x) { p.body = x.read_string(); }},
       {"assets", Presence::DefaultValue,
        [&](Reader& x) {
          if (x.peek() != '{') x.invalid_type("a map");
          // A key listed twice keeps its later value.
          x.read_object([&](const std::string& key) { p.assets[key] = x.read_string(); });
        }},
       {"url", Presence::Defaulted, [&](Reader& x) { p.url = x.read_string(); }}});
  return p;
}

}  // namespace

// Turns a parse error into a failure of the surrounding document, with the version's own message;
// the dereference is reached only when parsing succeeded.
Version release::deserialize_version(json::Reader& reader) {
  const std::string text = reader.read_string();
  auto v = Version::parse(text);
  if (!v.ok()) reader.fail(v.error().display());
  return *v;
}

// Only separates the payload from its signature; nothing is verified here. The buffer is taken by
// mutable reference because the payload is read in place, so callers must not count on the bytes
// being unchanged afterwards.
json::Parsed<Signed> Signed::from_json(std::string& bytes) {
  return json::read_document<Signed>(bytes, [](Reader& r) {
    Signed s;
    json::read_record(r, "struct Signed",
                      {{"payload", Presence::Required, [&](Reader& x) { s.payload = x.read_string_in_place(); }},
                       {"sig", Presence::Required, [&](Reader& x) { s.sig = x.read_string(); }}});
    return s;
  });
}

json::Parsed<Latest> Latest::from_json(std::string_view payload) {
  return json::read_document<Latest>(payload, [](Reader& r) {
    Latest l;
    json::read_record(
        r, "struct Latest",
        {{"cliver", Presence::Required, [&](Reader& x) { l.cliver = read_u32(x); }},
         {"version", Presence::Required, [&](Reader& x) { l.version = release::deserialize_version(x); }},
         {"date", Presence::Required, [&](Reader& x) { l.date = x.read_string(); }},
         {"manifest", Presence::Required, [&](Reader& x) { l.manifest = x.read_string(); }},
         {"full", Presence::Optional, [&](Reader& x) { l.full = read_zip_ref(x); }},
         {"full_cliver", Presence::Defaulted, [&](Reader& x) { l.full_cliver = read_u32(x); }}});
    return l;
  });
}

// The deleted list is required, so a release that removes no files still has to carry an empty
// array.
json::Parsed<Release> Release::from_json(std::string_view payload) {
  return json::read_document<Release>(payload, [](Reader& r) {
    Release rel;
    json::read_record(
        r, "struct Release",
        {{"cliver", Presence::Required, [&](Reader& x) { rel.cliver = read_u32(x); }},
         {"version", Presence::Required, [&](Reader& x) { rel.version = release::deserialize_version(x); }},
         {"date", Presence::Required, [&](Reader& x) { rel.date = x.read_string(); }},
         {"notes", Presence::Required, [&](Reader& x) { rel.notes = x.read_string(); }},
         {"patch", Presence::Optional, [&](Reader& x) { rel.patch = read_zip_ref(x); }},
         {"deleted", Presence::Required, [&](Reader& x) { rel.deleted = read_string_list(x); }}});
    return rel;
  });
}

// The payload is captured only for its length, which sizes the file list. Files are collected in
// document order, duplicates included, and put in order once the record is complete.
json::Parsed<Manifest> Manifest::from_json(std::string_view payload) {
  return json::read_document<Manifest>(payload, [payload](Reader& r) {
    Manifest m;
    json::read_record(
        r, "struct Manifest",
        {{"cliver", Presence::Required, [&](Reader& x) { m.cliver = read_u32(x); }},
         {"version", Presence::Required, [&](Reader& x) { m.version = release::deserialize_version(x); }},
         {"files", Presence::Required,
          [&](Reader& x) {
            if (x.peek() != '{') x.invalid_type("a map");
            // Room for as many entries as the payload could hold, so the vector never grows:
            // each growth copied every entry into fresh memory, and the first touch of fresh
            // memory is what a large manifest costs most. Room never written is never touched.
            m.files.reserve(payload.size() / kShortestFileEntry);
            // The name arrives as a mutable reference so that the path can be moved into the entry
            // instead of copied, which matters with one string for every file.
            x.read_object([&](std::string& path) { m.files.push_back({std::move(path), read_file_entry(x)}); });
          }}});
    order_by_path(m.files);
    return m;
  });
}

json::Parsed<LauncherConfig> LauncherConfig::from_json(std::string_view payload) {
  return json::read_document<LauncherConfig>(payload, [](Reader& r) {
    LauncherConfig c;
    json::read_record(
        r, "struct LauncherConfig",
        {{"base_urls", Presence::Required, [&](Reader& x) { c.base_urls = read_string_list(x); }},
         {"status_url", Presence::Defaulted, [&](Reader& x) { c.status_url = x.read_string(); }}});
    return c;
  });
}

// The format number is stored for the caller and not compared with anything here. One malformed
// post fails the whole index, since the posts share its reader.
json::Parsed<NewsIndex> NewsIndex::from_json(std::string_view payload) {
  return json::read_document<NewsIndex>(payload, [](Reader& r) {
    NewsIndex n;
    json::read_record(
        r, "struct NewsIndex",
        {{"format", Presence::Required, [&](Reader& x) { n.format = read_u32(x); }},
         {"generated", Presence::Required, [&](Reader& x) { n.generated = x.read_string(); }},
         {"posts", Presence::Required,
          [&](Reader& x) {
            if (x.peek() != '[') x.invalid_type("a sequence");
            x.read_array([&](std::size_t) { n.posts.push_back(read_news_post(x)); });
          }}});
    return n;
  });
}

// The document is a bare array, so its type is checked here and not by read_record. The version
// stays plain text, unlike in Latest, Release and Manifest, so no version parsing can reject a
// note.
json::Parsed<std::vector<NoteItem>> NoteItem::list_from_json(std::string_view bytes) {
  return json::read_document<std::vector<NoteItem>>(bytes, [](Reader& r) {
    std::vector<NoteItem> items;
    if (r.peek() != '[') r.invalid_type("a sequence");
    r.read_array([&](std::size_t) {
      NoteItem it;
      json::read_record(
          r, "struct NoteItem",
          {{"cliver", Presence::Required, [&](Reader& x) { it.cliver = read_u32(x); }},
           {"version", Presence::Required, [&](Reader& x) { it.version = x.read_string(); }},
           {"date", Presence::Required, [&](Reader& x) { it.date = x.read_string(); }},
           {"notes", Presence::Required, [&](Reader& x) { it.notes = x.read_string(); }}});
      items.push_back(std::move(it));
    });
    return items;
  });
}

// Writes the same four fields that list_from_json requires, so a name changed in one must change
// in the other. Text goes through json::quote to keep quotation marks and line breaks from ending
// a string early; an empty list gives "[]".
std::string NoteItem::list_to_json(const std::vector<NoteItem>& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    const NoteItem& it = items[i];
    if (i > 0) out += ',';
    out += "{\"cliver\":" + std::to_string(it.cliver) + ",\"version\":" + json::quote(it.version) +
           ",\"date\":" + json::quote(it.date) + ",\"notes\":" + json::quote(it.notes) + "}";
  }
  return out + "]";
}

}  // namespace patchcore
