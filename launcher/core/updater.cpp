/*
 * Drives one update or verify run on a detached worker thread and reports it to the page as
 * states, versions and toasts. The atomic busy flag admits a single worker; run then hands the
 * engine a context whose callbacks lead back here, to on_progress for the page and to the
 * self-update before a file is replaced. The result becomes a Phase, kept in last_phase behind
 * phase_lock, and playing or restarting is allowed from that phase and busy together. A run that
 * ends in GameRunning starts a watcher thread, which begins a new update once the game has closed.
 */
#include "updater.h"

#include <cmath>
#include <limits>
#include <thread>

#include "patchcore/release/version_ini.h"
#include "prefs.h"
#include "read_file.h"
#include "utf8_text.h"
#include "write_atomic.h"

namespace launcher::update {

namespace {

using patchcore::Progress;
using patchcore::UpdateErrorKind;

constexpr const char* kChecking = "Verificando atualizações…";
constexpr const char* kBusyText = "Aguarde a atualização em andamento terminar.";

StateEv plain_state(Phase phase, std::string text) { return {phase, std::move(text), 0, 0, 0, std::nullopt}; }

std::string debug_list(const std::vector<std::string>& paths) {
  std::string out = "[";
  for (std::size_t i = 0; i < paths.size(); ++i) out += (i ? ", \"" : "\"") + paths[i] + "\"";
  return out + "]";
}

std::string verify_result_text(const patchcore::VerifyReport& report) {
  if (report.repaired.empty())
    return report.checked == 1 ? "Tudo certo: 1 arquivo verificado."
                               : "Tudo certo: " + std::to_string(report.checked) + " arquivos verificados.";
  if (report.repaired.size() == 1) return "1 arquivo reparado.";
  return std::to_string(report.repaired.size()) + " arquivos reparados.";
}

// Shared by failed runs and exceptions. Without a self-update the result is NothingToDo, which
// logs nothing.
void log_rollback(Updater& updater) {
  const auto result = updater.self_update ? updater.self_update->rollback() : RollbackResult{NothingToDo{}};
  if (const auto* restored = std::get_if<Restored>(&result))
    log_line(updater.log, "auto-atualizacao: falhou; launcher devolvido de " + restored->from.string());
  else if (const auto* error = std::get_if<std::error_code>(&result))
    log_line(updater.log, "auto-atualizacao: falhou ao devolver o launcher: " + error->message());
}

std::uint64_t rounded_speed(std::optional<double> speed) {
  if (!speed || !(*speed > 0)) return 0;
  const double rounded = std::round(*speed);
  // The maximum converts to the double 2^64, one past the largest integer, so >= has to catch it:
  // casting it back would be undefined.
  if (rounded >= static_cast<double>(std::numeric_limits<std::uint64_t>::max()))
    return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(rounded);
}

void thread_update_worker(UpdaterHandle updater, bool verify) {
  Phase outcome;
  try {
    outcome = run(*updater, verify);
  } catch (const std::exception& e) {
    outcome = on_panic(*updater, e.what());
  } catch (...) {
    outcome = on_panic(*updater, "?");
  }
  // run clears this itself when it returns normally; an exception skips that, so it is cleared
  // again here.
  updater->applying = false;
  // busy falls before on_done, because can_play and pending_restart refuse while it is set and a
  // callback that asks them needs the final answer. The watcher likewise gives up when it finds
  // busy set.
  updater->busy = false;
  if (updater->on_done) updater->on_done(static_cast<std::uint8_t>(outcome));
  if (outcome == Phase::GameRunning) start_exit_watcher(updater);
}

void thread_game_exit_watch(UpdaterHandle updater) {
  for (;;) {
    std::this_thread::sleep_for(updater->watch_interval);
    const bool busy = updater->busy;
    const Phase phase = updater->current_phase();
    const bool running = updater->is_game_running && updater->is_game_running();
    // A run started by someone else, or a phase that has moved on, ends the wait, so the update is
    // not restarted a second time.
    if (busy || phase != Phase::GameRunning) {
      updater->watching = false;
      return;
    }
    if (running) continue;
    log_line(updater->log, "jogo fechado: atualizacao recomeca");
    // Cleared before the worker starts, so that a run that finds the game open again can start a
    // new watcher; with the flag still set, start_exit_watcher would return at once.
    updater->watching = false;
    start_worker(updater, false);
    return;
  }
}

}  // namespace

Phase Updater::current_phase() {
  std::lock_guard guard(phase_lock);
  return last_phase;
}

bool start_worker(const UpdaterHandle& updater, bool verify) {
  // exchange tests and sets in one step, so of two threads calling together one sees true and
  // leaves. The shared handle copied into the thread keeps the Updater alive for the detached run.
  if (updater->busy.exchange(true)) return false;
  std::thread(thread_update_worker, updater, verify).detach();
  return true;
}

// The log gets a line when the phase changes, so many progress states within one phase log once.
// The event goes out after the lock is released, since a receiver that called current_phase on
// this thread would otherwise deadlock on the non-recursive mutex.
void emit_state(Updater& updater, const StateEv& state) {
  {
    std::lock_guard guard(updater.phase_lock);
    if (state.phase != updater.last_phase) {
      log_line(updater.log, "fase " + std::string(phase_word(state.phase)) + ": " + state.text);
      updater.last_phase = state.phase;
    }
  }
  if (updater.send_event) updater.send_event(state);
}

void send_version(Updater& updater, std::optional<std::string> latest) {
  const auto installed = patchcore::release::read_version_ini(updater.game_dir);
  VersionEv event;
  if (installed) {
    event.version = installed->version.to_string();
    event.cliver = installed->cliver;
  }
  event.latest = std::move(latest);
  if (updater.send_event) updater.send_event(event);
}

void on_progress(Updater& updater, ProgressState& state, const Progress& report, ProgressState::Duration now) {
  StateEv event;
  {
    std::lock_guard guard(state.lock);
    switch (report.kind) {
      case Progress::Kind::Checking: event = plain_state(Phase::Checking, kChecking); break;
      case Progress::Kind::Downloading:
        event = {Phase::Downloading, "Baixando atualização", report.done, report.total, 0, std::nullopt};
        break;
      case Progress::Kind::Applying:
        event = {Phase::Applying, "Aplicando atualização", report.done, report.total, 0, std::nullopt};
        break;
      case Progress::Kind::Verifying:
        event = {Phase::Verifying, "Verificando arquivos", report.done, report.total, 0, std::nullopt};
        break;
      // No event here: run sends the final state itself once the engine has returned.
      case Progress::Kind::Done: return;
    }
    // A speed measured in an earlier phase says nothing about this one, so a return to Downloading
    // starts from a fresh sample.
    if (event.phase != state.last_phase) {
      state.speed.reset();
      state.last_sample.reset();
    }
    // Recorded before the rate limit below, so a report that is not shown still counts when
    // failure_outcome asks how far the run got.
    if (report.kind == Progress::Kind::Downloading || report.kind == Progress::Kind::Applying) state.touched = true;

    if (report.kind == Progress::Kind::Downloading) {
      if (!state.last_sample) {
        state.last_sample = {now, report.done};
      } else if (now >= state.last_sample->first) {
        const double dt = (now - state.last_sample->first).count();
        // Shorter gaps leave the old sample in place and a later report measures from it, so
        // bursts of small reports do not make the speed jump.
        if (dt >= 0.2) {
          const auto previous = state.last_sample->second;
          const double bytes = report.done >= previous ? static_cast<double>(report.done - previous) : 0.0;
          const double inst = bytes / dt;
          // Smoothing weighted by elapsed time: from 1000 B/s, a reading of 2000 after 1 s gives
          // 1000 + 1000 * 0.632, about 1632, while one after 0.2 s gives about 1181. The first
          // reading is taken whole.
          state.speed = state.speed ? *state.speed + (inst - *state.speed) * (1.0 - std::exp(-dt)) : inst;
          state.last_sample = {now, report.done};
        }
      }
      event.speed_bps = rounded_speed(state.speed);
      if (event.speed_bps > 0) {
        const auto left = report.total > report.done ? report.total - report.done : 0;
        // Rounded up: 1001 bytes left at 500 B/s is 2 + 1 = 3 s. At speed 0 the block is skipped,
        // which avoids a division by zero and leaves the estimate unset.
        event.eta_s = left / event.speed_bps + (left % event.speed_bps != 0 ? 1 : 0);
      }
    }

    // A phase change and a reached total pass the 100 ms limit; otherwise the page could stay at
    // the last state before a step's end.
    const bool phase_changed = event.phase != state.last_phase;
    const bool reached_total = event.total > 0 && event.done >= event.total;
    if (!phase_changed && !reached_total && now - state.last_emit < std::chrono::milliseconds(100)) return;
    state.last_phase = event.phase;
    state.last_emit = now;
  }
  emit_state(updater, event);
}

std::pair<Phase, std::string> failure_outcome(const patchcore::UpdateError& error, bool touched, bool installed) {
  const auto kind = error.kind();
  // With a version installed and no download or apply step reported, these failures end the run
  // Offline, which can_play accepts, rather than in Error.
  if (!touched && installed &&
      (kind == UpdateErrorKind::BadVersion || kind == UpdateErrorKind::NotFound ||
       kind == UpdateErrorKind::BadSignature || kind == UpdateErrorKind::Other))
    return {Phase::Offline, "Servidor de atualização indisponível. Você pode jogar com a versão instalada."};
  switch (kind) {
    case UpdateErrorKind::Io: {
      const auto code = error.io_code();
      if (code == std::errc::permission_denied || code == std::errc::operation_not_permitted)
        return {Phase::Error,
                "Sem permissão para gravar na pasta do jogo. Feche o jogo ou abra o launcher como administrador."};
      if (code == std::errc::no_space_on_device || code.value() == EDQUOT)
        return {Phase::Error, "Sem espaço em disco para atualizar."};
      return {Phase::Error, "Erro ao gravar os arquivos do jogo. Tente de novo."};
    }
    case UpdateErrorKind::BadVersion:
    case UpdateErrorKind::UnsafePath: return {Phase::Error, "Atualização inválida. Tente mais tarde."};
    case UpdateErrorKind::NotFound:
      return {Phase::Error, "Atualização não encontrada no servidor. Tente mais tarde."};
    case UpdateErrorKind::BadSignature: return {Phase::Error, "Atualização inválida (assinatura). Tente mais tarde."};
    case UpdateErrorKind::HashMismatch: return {Phase::Error, "Arquivo baixado com defeito. Tente de novo."};
    case UpdateErrorKind::GameRunning: return {Phase::GameRunning, "Feche o jogo para atualizar."};
    case UpdateErrorKind::Network:
      // Offline even without an installed version; can_play checks version.ini itself before it
      // lets the game start.
      return {touched ? Phase::Error : Phase::Offline, "Sem conexão com o servidor de atualização."};
    case UpdateErrorKind::Injected:
    case UpdateErrorKind::Other: break;
  }
  return {Phase::Error, "Erro na atualização. Tente de novo."};
}

Phase run(Updater& updater, bool verify) {
  log_line(updater.log, verify ? "verificar arquivos: inicio" : "atualizacao: inicio");
  {
    std::lock_guard guard(updater.phase_lock);
    // last_phase starts out as Checking, so without this reset the first Checking state would not
    // count as a change and would not be logged.
    updater.last_phase = Phase::Error;
  }
  send_version(updater, std::nullopt);
  emit_state(updater, plain_state(Phase::Checking, kChecking));

  const auto prefs = settings::read_prefs(updater.game_dir);
  // A new remote for each run picks up a download limit changed since the last one. It must
  // outlive the engine call, which gets a bare pointer.
  const auto remote = updater.make_remote(prefs.max_kbps);
  if (prefs.max_kbps) log_line(updater.log, "limite de download: " + std::to_string(*prefs.max_kbps) + " KB/s");

  const auto ignore = updater.ignore_rules;
  const auto start = std::chrono::steady_clock::now();
  ProgressState progress;
  updater.applying = false;

  patchcore::UpdateContext context;
  context.game_dir = updater.game_dir;
  context.remote = remote.get();
  context.key = &updater.key;
  context.ignore = &ignore;
  context.is_game_running = [&updater] { return updater.is_game_running && updater.is_game_running(); };
  context.progress = [&](const Progress& report) {
    on_progress(updater, progress, report, std::chrono::steady_clock::now() - start);
  };
  // applying turns on at the first file to be replaced and stays on until the engine returns,
  // covering the whole stretch in which game files are written.
  context.before_replace = [&updater](const std::string& path) -> patchcore::Status {
    updater.applying = true;
    return updater.self_update ? updater.self_update->before_file(path) : patchcore::success();
  };

  // Noted before the run, so that a rename left from an earlier run is not logged as this one's.
  const bool moved_before = updater.self_update && updater.self_update->moved_to();
  std::optional<patchcore::UpdateError> error;
  std::optional<patchcore::Version> version;
  std::optional<patchcore::VerifyReport> report;
  if (verify) {
    auto result = updater.engine.verify_and_repair(context);
    if (result) report = std::move(*result); else error = result.error();
  } else {
    auto result = updater.engine.run_update(context);
    if (result) version = *result; else error = result.error();
  }
  updater.applying = false;
  if (!moved_before && updater.self_update)
    if (const auto moved = updater.self_update->moved_to())
      log_line(updater.log, "auto-atualizacao: launcher em execucao renomeado para " + moved->string());
  bool touched;
  {
    std::lock_guard guard(progress.lock);
    touched = progress.touched;
  }

  if (error) {
    log_line(updater.log, "atualizacao: erro " + error->debug());
    log_rollback(updater);
    const bool installed = patchcore::release::read_version_ini(updater.game_dir).has_value();
    auto [phase, text] = failure_outcome(*error, touched, installed);
    send_version(updater, std::nullopt);
    emit_state(updater, plain_state(phase, text));
    return phase;
  }

  // A verify's report carries no version here, so it is read back from version.ini; an update gets
  // its version from the engine.
  if (verify) {
    if (const auto installed = patchcore::release::read_version_ini(updater.game_dir)) version = installed->version;
  }
  log_line(updater.log, "atualizacao: cliente " + (version ? version->to_string() : std::string("?")));
  send_version(updater, version ? std::optional<std::string>(version->to_string()) : std::nullopt);
  emit_state(updater, plain_state(Phase::Ready, "Pronto para jogar"));
  if (report) {
    log_line(updater.log, "verificar arquivos: " + std::to_string(report->checked) + " conferidos, " +
                              std::to_string(report->repaired.size()) + " reparados " + debug_list(report->repaired));
    const auto text = verify_result_text(*report);
    // A pending launcher means a restart may follow, and the toast below would vanish with this
    // process; the saved text lets the new one show it.
    if (updater.self_update && updater.self_update->pending_launcher()) {
      log_line(updater.log, "verificar arquivos: aviso para o launcher novo: " + text);
      save_verify_notice(updater.game_dir, text);
    }
    if (updater.send_event) updater.send_event(ipc::make_toast(ToastKind::Ok, text));
  }
  return Phase::Ready;
}

Phase on_panic(Updater& updater, const std::string& message) {
  log_line(updater.log, "fluxo: panico: " + message);
  log_rollback(updater);
  emit_state(updater, plain_state(Phase::Error, "Erro na atualização. Tente de novo."));
  return Phase::Error;
}

bool can_play(Updater& updater) {
  // run emits Ready before the worker has finished, so the phase alone is not enough.
  if (updater.busy) return false;
  const Phase phase = updater.current_phase();
  if (phase == Phase::Ready) return true;
  return phase == Phase::Offline && patchcore::release::read_version_ini(updater.game_dir).has_value();
}

std::optional<std::string> request_verify(const UpdaterHandle& updater) {
  if (updater->busy) return kBusyText;
  if (updater->is_game_running && updater->is_game_running()) return "Feche o jogo para verificar os arquivos.";
  if (start_worker(updater, true)) return std::nullopt;
  // Reached when another thread started a run between the busy check above and start_worker.
  return kBusyText;
}

std::optional<std::filesystem::path> pending_restart(Updater& updater) {
  if (updater.busy) return std::nullopt;
  if (updater.current_phase() != Phase::Ready || !updater.self_update) return std::nullopt;
  return updater.self_update->pending_launcher();
}

void start_exit_watcher(const UpdaterHandle& updater) {
  if (updater->watching.exchange(true)) return;
  std::thread(thread_game_exit_watch, updater).detach();
}

namespace {
std::filesystem::path verify_notice_path(const std::filesystem::path& game_dir) {
  return game_dir / "launcher_cache" / "last_verify.txt";
}
}  // namespace

// Best effort: the folder is created because write_atomic does not do it, and errors are dropped,
// since a failure costs no more than the message.
void save_verify_notice(const std::filesystem::path& game_dir, const std::string& text) {
  std::error_code ec;
  std::filesystem::create_directories(game_dir / "launcher_cache", ec);
  (void)write_atomic(verify_notice_path(game_dir), text);
}

std::optional<std::string> take_verify_notice(const std::filesystem::path& game_dir) {
  const auto path = verify_notice_path(game_dir);
  const auto bytes = read_file(path);
  if (!bytes) return std::nullopt;
  // Removed before the text is examined, so a blank notice is cleared away too.
  drop_verify_notice(game_dir);
  // Control characters, line breaks among them, are dropped, and the limit of 200 counts code
  // points, not bytes. Trimming comes after the cut, so the result may be shorter.
  std::u32string kept;
  for (char32_t c : decode_utf8(*bytes))
    if (!is_control(c) && kept.size() < 200) kept.push_back(c);
  auto text = encode_utf8(trim(kept));
  if (text.empty()) return std::nullopt;
  return text;
}

void drop_verify_notice(const std::filesystem::path& game_dir) {
  const auto path = verify_notice_path(game_dir);
  (void)patchcore::release::clear_readonly(path);
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

}  // namespace launcher::update
