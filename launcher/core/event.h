#pragma once
// The launcher's events for the page. Each becomes one compact JSON object whose first
// member is "type", and is delivered by the one-line script of `event_script_text`.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "patchcore/news/blocks.h"

namespace launcher {

enum class Phase : std::uint8_t {
  Checking = 0,
  Downloading = 1,
  Applying = 2,
  Verifying = 3,
  Ready = 4,
  Offline = 5,
  Error = 6,
  GameRunning = 7,
};

// "checking", "downloading", ..., "game_running".
std::string_view phase_word(Phase phase);

struct StateEv {
  Phase phase = Phase::Checking;
  std::string text;
  std::uint64_t done = 0;
  std::uint64_t total = 0;
  std::uint64_t speed_bps = 0;
  std::optional<std::uint64_t> eta_s;
  bool operator==(const StateEv&) const = default;
};

struct VersionEv {
  std::optional<std::string> version;
  std::uint32_t cliver = 0;
  std::optional<std::string> latest;
  bool operator==(const VersionEv&) const = default;
};

struct StatusEv {
  bool online = false;
  std::optional<std::uint32_t> players;
  bool operator==(const StatusEv&) const = default;
};

struct NoteItem {
  std::uint32_t cliver = 0;
  std::string version;
  std::string date;
  std::string notes;
  bool operator==(const NoteItem&) const = default;
};

// What a post announces, as the page names it. The engine's NewsKind lists the same words
// in another order: convert by name (`post_kind`).
enum class PostKind : std::uint8_t { News = 0, Patch = 1, Event = 2, Warn = 3 };
std::string_view post_kind_word(PostKind kind);

enum class PostState : std::uint8_t { Loading = 0, Ready = 1, Failed = 2 };
std::string_view post_state_word(PostState state);

struct FeedItem {
  PostKind kind = PostKind::News;
  std::string date;
  std::string title;
  std::optional<std::string> summary, url, image, slug;
  bool operator==(const FeedItem&) const = default;
};

// An opened post with its body as the Markdown converter's block tree.
struct PostEv {
  std::string key;
  PostKind kind = PostKind::News;
  std::string title;
  std::string date;
  std::optional<std::string> url;
  PostState state = PostState::Loading;
  std::vector<patchcore::news::Block> blocks;
  bool operator==(const PostEv&) const = default;
};

struct SettingsEv {
  nlohmann::json settings = nlohmann::json::object();
  nlohmann::json prefs = nlohmann::json::object();
  bool game_running = false;
  std::optional<std::string> read_error;
  bool saved = false;
  bool operator==(const SettingsEv&) const = default;
};

enum class ToastKind : std::uint8_t { Info, Ok, Error };

struct ToastEv {
  ToastKind kind = ToastKind::Info;
  std::string text;
  bool operator==(const ToastEv&) const = default;
};

struct NotesEv {
  std::vector<NoteItem> items;
  bool operator==(const NotesEv&) const = default;
};

struct FeedEv {
  std::vector<FeedItem> items;
  bool operator==(const FeedEv&) const = default;
};

using Event = std::variant<StateEv, VersionEv, StatusEv, NotesEv, FeedEv, PostEv, SettingsEv, ToastEv>;

// The event's "type" word.
std::string_view event_type(const Event& event);

// The compact JSON text of an event.
std::string event_json(const Event& event);

// "window.zef && window.zef.emit(<json>);"
std::string event_script_text(const Event& event);

// The script run before the page's own: the launcher version and the platform flag.
std::string initialization_script(std::string_view launcher_version);

namespace ipc {
Event make_toast(ToastKind kind, std::string_view text);
}

nlohmann::ordered_json note_item_json(const NoteItem& item);

// The page's form of a rendered body: {"t": kind word, ...members}.
nlohmann::ordered_json blocks_json(const std::vector<patchcore::news::Block>& blocks);

}  // namespace launcher
