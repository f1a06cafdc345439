// Demo mode: the canned events, the scripted update and verification, and its commands.
#include "demo.h"

#include <gtest/gtest.h>

#include "EventRecorder.h"
#include "Eventually.h"

namespace launchertest {
namespace {

using namespace launcher;
using patchcore::news::Block;
using patchcore::news::Inline;

// Fields a command does not use keep their defaults, so a test names just the ones that matter.
Command command(CommandKind kind, std::string text = {}, std::uint32_t cliver = 0) {
  Command c;
  c.kind = kind;
  c.text = std::move(text);
  c.cliver = cliver;
  return c;
}

// Keeps the order of the script but drops its other events, so an index into the result is not an
// index into the steps.
std::vector<StateEv> states(const std::vector<demo::ScriptStep>& steps) {
  std::vector<StateEv> out;
  for (const auto& step : steps)
    if (const auto* s = std::get_if<StateEv>(&step.event)) out.push_back(*s);
  return out;
}

TEST(DemoScripts, UpdateRunsThroughEveryPhase) {
  const auto steps = demo::update_script();
  ASSERT_GE(steps.size(), 45u);
  EXPECT_EQ(steps[0].event, Event(VersionEv{"1.4.1", 41, "1.4.2"}));
  EXPECT_EQ(steps[1].event, Event(StateEv{Phase::Checking, "Verificando atualizações…", 0, 0, 0, std::nullopt}));
  EXPECT_EQ(steps[2].delay_ms, 1200u);
  // The seconds left are rounded up: 42048307 - 800000 = 41248307 bytes at 8000000 a second take
  // 5.16 s, shown as 6. In the next step 40411197 bytes at 8371106 a second take 4.83 s, shown as
  // 5.
  EXPECT_EQ(steps[2].event, Event(StateEv{Phase::Downloading, "Baixando patch 1.4.2", 800000, 42048307, 8000000, 6}));
  // i = 1: speed round(sin(0.25) * 1500000 + 8000000) = 8371106, done 800000 + 837110.
  EXPECT_EQ(steps[3].event, Event(StateEv{Phase::Downloading, "Baixando patch 1.4.2", 1637110, 42048307, 8371106, 5}));

  const auto all = states(steps);
  std::vector<StateEv> downloads, applies;
  for (const auto& s : all) {
    if (s.phase == Phase::Downloading) downloads.push_back(s);
    if (s.phase == Phase::Applying) applies.push_back(s);
  }
  // Strict growth: a repeated or falling byte count would fail, as the progress must move at each
  // step.
  for (std::size_t i = 1; i < downloads.size(); ++i) EXPECT_GT(downloads[i].done, downloads[i - 1].done);
  EXPECT_EQ(downloads.back().done, 42048307u);
  EXPECT_EQ(downloads.back().eta_s, 0u);
  EXPECT_LT(downloads[downloads.size() - 2].done, 42048307u);
  // Fixes the count before the loop, which expects the file number to run from 1 to 37, one state
  // per file.
  ASSERT_EQ(applies.size(), 37u);
  for (std::size_t i = 0; i < applies.size(); ++i)
    EXPECT_EQ(applies[i], (StateEv{Phase::Applying, "Aplicando patch 1.4.2", i + 1, 37, 0, std::nullopt}));
  // The installed version changes to 1.4.2 before Ready is announced, so the page already has the
  // new number when play becomes possible.
  EXPECT_EQ(steps[steps.size() - 2].event, Event(VersionEv{"1.4.2", 42, "1.4.2"}));
  EXPECT_EQ(steps.back().event, Event(StateEv{Phase::Ready, "Pronto para jogar", 0, 0, 0, std::nullopt}));
}

TEST(DemoScripts, VerificationCountsThirtyOneStatesToItsToast) {
  const auto steps = demo::verify_script();
  // 31 Verifying states, one Ready state and the closing toast make 33 steps; without the toast,
  // 32 states are left.
  ASSERT_EQ(steps.size(), 33u);
  const auto all = states(steps);
  ASSERT_EQ(all.size(), 32u);
  // The count rises by 61 a step: 61 at first and 1830 at i = 29. A further 61 would give 1891,
  // past the total, so the last state is expected to show 1834 itself.
  for (std::size_t i = 0; i < 31; ++i) {
    EXPECT_EQ(steps[i].delay_ms, i == 0 ? 0u : 100u);
    EXPECT_EQ(all[i], (StateEv{Phase::Verifying, "Verificando arquivos", i == 30 ? 1834u : 61u * (i + 1), 1834, 0,
                               std::nullopt}));
  }
  EXPECT_EQ(all[31].phase, Phase::Ready);
  EXPECT_EQ(steps.back().event, ipc::make_toast(ToastKind::Ok, "Tudo certo: 1834 arquivos verificados."));
}

TEST(DemoMode, StartsWithStatusNotesAndFeedThenTheScript) {
  // The sink shares ownership of the recorder's state, so events that arrive after this test has
  // returned still have a place to go.
  EventRecorder recorder;
  const auto demo = demo::start(recorder.sink());
  // Status, notes and feed come first, then the script's first two events. More may follow at any
  // time, so the checks go by index and not by an exact total.
  ASSERT_TRUE(recorder.wait_for_count(5));
  const auto events = recorder.events();
  EXPECT_EQ(events[0], Event(StatusEv{true, 312}));
  const auto& notes = std::get<NotesEv>(events[1]).items;
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ((std::vector<std::uint32_t>{notes[0].cliver, notes[1].cliver, notes[2].cliver}),
            (std::vector<std::uint32_t>{42, 41, 40}));
  const auto& feed = std::get<FeedEv>(events[2]).items;
  ASSERT_EQ(feed.size(), 6u);
  EXPECT_EQ(feed[0].image, "assets/bg_battle.jpg");
  EXPECT_EQ(feed[1].url, "https://zefonline.com.br/noticias/2026-10-17-guerra-de-drevik");
  EXPECT_FALSE(feed[2].summary);
  for (std::size_t i = 1; i < feed.size(); ++i) EXPECT_FALSE(feed[i].image);
  EXPECT_EQ(events[3], Event(VersionEv{"1.4.1", 41, "1.4.2"}));
  EXPECT_EQ(std::get<StateEv>(events[4]).phase, Phase::Checking);
  // The flag is still up because the update script has many steps to play after its second.
  EXPECT_TRUE(demo->script_running->load());
}

TEST(DemoMode, CommandsPostTheirAnswersAndOneScriptPlaysAtATime) {
  EventRecorder recorder;
  auto news = std::make_shared<NewsShared>();
  news->set_notes(demo::sample_notes());
  // The handle is built by hand with the flag already set, as if a script were playing, so no real
  // script has to be timed.
  demo::DemoHandle demo{recorder.sink(), std::make_shared<std::atomic<bool>>(true), news};

  demo::handle_command(demo, command(CommandKind::Verify));  // a script plays: nothing
  demo::handle_command(demo, command(CommandKind::Play));
  demo::handle_command(demo, command(CommandKind::Minimize));
  demo::handle_command(demo, command(CommandKind::OpenPost, "2026-10-17-guerra-de-drevik"));
  demo::handle_command(demo, command(CommandKind::OpenPost, "nenhuma"));
  demo::handle_command(demo, command(CommandKind::OpenNote, {}, 41));
  // No sample note carries 43, yet the request is still answered: a post in the Failed state with
  // the key "patch-43".
  demo::handle_command(demo, command(CommandKind::OpenNote, {}, 43));

  // Read without waiting, so each answer has to be posted before handle_command returns. Seven
  // commands give five events, as Verify is refused and Minimize posts nothing.
  const auto events = recorder.events();
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0], ipc::make_toast(ToastKind::Info, "Demonstração: o jogo não é iniciado."));
  const auto& drevik = std::get<PostEv>(events[1]);
  EXPECT_EQ(drevik.kind, PostKind::Event);
  EXPECT_EQ(drevik.title, "Guerra de Drevik");
  EXPECT_EQ(drevik.date, "2026-10-17");
  EXPECT_EQ(drevik.url, "https://zefonline.com.br/noticias/2026-10-17-guerra-de-drevik");
  EXPECT_EQ(drevik.state, PostState::Ready);
  // An unknown slug is not an error in the demo: it gets a general title, no date or link, and the
  // same blocks as the known post.
  const auto& unknown = std::get<PostEv>(events[2]);
  EXPECT_EQ(unknown.kind, PostKind::News);
  EXPECT_EQ(unknown.title, "Notícia de demonstração");
  EXPECT_EQ(unknown.date, "");
  EXPECT_FALSE(unknown.url);
  EXPECT_EQ(unknown.blocks, drevik.blocks);
  ASSERT_EQ(drevik.blocks.size(), 5u);
  EXPECT_EQ(drevik.blocks[3], Block::para({Inline::image("assets/bg_battle.jpg", "Batalha em Velmora")}));
  EXPECT_EQ(drevik.blocks[4].c[1], Inline::link("https://zefonline.com.br/", {Inline::text("site do Zef")}));
  EXPECT_EQ(std::get<PostEv>(events[3]).title, "Notas do patch 1.4.1");
  EXPECT_EQ(std::get<PostEv>(events[4]).state, PostState::Failed);
  EXPECT_EQ(std::get<PostEv>(events[4]).key, "patch-43");

