/*
 * Pins down the text the page receives for each event and the outbox that holds events until the
 * page has loaded. event_json writes the members in a fixed order, event_script_text wraps that
 * JSON in a call to window.zef.emit, and event_script either returns the script at once or leaves
 * the event for page_loaded to hand out. Whole strings are compared, so renaming, reordering or
 * omitting a member shows up here.
 */
#include "event.h"

#include <gtest/gtest.h>

#include "page_outbox.h"

namespace launcher {
namespace {

TEST(EventJson, MembersInOrderWithNullsAndOmissions) {
  struct Case {
    Event event;
    std::string json;
  };
  using patchcore::news::Block;
  using patchcore::news::Inline;
  // Nests blocks and inlines inside each other and includes empty ones: the childless em must
  // still give "c":[] and the second list item must give [].
  const std::vector<Block> blocks = {
      Block::heading(2, {Inline::text("h")}),
      Block::para({Inline::strong({Inline::text("s")}), Inline::em({}), Inline::code("c"),
                   Inline::link("https://a", {Inline::text("l")}), Inline::image("cache/news/x.png", "alt"),
                   Inline::line_break()}),
      Block::list(true, {{Block::rule()}, {}}),
      Block::quote({Block::code("x\n")}),
  };
  // A missing value is written in one of two ways. eta_s, version, latest, players and a post's
  // url become null, while a feed item's summary, url, image and slug, and the settings'
  // read_error and saved, are left out altogether.
  const Case cases[] = {
      {StateEv{Phase::Checking, "Verificando", 0, 0, 0, std::nullopt},
       R"({"type":"state","phase":"checking","text":"Verificando","done":0,"total":0,"speed_bps":0,"eta_s":null})"},
      {StateEv{Phase::Downloading, "B", 5, 10, 3, 2},
       R"({"type":"state","phase":"downloading","text":"B","done":5,"total":10,"speed_bps":3,"eta_s":2})"},
      {VersionEv{std::nullopt, 0, std::nullopt}, R"({"type":"version","version":null,"cliver":0,"latest":null})"},
      {VersionEv{"1.4.1", 41, "1.4.2"}, R"({"type":"version","version":"1.4.1","cliver":41,"latest":"1.4.2"})"},
      {StatusEv{true, std::nullopt}, R"({"type":"status","online":true,"players":null})"},
      {NotesEv{{{42, "1.4.2", "2026-10-19", "a"}}},
       R"({"type":"notes","items":[{"cliver":42,"version":"1.4.2","date":"2026-10-19","notes":"a"}]})"},
      {FeedEv{{FeedItem{PostKind::News, "2026-01-02", "T", {}, {}, {}, {}}}},
       R"({"type":"feed","items":[{"kind":"news","date":"2026-01-02","title":"T"}]})"},
      {FeedEv{{FeedItem{PostKind::Event, "d", "T", "s", "u", "i", "g"}}},
       R"({"type":"feed","items":[{"kind":"event","date":"d","title":"T","summary":"s","url":"u","image":"i","slug":"g"}]})"},
      {PostEv{"patch-42", PostKind::Patch, "T", "d", std::nullopt, PostState::Ready, blocks},
       R"({"type":"post","key":"patch-42","kind":"patch","title":"T","date":"d","url":null,"state":"ready","blocks":[)"
       R"({"t":"heading","level":2,"c":[{"t":"text","s":"h"}]},)"
       R"({"t":"para","c":[{"t":"strong","c":[{"t":"text","s":"s"}]},{"t":"em","c":[]},{"t":"code","s":"c"},)"
       R"({"t":"link","href":"https://a","c":[{"t":"text","s":"l"}]},{"t":"image","src":"cache/news/x.png","alt":"alt"},)"
       R"({"t":"break"}]},{"t":"list","ordered":true,"items":[[{"t":"rule"}],[]]},)"
       R"({"t":"quote","c":[{"t":"code","s":"x\n"}]}]})"},
      {PostEv{"s", PostKind::Warn, "", "", "https://u", PostState::Loading, {}},
       R"({"type":"post","key":"s","kind":"warn","title":"","date":"","url":"https://u","state":"loading","blocks":[]})"},
      {SettingsEv{}, R"({"type":"settings","settings":{},"prefs":{},"game_running":false})"},
      {SettingsEv{nlohmann::json::object(), nlohmann::json::object(), true, "falhou", true},
       R"({"type":"settings","settings":{},"prefs":{},"game_running":true,"read_error":"falhou","saved":true})"},
      {ipc::make_toast(ToastKind::Error, "x"), R"({"type":"toast","kind":"error","text":"x"})"},
  };
  for (const auto& c : cases) EXPECT_EQ(event_json(c.event), c.json);
}

TEST(EventJson, EscapesOnlyWhatJsonRequires) {
  const auto json = event_json(ipc::make_toast(ToastKind::Ok, "a\"b\\c\nd\x01 é"));
  EXPECT_EQ(json, R"({"type":"toast","kind":"ok","text":"a\"b\\c\nd\u0001 é"})");
  // The "window.zef &&" guard makes the script do nothing on a page that has not defined zef yet.
  EXPECT_EQ(event_script_text(ipc::make_toast(ToastKind::Info, "t")),
            R"(window.zef && window.zef.emit({"type":"toast","kind":"info","text":"t"});)");
  EXPECT_EQ(initialization_script("1.0.0"), R"(window.zefLauncherVersion = "1.0.0"; window.zefNativeMac = false;)");
}

// Events that differ only in their text, so a test can tell which one was kept.
StateEv state(const char* text) { return {Phase::Checking, text, 0, 0, 0, std::nullopt}; }

TEST(PageOutbox, HoldsLatestPerTypeAndToastsUntilLoaded) {
  PageOutbox outbox;
  // An empty result means the event was held: there is nothing to run yet.
  EXPECT_FALSE(ipc::event_script(outbox, state("first")));
  EXPECT_FALSE(ipc::event_script(outbox, state("second")));
  EXPECT_FALSE(ipc::event_script(outbox, StatusEv{true, 3}));
  for (const char* text : {"t1", "t2", "t3"})
    EXPECT_FALSE(ipc::event_script(outbox, ipc::make_toast(ToastKind::Info, text)));

  const auto scripts = ipc::page_loaded(outbox);
  // 1 state + 1 status + 3 toasts: the second state replaced the first, but toasts do not replace
  // each other.
  ASSERT_EQ(scripts.size(), 5u);
  EXPECT_EQ(scripts[0], event_script_text(state("second")));  // "state" sorts before "status"
  EXPECT_EQ(scripts[1], event_script_text(StatusEv{true, 3}));
  // Toasts follow the stored events, in the order they were sent.
  EXPECT_NE(scripts[2].find("t1"), std::string::npos);
  EXPECT_NE(scripts[4].find("t3"), std::string::npos);

  // Ready: everything runs at once; a reload replays the stored events but no toast.
  EXPECT_TRUE(ipc::event_script(outbox, ipc::make_toast(ToastKind::Ok, "now")));
  // Returned at once and stored as well, which is why the replay below contains it.
  EXPECT_TRUE(ipc::event_script(outbox, VersionEv{"1.0.0", 1, std::nullopt}));
  // Stands in for the start of a reload; the stored events stay in the outbox.
  outbox.ready = false;
  const auto replay = ipc::page_loaded(outbox);
  // The state, status and version events, sorted by type name. The four toasts sent so far are
  // gone.
  ASSERT_EQ(replay.size(), 3u);
  EXPECT_NE(replay[0].find("\"state\""), std::string::npos);
  EXPECT_NE(replay[2].find("\"version\""), std::string::npos);
}

}  // namespace
}  // namespace launcher
