/*
 * Turns the launcher's typed events into the JSON and script text that the page receives.
 * event_json writes the type word, then lets a visitor add the members of whichever event the
 * variant holds, with helpers for lists, feed items and the nested block tree. The ordered JSON
 * type keeps members in the order they are assigned, which is what puts "type" first.
 */
#include "event.h"

#include <array>

namespace launcher {

using ojson = nlohmann::ordered_json;

namespace {

// Indexed by the numeric value of Phase, so the words must stay in the enum's order; a new phase
// needs its word at the same position.
constexpr std::array<std::string_view, 8> kPhaseWords{
    "checking", "downloading", "applying", "verifying", "ready", "offline", "error", "game_running"};

// Writes null for a missing value, so the member is present either way. feed_item_json instead
// leaves its missing members out.
template <typename T>
ojson optional_value(const std::optional<T>& value) {
  return value ? ojson(*value) : ojson(nullptr);
}

// Info shares the fallback after the switch, so a value outside the enum also reads "info". The
// post kind and state words below work the same way.
std::string_view toast_word(ToastKind kind) {
  switch (kind) {
    case ToastKind::Ok: return "ok";
    case ToastKind::Error: return "error";
    case ToastKind::Info: break;
  }
  return "info";
}

// Calls itself for strong, em and link nodes, whose children sit in "c"; text, code, image and
// break end the recursion. The "t" word tells the page which other members to expect.
ojson inlines_json(const std::vector<patchcore::news::Inline>& inlines) {
  using Kind = patchcore::news::Inline::Kind;
  ojson out = ojson::array();
  for (const auto& node : inlines) {
    ojson item;
    switch (node.kind) {
      case Kind::Text: item["t"] = "text"; item["s"] = node.s; break;
      case Kind::Strong: item["t"] = "strong"; item["c"] = inlines_json(node.c); break;
      case Kind::Em: item["t"] = "em"; item["c"] = inlines_json(node.c); break;
      case Kind::Code: item["t"] = "code"; item["s"] = node.s; break;
      case Kind::Link: item["t"] = "link"; item["href"] = node.href; item["c"] = inlines_json(node.c); break;
      case Kind::Image: item["t"] = "image"; item["src"] = node.src; item["alt"] = node.alt; break;
      case Kind::Break: item["t"] = "break"; break;
    }
    out.push_back(std::move(item));
  }
  return out;
}

ojson feed_item_json(const FeedItem& item) {
  ojson out;
  out["kind"] = post_kind_word(item.kind);
  out["date"] = item.date;
  out["title"] = item.title;
  if (item.summary) out["summary"] = *item.summary;
  if (item.url) out["url"] = *item.url;
  if (item.image) out["image"] = *item.image;
  if (item.slug) out["slug"] = *item.slug;
  return out;
}

// One overload per alternative of Event, so adding an event type without one here fails to
// compile. The members are appended to out, which already holds "type".
struct JsonOf {
  ojson out;

