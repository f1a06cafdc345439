#pragma once
// Demo mode ("--demo"): the page with canned data. A fixed server status, three release
// notes, six news entries, a scripted update and file verification, and one demo post
// body. Nothing is fetched, no game file is written and the game is never started.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app_event.h"
#include "command.h"
#include "event.h"
#include "news_shared.h"

namespace launcher::demo {

struct ScriptStep {
  std::uint64_t delay_ms = 0;
  Event event;
};

struct DemoHandle {
  EventSink sink;
  std::shared_ptr<std::atomic<bool>> script_running;
  std::shared_ptr<NewsShared> news;
};

// Posts the status, the notes and the feed, then plays the scripted update.
std::shared_ptr<DemoHandle> start(const EventSink& sink);

// The page commands the event loop leaves to demo mode: play, verify, retry, open_post, open_note.
void handle_command(DemoHandle& demo, const Command& command);

// Plays the steps on a thread of their own unless a script is playing already.
void play_script(DemoHandle& demo, std::vector<ScriptStep> steps);
void thread_demo_script(std::vector<ScriptStep> steps, EventSink sink, std::shared_ptr<std::atomic<bool>> running);

std::vector<ScriptStep> update_script();
std::vector<ScriptStep> verify_script();
Event version_event(std::string version, std::uint32_t cliver);
std::vector<FeedItem> sample_feed();
FeedItem feed_item(PostKind kind, std::string date, std::string slug, std::string title,
                   std::optional<std::string> summary);
NoteItem note(std::uint32_t cliver, std::string version, std::string date, std::string notes);
std::vector<NoteItem> sample_notes();
// The demo body's one picture: "bg_battle.jpg" is the page's own "assets/bg_battle.jpg".
std::optional<std::string> resolve_image(std::string_view destination);
// The post event answering "open_post" for a slug.
PostEv post_event(const std::string& slug);

}  // namespace launcher::demo
