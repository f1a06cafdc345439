/*
 * Handles everything the launcher's main loop receives: events for the page, commands from it,
 * page loads, the end of an update and requests to close. handle_event visits the event with a
 * short-lived Handler, which forwards to the functions here; they act on the shared
 * EventLoopContext and report an exit through ControlFlow. Closing while files are being written
 * is deferred: the window hides, and the process leaves when the update ends or a deadline passes.
 */
#include "event_loop.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "endpoints.h"
#include "external_url.h"
#include "game_process.h"
#include "options.h"
#include "post_viewer.h"
#include "prefs.h"

// POSIX leaves this declaration to the program. It stands outside the namespaces because inside
// them it would name a different variable.
extern char** environ;

namespace launcher {

namespace ipc {

void emit(WindowShell& window, PageOutbox& outbox, const Event& event) {
  // The outbox decides whether there is a script to run now. Without one, nothing reaches the
  // window here.
  if (const auto script = event_script(outbox, event)) window.run_script(*script);
}

}  // namespace ipc

// Only sleeps and posts. The decision to exit is made by the CloseDeadline handler on the event
// loop, so this thread touches no shared context.
void thread_close_deadline(std::chrono::milliseconds delay, ProxyHandle proxy) {
  std::this_thread::sleep_for(delay);
  proxy->post(app_event::CloseDeadline{});
}

namespace main {

namespace {

void emit(EventLoopContext& context, const Event& event) { ipc::emit(*context.window, context.outbox, event); }

// Requires context.update to be set, which dispatch checks first.
void dispatch_update_command(EventLoopContext& context, const Command& command, ControlFlow& flow) {
  auto& handle = *context.update;
  switch (command.kind) {
    case CommandKind::Play:
      if (auto toast = start_game(*handle.updater, *context.window, context.log, flow)) emit(context, *toast);
      break;
    case CommandKind::Verify:
      // The returned text is the reason for a refusal. No text means the request was accepted, and
      // then no toast is sent.
      if (const auto refusal = update::request_verify(handle.updater)) {
        log_line(context.log, "verificar arquivos recusado: " + *refusal);
        emit(context, ipc::make_toast(ToastKind::Info, *refusal));
      }
      break;
    case CommandKind::Retry:
      update::start_worker(handle.updater, false);
      break;
    case CommandKind::OpenPost:
      news::open_post(handle.news, command.text, handle.sink, context.game_dir, update::news_remote(handle.base_urls));
      break;
    case CommandKind::OpenNote:
      news::open_note(handle.news, command.cliver, handle.sink);
      break;
    default:
      break;
  }
}

// Tries the handlers in a fixed order: window commands, then options, then demo mode, then the
// real update. The first one that takes the command ends the search, so window and options
// commands work in both modes.
void dispatch(EventLoopContext& context, const Command& command, ControlFlow& flow) {
  switch (command.kind) {
    case CommandKind::Drag: context.window->start_drag(); return;
    case CommandKind::Minimize: context.window->minimize(); return;
    case CommandKind::Close: request_close(context, flow); return;
    case CommandKind::OpenUrl:
      // The address comes from the page, so it must pass is_external_url before it leaves the
      // launcher. An unset callback makes the command do nothing.
      if (ipc::is_external_url(command.text) && context.open_external) context.open_external(command.text);
      return;
    default: break;
  }
  const auto answers = context.options.demo
                           ? options::handle_command_demo(command, context.game_dir, context.is_game_running)
                           : options::handle_command(command, context.game_dir, context.is_game_running);
  // An empty list still counts as handled; only a missing one passes the command on.
  if (answers) {
    for (const auto& event : *answers) emit(context, event);
    return;
  }
  if (context.demo) {
    demo::handle_command(*context.demo, command);
    return;
  }
  if (context.update) dispatch_update_command(context, command, flow);
}

void restart_notes_if_failed(EventLoopContext& context, Phase outcome) {
  auto& handle = *context.update;
  if (outcome == Phase::Offline || !handle.notes_status || *handle.notes_status != 2 || handle.notes_restarted)
    return;
  // Set before the thread starts and not cleared here, which limits this to one restart. The new
  // status then replaces the old one.
  handle.notes_restarted = true;
  handle.notes_status = status::start_notes_thread(build_http_remote(handle.base_urls), handle.key, context.game_dir,
                                                   handle.sink, context.log, handle.news);
}

// Checks run by priority: a deferred close, then a launcher restart, then --exit-when-ready. Once
// leaving is set, a later call neither restarts nor exits a second time.
void update_done(EventLoopContext& context, Phase outcome, ControlFlow& flow) {
  // The user has already asked to close and the update has now ended, so the process exits without
  // considering a restart.
  if (context.close_deferral.deferred_since) {
    log_line(context.log, "fechar adiado: fluxo terminou (" + std::string(phase_word(outcome)) + "), saindo");
    flow.exit(0);
    return;
  }
  bool restart_pending = false;
  if (context.update) {
    if (const auto launcher = update::pending_restart(*context.update->updater)) {
      if (context.leaving) return;
      if (update::restart_into(*launcher, *context.guard, context.log, context.arguments)) {
        context.leaving = true;
        flow.exit(0);
        return;
      }
      update::drop_verify_notice(context.game_dir);
      emit(context, ipc::make_toast(ToastKind::Error,
                                    "Não foi possível reiniciar o launcher. Abra o ZefLauncher.exe de novo."));
      // Remembers the failed restart so that the exit code below is 1 even when the phase is
      // Ready.
      restart_pending = true;
    }
  }
  if (context.leaving) return;
  if (!context.options.exit_when_ready) {
    // Only a launcher that stays fetches the notes again: a thread started as the process
    // ends would still be in the TLS library while the exit tears it down.
    if (context.update) restart_notes_if_failed(context, outcome);
    return;
  }
  // Success needs both conditions: Ready without a failed restart gives 0, while Offline, Error or
  // a failed restart gives 1.
  const int code = outcome == Phase::Ready && !restart_pending ? 0 : 1;
  context.leaving = true;
  log_line(context.log, "--exit-when-ready: fase " + std::string(phase_word(outcome)) + ", saindo com " +
                            std::to_string(code));
  flow.exit(code);
}

struct Handler {
  EventLoopContext& context;
  ControlFlow& flow;

