/*
 * Tests the driver that runs updates and file checks and tells the page about them. run does one
 * update or check on the calling thread, with the engine's functions replaced by ones the tests
 * choose. start_worker does the same on a thread of its own and refuses a second one while busy is
 * set. Progress reports pass through on_progress, which limits how often they reach the page;
 * errors become a phase and a text in failure_outcome. When the game blocks an update, a watcher
 * waits for it to close and starts a new run.
 */
#include "updater.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <thread>

#include "TempFolder.h"
#include "patchcore/release/version_ini.h"

namespace launcher::update {
namespace {

using patchcore::Progress;
using patchcore::UpdateError;
using Ms = std::chrono::milliseconds;

// Collects what the driver sends to the page and reports when runs end.
struct Recorder {
  // Guards both lists, since worker threads add to them while the test reads.
  std::mutex lock;
  std::condition_variable changed;
  std::vector<Event> events;
  // One entry for each finished worker run. The tests expect 4 for a good run, 6 for one that
  // threw and 7 for one stopped by the running game.
  std::vector<std::uint8_t> outcomes;

  std::vector<StateEv> states() {
    std::lock_guard guard(lock);
    std::vector<StateEv> out;
    for (const auto& e : events)
      if (const auto* s = std::get_if<StateEv>(&e)) out.push_back(*s);
    return out;
  }
  std::vector<std::string> toasts() {
    std::lock_guard guard(lock);
    std::vector<std::string> out;
    for (const auto& e : events)
      if (const auto* t = std::get_if<ToastEv>(&e)) out.push_back(t->text);
    return out;
  }
  // Returns false after 30 seconds. It asks for at least n, because a later run may already have
  // ended.
  bool wait_outcomes(std::size_t n) {
    std::unique_lock guard(lock);
    return changed.wait_for(guard, std::chrono::seconds(30), [&] { return outcomes.size() >= n; });
  }
};

class UpdaterTest : public ::testing::Test {
protected:
  testsupport::TempFolder dir;
  Recorder recorder;
  std::atomic<bool> game_running{false};
  // The callbacks set below capture this, so a test that starts a worker has to wait for its
  // outcome before the fixture is destroyed.
  UpdaterHandle updater = std::make_shared<Updater>();

  UpdaterTest() {
    updater->game_dir = dir.Path();
    // A null remote is enough, because the engine functions set by the tests do not use one.
    updater->make_remote = [](std::optional<std::uint32_t>) { return std::unique_ptr<patchcore::remote::Remote>(); };
    updater->is_game_running = [this] { return game_running.load(); };
    updater->send_event = [this](Event e) {
      std::lock_guard guard(recorder.lock);
      recorder.events.push_back(std::move(e));
    };
    updater->log = open_launcher_log(dir.Path());
    updater->on_done = [this](std::uint8_t outcome) {
      std::lock_guard guard(recorder.lock);
      recorder.outcomes.push_back(outcome);
      recorder.changed.notify_all();
    };
    // Short, so the watcher notices within moments that the game has closed.
    updater->watch_interval = Ms(20);
  }

  // An engine whose update run reports `reports` and then returns `result`.
  void engine(std::vector<Progress> reports, std::optional<UpdateError> error,
              std::function<void()> during = {}) {
    // Captures by value, since the function runs after engine() has returned. The order is
    // reports, then during, then the result, so during can hold or break a run that has already
    // shown progress.
    updater->engine.run_update = [=](const patchcore::UpdateContext& ctx) -> patchcore::Result<patchcore::Version> {
      for (const auto& r : reports) ctx.progress(r);
      if (during) during();
      if (error) return *error;
      return patchcore::Version{1, 2, 3};
    };
  }