  void operator()(const StateEv& e) {
    out["phase"] = phase_word(e.phase);
    out["text"] = e.text;
    out["done"] = e.done;
    out["total"] = e.total;
    out["speed_bps"] = e.speed_bps;
    out["eta_s"] = optional_value(e.eta_s);
  }
  void operator()(const VersionEv& e) {
    out["version"] = optional_value(e.version);
    out["cliver"] = e.cliver;
    out["latest"] = optional_value(e.latest);
  }
  void operator()(const StatusEv& e) {
    out["online"] = e.online;
    out["players"] = optional_value(e.players);
  }
  void operator()(const NotesEv& e) {
    // Assigning the array first makes an empty list appear as [] instead of leaving the member
    // out.
    out["items"] = ojson::array();
    for (const auto& item : e.items) out["items"].push_back(note_item_json(item));
  }
  void operator()(const FeedEv& e) {
    out["items"] = ojson::array();
    for (const auto& item : e.items) out["items"].push_back(feed_item_json(item));
  }
  void operator()(const PostEv& e) {
    out["key"] = e.key;
    out["kind"] = post_kind_word(e.kind);
    out["title"] = e.title;
    out["date"] = e.date;
    out["url"] = optional_value(e.url);
    out["state"] = post_state_word(e.state);
    out["blocks"] = blocks_json(e.blocks);
  }
  void operator()(const SettingsEv& e) {
    // Settings and prefs are held in the plain JSON type, and going through text converts them to
    // the ordered one. Their keys arrive in the sorted order that the plain type uses.
    out["settings"] = ojson::parse(e.settings.dump());
    out["prefs"] = ojson::parse(e.prefs.dump());
    out["game_running"] = e.game_running;
    // read_error and saved appear only when they are set, so the page must treat their absence as
    // no error and not saved.
    if (e.read_error) out["read_error"] = *e.read_error;
    if (e.saved) out["saved"] = true;
  }
  void operator()(const ToastEv& e) {
    out["kind"] = toast_word(e.kind);
    out["text"] = e.text;
  }
};

}  // namespace

// The index is checked because a Phase can be cast from a plain number, as the event loop does
// with an update outcome. Anything past the last word reads "error".
std::string_view phase_word(Phase phase) {
  const auto index = static_cast<std::size_t>(phase);
  return index < kPhaseWords.size() ? kPhaseWords[index] : "error";
}

std::string_view post_kind_word(PostKind kind) {
  switch (kind) {
    case PostKind::Patch: return "patch";
    case PostKind::Event: return "event";
    case PostKind::Warn: return "warn";
    case PostKind::News: break;
  }
  return "news";
}

std::string_view post_state_word(PostState state) {
  switch (state) {
    case PostState::Ready: return "ready";
    case PostState::Failed: return "failed";
    case PostState::Loading: break;
  }
  return "loading";
}

// Lists and quotes contain blocks again and recurse here, while headings and paragraphs hold
// inlines. Each list entry is itself a sequence of blocks, so "items" is an array of arrays.
ojson blocks_json(const std::vector<patchcore::news::Block>& blocks) {
  using Kind = patchcore::news::Block::Kind;
  ojson out = ojson::array();
  for (const auto& block : blocks) {
    ojson item;
    switch (block.kind) {
      case Kind::Heading: item["t"] = "heading"; item["level"] = block.level; item["c"] = inlines_json(block.c); break;
      case Kind::Para: item["t"] = "para"; item["c"] = inlines_json(block.c); break;
      case Kind::List:
        item["t"] = "list";
        item["ordered"] = block.ordered;
        item["items"] = ojson::array();
        for (const auto& entry : block.items) item["items"].push_back(blocks_json(entry));
        break;
      case Kind::Quote: item["t"] = "quote"; item["c"] = blocks_json(block.blocks); break;
      case Kind::Code: item["t"] = "code"; item["s"] = block.s; break;
      case Kind::Rule: item["t"] = "rule"; break;
    }
    out.push_back(std::move(item));
  }
  return out;
}

std::string_view event_type(const Event& event) {
  // Indexed by the variant's position, so this order must match the alternatives of Event exactly.
  constexpr std::array<std::string_view, 8> kTypes{"state", "version", "status", "notes",
                                                   "feed",  "post",    "settings", "toast"};
  return kTypes[event.index()];
}

ojson note_item_json(const NoteItem& item) {
  ojson out;
  out["cliver"] = item.cliver;
  out["version"] = item.version;
  out["date"] = item.date;
  out["notes"] = item.notes;
  return out;
}

std::string event_json(const Event& event) {
  JsonOf visitor;
  visitor.out["type"] = event_type(event);
  // The visitor is passed as an lvalue, so std::visit fills this very object and its out can be
  // dumped afterwards.
  std::visit(visitor, event);
  // Invalid UTF-8 from a file or server is replaced rather than failing the event.
  return visitor.out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// The JSON is pasted in as a JavaScript object expression, without quotes around it. The guard
// makes the script do nothing on a page that has not defined window.zef.
std::string event_script_text(const Event& event) {
  return "window.zef && window.zef.emit(" + event_json(event) + ");";
}

std::string initialization_script(std::string_view launcher_version) {
  // dump() adds the quotes and escapes, so the version becomes a valid string literal: 1.0.0 is
  // written as "1.0.0".
  return "window.zefLauncherVersion = " + ojson(std::string(launcher_version)).dump() +
         "; window.zefNativeMac = false;";
}

namespace ipc {
Event make_toast(ToastKind kind, std::string_view text) {
  return ToastEv{kind, std::string(text)};
}
}  // namespace ipc

}  // namespace launcher