  // While a script plays, another request starts nothing; once it has ended, the next plays.
  // The refused request is made while the flag is held, not while a real script runs: a script
  // of two instant steps can end before a second call is made.
  demo::play_script(demo, {{0, ipc::make_toast(ToastKind::Ok, "ignorado")}});
  *demo.script_running = false;
  // With the flag lowered this call is accepted and raises it again for as long as its two steps
  // play.
  demo::play_script(demo, {{0, ipc::make_toast(ToastKind::Ok, "a")}, {0, ipc::make_toast(ToastKind::Ok, "b")}});
  // The flag drops after the script's last event, so no event wakes a wait on it: the two
  // events are waited for, then the flag.
  ASSERT_TRUE(recorder.wait_for_count(7));
  ASSERT_TRUE(eventually([&] { return !demo.script_running->load(); }));
  // A fresh copy, taken after the script has ended. The total must be 5 + 2 = 7; had the refused
  // toast been posted, it would be 8.
  const auto after = recorder.events();
  ASSERT_EQ(after.size(), 7u);
  EXPECT_EQ(after[5], ipc::make_toast(ToastKind::Ok, "a"));
  EXPECT_EQ(after[6], ipc::make_toast(ToastKind::Ok, "b"));
}

}  // namespace
}  // namespace launchertest