  // Writes the version file that makes the folder count as an installed game.
  void install() { ASSERT_TRUE(patchcore::release::write_version_ini(dir.Path(), {1, 0, 0}, 1).ok()); }
};

TEST_F(UpdaterTest, ProgressSpeedIsSampledAndSmoothed) {
  ProgressState state;
  // Takes the time as an argument, so the speeds are exact and the test does not sleep.
  auto at = [&](int ms, std::uint64_t done) {
    on_progress(*updater, state, Progress::downloading("f", done, 1000000), Ms(ms));
  };
  at(0, 0);
  at(150, 1000);  // too soon after the first sample: no speed yet
  at(250, 25000);  // the first speed is the plain rate over the 250 ms
  const auto states = recorder.states();
  // All three are sent: the gaps are 150 ms and 100 ms, and a gap of exactly 100 ms is long
  // enough.
  ASSERT_EQ(states.size(), 3u);
  EXPECT_EQ(states[0].speed_bps, 0u);
  EXPECT_FALSE(states[0].eta_s);
  EXPECT_EQ(states[1].speed_bps, 0u);
  // 25000 bytes in 0.25 s. The report at 150 ms was not taken as a sample; measured from it, 24000
  // bytes in 0.1 s would give 240000.
  EXPECT_EQ(states[2].speed_bps, 100000u);
  EXPECT_EQ(states[2].eta_s, 10u);  // ceil(975000 / 100000)
  EXPECT_EQ(states[2].text, "Baixando atualização");
}

TEST_F(UpdaterTest, ProgressEventsAreThrottledWithinAPhase) {
  ProgressState state;
  on_progress(*updater, state, Progress::checking(), Ms(0));
  on_progress(*updater, state, Progress::checking(), Ms(50));    // within 100 ms: dropped
  on_progress(*updater, state, Progress::checking(), Ms(150));   // sent
  on_progress(*updater, state, Progress::applying(1, 3), Ms(160));  // new phase: sent
  on_progress(*updater, state, Progress::applying(2, 3), Ms(170));  // dropped
  on_progress(*updater, state, Progress::applying(3, 3), Ms(180));  // reaches its total: sent
  on_progress(*updater, state, Progress::finished(1, {1, 0, 0}), Ms(500));  // never shown
  const auto states = recorder.states();
  // Those at 0, 150, 160 and 180 ms. The last must not be dropped although it is 20 ms after the
  // one before it, or the page would stop short of 3 of 3.
  ASSERT_EQ(states.size(), 4u);
  EXPECT_EQ(states[2].phase, Phase::Applying);
  EXPECT_EQ(states[3].done, 3u);
  EXPECT_TRUE(state.touched);

  ProgressState fresh;
  // A finish with no work before it leaves touched false, so a later failure is not treated as one
  // in the middle of an update.
  on_progress(*updater, fresh, Progress::finished(1, {1, 0, 0}), Ms(0));
  EXPECT_FALSE(fresh.touched);
}

TEST(FailureOutcome, PhaseAndTextByErrorAndProgress) {
  struct Case {
    UpdateError error;
    // touched: the run had begun to download or apply. installed: a playable version is already
    // there.
    bool touched, installed;
    Phase phase;
    const char* text;
  };
  const char* offline = "Servidor de atualização indisponível. Você pode jogar com a versão instalada.";
  // With a game installed and nothing touched, several server faults become Offline, so the player
  // can still start it. The same not_found without a game is an Error. unsafe_path is an Error
  // even then, and a network failure is Offline until the run has touched something.
  const Case cases[] = {
      {UpdateError::not_found("x"), false, true, Phase::Offline, offline},
      {UpdateError::bad_signature(), false, true, Phase::Offline, offline},
      {UpdateError::bad_version("x"), false, true, Phase::Offline, offline},
      {UpdateError::other("x"), false, true, Phase::Offline, offline},
      {UpdateError::not_found("x"), false, false, Phase::Error, "Atualização não encontrada no servidor. Tente mais tarde."},
      {UpdateError::bad_signature(), true, true, Phase::Error, "Atualização inválida (assinatura). Tente mais tarde."},
      {UpdateError::bad_version("x"), false, false, Phase::Error, "Atualização inválida. Tente mais tarde."},
      {UpdateError::unsafe_path("x"), false, true, Phase::Error, "Atualização inválida. Tente mais tarde."},
      {UpdateError::network("x"), false, false, Phase::Offline, "Sem conexão com o servidor de atualização."},
      {UpdateError::network("x"), true, true, Phase::Error, "Sem conexão com o servidor de atualização."},
      {UpdateError::hash_mismatch("a"), true, true, Phase::Error, "Arquivo baixado com defeito. Tente de novo."},
      {UpdateError::game_running(), false, true, Phase::GameRunning, "Feche o jogo para atualizar."},
      {UpdateError::injected(), true, true, Phase::Error, "Erro na atualização. Tente de novo."},
      {UpdateError::io_errno(EACCES), true, true, Phase::Error,
       "Sem permissão para gravar na pasta do jogo. Feche o jogo ou abra o launcher como administrador."},
      {UpdateError::io_errno(ENOSPC), true, true, Phase::Error, "Sem espaço em disco para atualizar."},
      {UpdateError::io_errno(EIO), true, true, Phase::Error, "Erro ao gravar os arquivos do jogo. Tente de novo."},
  };
  for (const auto& c : cases) {
    const auto [phase, text] = failure_outcome(c.error, c.touched, c.installed);
    EXPECT_EQ(phase, c.phase) << c.error.debug();
    EXPECT_EQ(text, c.text) << c.error.debug();
  }
}

TEST_F(UpdaterTest, RunsEndWithTheirPhaseVersionAndLogLines) {
  engine({Progress::checking(), Progress::downloading("", 10, 10)}, UpdateError::network("down"));
  // run works on this thread, so the events can be read as soon as it returns.
  EXPECT_EQ(run(*updater, false), Phase::Error);  // the download had begun
  EXPECT_EQ(recorder.states().back().text, "Sem conexão com o servidor de atualização.");

  engine({Progress::checking()}, std::nullopt);
  EXPECT_EQ(run(*updater, false), Phase::Ready);
  // The version is sent just before the final state, which makes it the second event from the end.
  const auto version = std::get<VersionEv>(recorder.events[recorder.events.size() - 2]);
  EXPECT_EQ(version.latest, "1.2.3");
  // One log holds both runs, so the lines of the failure and of the success are looked for
  // together.
  const auto log = dir.Read("launcher.log");
  for (const char* line : {" atualizacao: inicio\r\n", " fase checking: Verificando atualizações…\r\n",
                           " atualizacao: erro Network", " fase error: Sem conexão com o servidor de atualização.\r\n",
                           " atualizacao: cliente 1.2.3\r\n", " fase ready: Pronto para jogar\r\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
}

TEST_F(UpdaterTest, VerifyRunsTellHowManyFilesTheyCheckedAndRepaired) {
  install();
  struct Case {
    std::uint64_t checked;
    std::vector<std::string> repaired;
    const char* toast;
  };
  // One file takes the singular, zero the plural. Once something was repaired, the text gives the
  // repaired count and leaves out the checked one.
  const Case cases[] = {
      {1, {}, "Tudo certo: 1 arquivo verificado."},
      {0, {}, "Tudo certo: 0 arquivos verificados."},
      {1834, {}, "Tudo certo: 1834 arquivos verificados."},
      {5, {"a.bin"}, "1 arquivo reparado."},
      {5, {"a.bin", "b.bin"}, "2 arquivos reparados."},
  };
  for (const auto& c : cases) {
    // Captures the case by reference, which works because run returns before the loop moves on.
    updater->engine.verify_and_repair = [&](const patchcore::UpdateContext&) -> patchcore::Result<patchcore::VerifyReport> {
      return patchcore::VerifyReport{c.repaired, c.checked};
    };
    EXPECT_EQ(run(*updater, true), Phase::Ready);
    EXPECT_EQ(recorder.toasts().back(), c.toast);
  }
  // The line of the last case: the log names the repaired files, the toast just counts them.
  EXPECT_NE(dir.Read("launcher.log").find(" verificar arquivos: 5 conferidos, 2 reparados [\"a.bin\", \"b.bin\"]\r\n"),
            std::string::npos);
}

TEST_F(UpdaterTest, OneWorkerAtATimeAndAPanicNeverLeavesItBusy) {
  std::mutex gate;
  // Held by the test so that the first run stops inside the engine and stays busy during the four
  // checks below.
  gate.lock();
  engine({}, std::nullopt, [&] { std::lock_guard wait(gate); });
  ASSERT_TRUE(start_worker(updater, false));
  EXPECT_FALSE(start_worker(updater, false));
  EXPECT_EQ(request_verify(updater), "Aguarde a atualização em andamento terminar.");
  EXPECT_FALSE(can_play(*updater));
  gate.unlock();
  ASSERT_TRUE(recorder.wait_outcomes(1));
  EXPECT_EQ(recorder.outcomes[0], 4);

  // An exception out of the engine must end as a normal failure, with an outcome, a state for the
  // page and a log line.
  engine({}, std::nullopt, [] { throw std::runtime_error("boom"); });
  ASSERT_TRUE(start_worker(updater, false));
  // The outcome can arrive while busy is still set, so the loop further down waits for busy before
  // it starts another run.
  ASSERT_TRUE(recorder.wait_outcomes(2));
  EXPECT_EQ(recorder.outcomes[1], 6);
  EXPECT_EQ(recorder.states().back().text, "Erro na atualização. Tente de novo.");
  EXPECT_NE(dir.Read("launcher.log").find(" fluxo: panico: boom\r\n"), std::string::npos);
  while (updater->busy) std::this_thread::yield();
  EXPECT_TRUE(start_worker(updater, false));  // accepted again
  // Lets the third run end before the fixture goes away.
  ASSERT_TRUE(recorder.wait_outcomes(3));
}

TEST_F(UpdaterTest, CanPlayAndVerifyFollowThePhaseAndTheGame) {
  {
    // last_phase is shared with the worker, so even a test sets it under its lock.
    std::lock_guard guard(updater->phase_lock);
    updater->last_phase = Phase::Offline;
  }
  EXPECT_FALSE(can_play(*updater));  // offline without an installed game
  install();
  EXPECT_TRUE(can_play(*updater));
  {
    std::lock_guard guard(updater->phase_lock);
    updater->last_phase = Phase::Error;
  }
  // After an error the installed version does not help: the files may be half updated.
  EXPECT_FALSE(can_play(*updater));
  game_running = true;
  EXPECT_EQ(request_verify(updater), "Feche o jogo para verificar os arquivos.");
  // A refused check must not leave busy set, or no later run could start.
  EXPECT_FALSE(updater->busy);
}

TEST_F(UpdaterTest, AGameThatClosesStartsTheUpdateAgainThroughOneWatcher) {
  game_running = true;
  engine({}, UpdateError::game_running());
  ASSERT_TRUE(start_worker(updater, false));
  ASSERT_TRUE(recorder.wait_outcomes(1));
  // This run started the watcher itself; the test has not asked for one yet.
  EXPECT_EQ(recorder.outcomes[0], 7);
  start_exit_watcher(updater);  // a second request while one watches: nothing new
  // Set before the game closes, because the watcher may start the next run at any moment after
  // that.
  engine({}, std::nullopt);
  game_running = false;
  ASSERT_TRUE(recorder.wait_outcomes(2));
  EXPECT_EQ(recorder.outcomes[1], 4);
  EXPECT_NE(dir.Read("launcher.log").find(" jogo fechado: atualizacao recomeca\r\n"), std::string::npos);
  // Ten watch intervals of 20 ms.
  std::this_thread::sleep_for(Ms(200));  // let any second watcher poll: it must not start a run
  EXPECT_EQ(recorder.outcomes.size(), 2u);
}

TEST(VerifyNotice, TakenOnceCleanedAndCut) {
  testsupport::TempFolder dir;
  EXPECT_FALSE(take_verify_notice(dir.Path()));
  // The control character is dropped and the byte that is not UTF-8 becomes U+FFFD.
  save_verify_notice(dir.Path(), "  Tudo\x01 certo\xff " + std::string(300, 'x'));
  const auto text = take_verify_notice(dir.Path());
  ASSERT_TRUE(text);
  EXPECT_EQ(text->rfind("Tudo certo\xEF\xBF\xBD x", 0), 0u);
  // The cut to 200 characters comes before trimming and still counts the two leading spaces, which
  // leaves 198: "Tudo certo", U+FFFD, a space and 186 times x.
  EXPECT_EQ(text->size(), 200u);  // 198 characters after trimming; U+FFFD takes 3 bytes
  // Taking the notice removes it, so it is shown once.
  EXPECT_FALSE(take_verify_notice(dir.Path()));
}

}  // namespace
}  // namespace launcher::update
