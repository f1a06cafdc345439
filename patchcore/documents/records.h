#pragma once
// The records of the update server's signed documents and of the launcher's own signed
// configuration, with their readers. Every reader accepts exactly one JSON value in object
// or array form; see json/reader.h for the rules and the error texts.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "patchcore/json/reader.h"
#include "patchcore/release/version.h"

namespace patchcore {

// The signed envelope: the record's JSON text and the Base64 Ed25519 signature over it.
// The payload is unescaped where it stands in the document's own bytes and views them: a
// manifest's payload is most of its document, and a copy of it would be fresh memory.
struct Signed {
  std::string_view payload;
  std::string sig;
  static json::Parsed<Signed> from_json(std::string& bytes);
};

// An archive on the update server.
struct ZipRef {
  std::string name;
  std::uint64_t size = 0;
  std::string sha256;
};

// One file of a manifest.
struct FileEntry {
  std::string sha256;
  std::uint64_t size = 0;
};

// "latest.json".
struct Latest {
  std::uint32_t cliver = 0;
  Version version;
  std::string date;
  std::string manifest;
  std::optional<ZipRef> full;
  std::optional<std::uint32_t> full_cliver;
  static json::Parsed<Latest> from_json(std::string_view payload);
};

// "releases/{cliver}.json".
struct Release {
  std::uint32_t cliver = 0;
  Version version;
  std::string date;
  std::string notes;
  std::optional<ZipRef> patch;
  std::vector<std::string> deleted;
  static json::Parsed<Release> from_json(std::string_view payload);
};

// One file of a manifest: its path text as listed, and what the file holds.
struct ManifestFile {
  std::string path;
  FileEntry entry;
};

// "manifests/{cliver}.json". The files are a flat map: ordered by the path texts' bytes,
// each path once (of a path listed twice, the later entry). A manifest of a large game
// folder lists a hundred thousand files; one vector holds them without a node each, and
// the run's index takes their texts over without copying them.
struct Manifest {
  std::uint32_t cliver = 0;
  Version version;
  std::vector<ManifestFile> files;
  static json::Parsed<Manifest> from_json(std::string_view payload);
};

// The payload of the launcher's signed "launcher.json".
struct LauncherConfig {
  std::vector<std::string> base_urls;
  std::optional<std::string> status_url;
  static json::Parsed<LauncherConfig> from_json(std::string_view payload);
};

// What a news post announces. Compare by name, never by value, with other lists.
enum class NewsKind { News = 0, Event = 1, Warn = 2, Patch = 3 };

struct NewsPost {
  std::string slug;
  NewsKind kind = NewsKind::News;
  std::string title;
  std::string date;
  std::optional<std::string> summary;
  std::optional<std::string> cover;
  std::string body;
  std::map<std::string, std::string> assets;
  std::optional<std::string> url;
};

// The payload of the signed "news/index.json".
struct NewsIndex {
  std::uint32_t format = 0;
  std::string generated;
  std::vector<NewsPost> posts;
  static json::Parsed<NewsIndex> from_json(std::string_view payload);
};

// One entry of the launcher's release-notes cache "launcher_cache/notes.json".
struct NoteItem {
  std::uint32_t cliver = 0;
  std::string version;
  std::string date;
  std::string notes;
  static json::Parsed<std::vector<NoteItem>> list_from_json(std::string_view bytes);
  // The cache's compact form: an array of objects, members in field order.
  static std::string list_to_json(const std::vector<NoteItem>& items);
};

namespace release {
// The reader of every version field: a JSON string parsed as a Version; a bad text fails
// the document with "versao invalida: " and the text.
Version deserialize_version(json::Reader& reader);
}  // namespace release

}  // namespace patchcore
