#include "event_loop.h"

#include <gtest/gtest.h>

#include <deque>
#include <future>

#include "TempFolder.h"
#include "patchcore/release/version_ini.h"

namespace launcher {
namespace {

struct RecordingWindow : WindowShell {
  std::vector<std::string> scripts, actions;
  void run_script(const std::string& s) override { scripts.push_back(s); }
  void start_drag() override { actions.push_back("drag"); }
  void minimize() override { actions.push_back("minimize"); }
  void hide() override { actions.push_back("hide"); }
  void show_and_focus() override { actions.push_back("show"); }
  void raise() override { actions.push_back("raise"); }
};

// Keeps posted events without delivering them: a test that wants one handled passes it to handle()
// itself. The lock lets post be called from other threads, and the result is true as for a loop
// that is still running.
struct QueueProxy : EventLoopProxy {
  std::mutex lock;
  std::deque<AppEvent> queue;
  bool post(AppEvent e) override {
    std::lock_guard guard(lock);
    queue.push_back(std::move(e));
    return true;
  }
};

class EventLoopTest : public ::testing::Test {
protected:
  testsupport::TempFolder dir;
  RecordingWindow window;
  std::shared_ptr<QueueProxy> proxy = std::make_shared<QueueProxy>();
  InstanceGuard guard;
  // Declared after window and guard because it holds their addresses: members are destroyed in
  // reverse order, so the pointers never outlive what they point to.
  EventLoopContext context;
  std::vector<std::string> opened;
  // Read by the callbacks of both the context and the updater, so one assignment changes the
  // answer for both.
  bool game = false;

  EventLoopTest() {
    context.window = &window;
    context.log = open_launcher_log(dir.Path());
    context.guard = &guard;
    context.game_dir = dir.Path();
    context.proxy = proxy;
    context.open_external = [this](const std::string& url) { opened.push_back(url); };
    context.is_game_running = [this] { return game; };
    auto updater = std::make_shared<update::Updater>();
    updater->game_dir = dir.Path();
    updater->is_game_running = [this] { return game; };
    updater->self_update = std::make_shared<update::SelfUpdate>(dir.Path(), std::nullopt);
    // The event callback drops what it is given, so nothing the updater sends through it turns up
    // in window.scripts.
    context.update = UpdateHandle{{"https://a/"}, updater, [](Event) {}, nullptr, nullptr, {}, false};
  }