  void operator()(app_event::Ui& e) { emit(context, e.event); }
  void operator()(app_event::Ipc& e) { dispatch(context, e.command, flow); }
  void operator()(app_event::PageLoad& e) {
    if (e.kind == PageLoadKind::Started) {
      // The page being replaced can no longer take scripts. When loading finishes, page_loaded
      // returns the scripts to run on the new page.
      context.outbox.ready = false;
      return;
    }
    for (const auto& script : ipc::page_loaded(context.outbox)) context.window->run_script(script);
  }
  void operator()(app_event::UpdateDone& e) { update_done(context, static_cast<Phase>(e.outcome), flow); }
  void operator()(app_event::CloseDeadline&) {
    const auto since = context.close_deferral.deferred_since;
    if (!since) return;
    // deferred_since is recorded before the timer thread starts, so the full limit has passed when
    // that thread's event arrives.
    if (std::chrono::steady_clock::now() - *since >= context.close_deferral.wait_limit) {
      log_line(context.log, "fechar adiado: prazo esgotado com o fluxo ainda rodando; saindo");
      flow.exit(0);
    }
  }
  void operator()(app_event::DemoExit&) { request_close(context, flow); }
  void operator()(app_event::CloseRequested&) { request_close(context, flow); }
  void operator()(app_event::RaiseRequested&) { context.window->raise(); }
};

}  // namespace

void handle_event(EventLoopContext& context, AppEvent event, ControlFlow& flow) {
  // Clears any earlier request, so after the call exit_code reflects this event alone.
  flow.exit_code.reset();
  std::visit(Handler{context, flow}, event);
}

// Exits at once unless the updater is both busy and writing files. A close during a download
// therefore ends the process, while one during Applying is deferred.
void request_close(EventLoopContext& context, ControlFlow& flow) {
  if (!context.update) {
    flow.exit(0);
    return;
  }
  auto& updater = *context.update->updater;
  const bool busy = updater.busy;
  const Phase phase = updater.current_phase();
  const bool writing = updater.applying || phase == Phase::Applying;
  if (busy && writing) {
    const bool first = !context.close_deferral.deferred_since;
    // Only the first request records the time and starts the timer. A repeated close hides the
    // window again without extending the deadline.
    if (first) context.close_deferral.deferred_since = std::chrono::steady_clock::now();
    context.window->hide();
    if (!first) return;
    log_line(context.log, "fechar adiado: arquivos sendo aplicados");
    std::thread(thread_close_deadline, context.close_deferral.wait_limit, context.proxy).detach();
    return;
  }
  // Tells the self-update that the process is going away before the exit is requested.
  if (updater.self_update) updater.self_update->set_exiting();
  flow.exit(0);
}

// Returns the toast to show, or nothing when the launcher minimizes or closes instead. A refusal
// and a failed start both return before the preferences are read.
std::optional<Event> start_game(update::Updater& updater, WindowShell& window, const LogHandle& log,
                                ControlFlow& flow) {
  const bool running = updater.is_game_running && updater.is_game_running();
  const bool may_play = update::can_play(updater);
  if (running || !may_play) {
    const std::string text = running ? "O jogo já está aberto." : "O jogo ainda não pode ser aberto.";
    log_line(log, "jogar recusado: fase " + std::string(phase_word(updater.current_phase())) + ": " + text);
    return ipc::make_toast(ToastKind::Error, text);
  }
  const auto started = spawn_game(updater.game_dir);
  if (const auto* error = std::get_if<SpawnError>(&started)) {
    log_line(log, "jogar: falha ao abrir: " + error->message);
    return ipc::make_toast(ToastKind::Error, error->not_found()
                                                 ? "RYN.exe não encontrado na pasta do jogo."
                                                 : "Não foi possível abrir o jogo: " + error->message);
  }
  log_line(log, "jogo iniciado: " + std::get<Spawned>(started).executable.string());
  // Read at each start, so a changed preference applies to the next game without restarting the
  // launcher.
  switch (settings::read_prefs(updater.game_dir).on_play) {
    case OnPlay::Minimize: window.minimize(); return std::nullopt;
    case OnPlay::Close: flow.exit(0); return std::nullopt;
    case OnPlay::KeepOpen: break;
  }
  return ipc::make_toast(ToastKind::Info, "Jogo iniciado.");
}

void open_external(const std::string& target) {
  // xdg-open hands the address to the player's browser; the address is one argument and
  // never passes through a shell.
  std::string program = "xdg-open";
  // The argument list needs non-const pointers, though posix_spawnp does not modify the strings.
  // Both strings outlive the call.
  char* argv[] = {program.data(), const_cast<char*>(target.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Gives the child an empty standard input instead of the launcher's own.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", 0, 0);
  pid_t pid = -1;
  if (::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ) == 0) {
    // Someone must wait for the child or it stays behind as a zombie. A detached thread does so
    // without blocking the event loop; pid is captured by value because this function returns
    // first.
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
  }
  posix_spawn_file_actions_destroy(&actions);
}

}  // namespace main
}  // namespace launcher