  update::Updater& updater() { return *context.update->updater; }
  // Sets the phase under the updater's own lock, as if a run had reached it, without starting one.
  void phase(Phase p) {
    std::lock_guard g(updater().phase_lock);
    updater().last_phase = p;
  }
  // Each call gets a fresh ControlFlow, so the result tells what this one event decided: no value
  // means the loop goes on, a number is the exit code. EXPECT_FALSE on it checks for "no exit"; an
  // exit with 0 still holds a value and has to be compared with 0.
  std::optional<int> handle(AppEvent event) {
    ControlFlow flow;
    main::handle_event(context, std::move(event), flow);
    return flow.exit_code;
  }
  // The parsed command is dereferenced without a check, so json must be one that parse_command
  // accepts.
  std::optional<int> command(const char* json) { return handle(app_event::Ipc{*ipc::parse_command(json)}); }
  std::string last_script() { return window.scripts.empty() ? "" : window.scripts.back(); }
};

TEST_F(EventLoopTest, PageEventsWaitForTheLoadAndReplayAfterReloads) {
  handle(app_event::Ui{StatusEv{true, 5}});
  handle(app_event::Ui{ipc::make_toast(ToastKind::Ok, "oi")});
  EXPECT_TRUE(window.scripts.empty());
  handle(app_event::PageLoad{PageLoadKind::Finished});
  // One script for the stored status and one for the waiting toast.
  ASSERT_EQ(window.scripts.size(), 2u);
  // A started load makes the page unready again, so the next status is held back and the count
  // stays at 2.
  handle(app_event::PageLoad{PageLoadKind::Started});
  handle(app_event::Ui{StatusEv{false, std::nullopt}});
  EXPECT_EQ(window.scripts.size(), 2u);
  handle(app_event::PageLoad{PageLoadKind::Finished});
  // 2 + 1: the replay sends the newer status in place of the older one, and the toast, already
  // delivered, is not repeated.
  ASSERT_EQ(window.scripts.size(), 3u);
  EXPECT_NE(last_script().find("\"online\":false"), std::string::npos);
}

TEST_F(EventLoopTest, WindowCommandsAndOutsideAddresses) {
  handle(app_event::PageLoad{PageLoadKind::Finished});
  EXPECT_FALSE(command(R"({"cmd":"drag"})"));
  EXPECT_FALSE(command(R"({"cmd":"minimize"})"));
  handle(app_event::RaiseRequested{});
  EXPECT_EQ(window.actions, (std::vector<std::string>{"drag", "minimize", "raise"}));
  // Of the three addresses only the first is opened; the others fail for their scheme and for the
  // space in the host.
  command(R"({"cmd":"open_url","url":"https://example.org/n"})");
  command(R"({"cmd":"open_url","url":"file:///etc/passwd"})");
  command(R"({"cmd":"open_url","url":"https://a b/"})");
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/n"});
}

TEST_F(EventLoopTest, CloseWaitsWhileFilesAreWrittenThenEndsWithTheRun) {
  updater().busy = true;
  phase(Phase::Downloading);
  EXPECT_EQ(handle(app_event::CloseRequested{}), 0);  // downloading only: closes at once
  EXPECT_TRUE(window.actions.empty());

  // From here files are being written, so a close hides the window and returns no exit code.
  updater().applying = true;
  // No CloseDeadline is handed over in this test, so however short the limit is, the exit below
  // comes from the end of the run.
  context.close_deferral.wait_limit = std::chrono::milliseconds(50);
  EXPECT_FALSE(handle(app_event::CloseRequested{}));
  EXPECT_FALSE(command(R"({"cmd":"close"})"));
  EXPECT_EQ(window.actions, (std::vector<std::string>{"hide", "hide"}));
  const auto log = dir.Read("launcher.log");
  // Equal first and last positions mean the second close request did not log the line again.
  EXPECT_EQ(log.find("fechar adiado: arquivos sendo aplicados"), log.rfind("fechar adiado: arquivos sendo aplicados"));
  EXPECT_EQ(handle(app_event::UpdateDone{4}), 0);
  EXPECT_NE(dir.Read("launcher.log").find(" fechar adiado: fluxo terminou (ready), saindo\r\n"), std::string::npos);
}

TEST_F(EventLoopTest, TheDeadlineEndsADeferredCloseOnlyWhenItHasPassed) {
  EXPECT_FALSE(handle(app_event::CloseDeadline{}));  // nothing deferred
  updater().busy = true;
  updater().applying = true;
  // Set before the close is requested. The "too early" check needs to run within these 100 ms, and
  // the 150 ms sleep then goes past them.
  context.close_deferral.wait_limit = std::chrono::milliseconds(100);
  handle(app_event::CloseRequested{});
  EXPECT_FALSE(handle(app_event::CloseDeadline{}));  // too early
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  // applying is still true here, so it is the elapsed time and not a finished run that ends the
  // launcher.
  EXPECT_EQ(handle(app_event::CloseDeadline{}), 0);
  EXPECT_NE(dir.Read("launcher.log").find("fechar adiado: prazo esgotado com o fluxo ainda rodando; saindo"),
            std::string::npos);
}

TEST_F(EventLoopTest, ExitWhenReadyEndsAfterTheFirstRunWithItsCode) {
  // Phase numbers with the exit code expected for each: only 4, which is Ready, gives 0.
  const std::pair<std::uint8_t, int> cases[] = {{4, 0}, {5, 1}, {6, 1}, {7, 1}};
  for (const auto& [outcome, code] : cases) {
    // The first UpdateDone of each case sets leaving; without this reset the next case would be
    // ignored.
    context.leaving = false;
    context.options.exit_when_ready = true;
    phase(static_cast<Phase>(outcome));
    EXPECT_EQ(handle(app_event::UpdateDone{outcome}), code) << int(outcome);
    EXPECT_FALSE(handle(app_event::UpdateDone{outcome}));  // leaving: later runs change nothing
  }
  context.options.exit_when_ready = false;
  context.leaving = false;
  // Without the option a finished run leaves the launcher open, even when it ended ready.
  EXPECT_FALSE(handle(app_event::UpdateDone{4}));
}

// Failed notes (a signature from another key, say) are fetched again after a run, but not
// by a launcher that leaves: that fetch would still be in TLS while the process ends.
TEST_F(EventLoopTest, ALauncherThatLeavesAfterItsRunFetchesNoNotesAgain) {
  const auto failed = std::make_shared<std::atomic<std::uint8_t>>(2);
  context.update->notes_status = failed;
  context.options.exit_when_ready = true;
  for (const std::uint8_t outcome : {4, 6, 7}) {
    context.leaving = false;
    phase(static_cast<Phase>(outcome));
    // Checks only that there is an exit code, so 0 and 1 both pass.
    EXPECT_TRUE(handle(app_event::UpdateDone{outcome})) << int(outcome);
    // Compares pointers, not the stored values: the context must still hold the very same status
    // object.
    EXPECT_EQ(context.update->notes_status, failed) << int(outcome);
    EXPECT_FALSE(context.update->notes_restarted) << int(outcome);
  }
}

TEST_F(EventLoopTest, PlayIsRefusedWithAToastUntilTheGameMayStart) {
  // Toasts become scripts only once the page has loaded; before that last_script() would stay
  // empty.
  handle(app_event::PageLoad{PageLoadKind::Finished});
  phase(Phase::Downloading);
  command(R"({"cmd":"play"})");
  EXPECT_NE(last_script().find("O jogo ainda não pode ser aberto."), std::string::npos);
  // The phase is still Downloading, so the new text shows that a running game is checked before
  // the phase.
  game = true;
  command(R"({"cmd":"play"})");
  EXPECT_NE(last_script().find("O jogo já está aberto."), std::string::npos);
  game = false;
  // Ready lets the request through to the start itself, which fails because the folder holds no
  // RYN.exe.
  phase(Phase::Ready);
  command(R"({"cmd":"play"})");
  EXPECT_NE(last_script().find("RYN.exe não encontrado na pasta do jogo."), std::string::npos);
  const auto log = dir.Read("launcher.log");
  EXPECT_NE(log.find(" jogar recusado: fase downloading: O jogo ainda não pode ser aberto.\r\n"), std::string::npos);
  // The toast names just the file, while the log has its full path and unaccented text.
  EXPECT_NE(log.find(" jogar: falha ao abrir: " + (dir.Path() / "RYN.exe").string() + " nao encontrado\r\n"),
            std::string::npos);
}

TEST_F(EventLoopTest, VerifyRefusalsAreShownAndLogged) {
  handle(app_event::PageLoad{PageLoadKind::Finished});
  updater().busy = true;
  command(R"({"cmd":"verify"})");
  EXPECT_NE(last_script().find("\"kind\":\"info\",\"text\":\"Aguarde a atualização em andamento terminar.\""),
            std::string::npos);
  EXPECT_NE(dir.Read("launcher.log").find(" verificar arquivos recusado: Aguarde a atualização em andamento terminar."),
            std::string::npos);
}

TEST_F(EventLoopTest, RetryStartsARunOnlyWhenNoneIsActive) {
  std::atomic<int> runs{0};
  std::promise<std::uint8_t> done;
  // A null remote is enough, since the stubbed run_update below never touches its context.
  updater().make_remote = [](std::optional<std::uint32_t>) { return std::unique_ptr<patchcore::remote::Remote>(); };
  updater().engine.run_update = [&](const patchcore::UpdateContext&) -> patchcore::Result<patchcore::Version> {
    ++runs;
    return patchcore::Version{1, 0, 1};
  };
  // The promise brings the outcome back to the test. These callbacks capture locals by reference,
  // so the test waits for the run before it returns.
  updater().on_done = [&](std::uint8_t outcome) { done.set_value(outcome); };
  updater().log = context.log;

  updater().busy = true;
  command(R"({"cmd":"retry"})");  // a run is active: nothing starts
  EXPECT_TRUE(updater().busy);
  updater().busy = false;
  command(R"({"cmd":"retry"})");
  // The future may be taken after the run has ended: the promise's shared state keeps the value.
  auto outcome = done.get_future();
  ASSERT_EQ(outcome.wait_for(std::chrono::seconds(60)), std::future_status::ready);
  EXPECT_EQ(outcome.get(), static_cast<std::uint8_t>(Phase::Ready));
  // One run from two retries: the first, sent while busy was set, started nothing.
  EXPECT_EQ(runs, 1);
  const auto log = dir.Read("launcher.log");
  EXPECT_EQ(log.find(" atualizacao: inicio"), log.rfind(" atualizacao: inicio")) << log;
  EXPECT_NE(log.find(" fase ready: Pronto para jogar\r\n"), std::string::npos) << log;
}

TEST_F(EventLoopTest, PreferencesAreSavedAndSentBack) {
  handle(app_event::PageLoad{PageLoadKind::Finished});
  command(R"({"cmd":"prefs_save","prefs":{"on_play":"close","max_kbps":250}})");
  // The settings file uses plain \n line ends, unlike the \r\n of the log.
  EXPECT_EQ(dir.Read("launcher_settings.ini"),
            "# Preferencias do Zef Launcher (nao e alterado pelos patches).\non_play=close\nmax_kbps=250\n");
  game = true;
  command(R"({"cmd":"settings_get"})");
  // The JSON object sorts its keys, so max_kbps comes before on_play although the file has them
  // the other way round.
  EXPECT_NE(last_script().find(R"("prefs":{"max_kbps":250,"on_play":"close"},"game_running":true)"), std::string::npos)
      << last_script();
}

}  // namespace
}  // namespace launcher
