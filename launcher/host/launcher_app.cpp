/*
 * Takes the launcher from start-up to its exit code. The game folder comes first, then the log,
 * GTK, the window and the web view; failing at the folder or at a GTK step shows an error box and
 * returns 1. After that one EventLoopContext carries the state: the raise callback and the
 * services reach it through events posted to the host's proxy, which the main loop hands one at a
 * time to handle_event until an exit code is set.
 */
#include "launcher_app.h"

#include <openssl/crypto.h>

#include <cstdlib>
#include <thread>

#include "endpoints.h"
#include "game_process.h"
#include "event_loop.h"
#include "gtk_host.h"
#include "services.h"

namespace launcher::main {

namespace {

// The web view's own data: "ZefLauncher/WebView2" under the user's data folder, or under
// the temporary folder when the user has none.
std::filesystem::path web_view_data_dir() {
  // An empty variable counts as unset: with XDG_DATA_HOME empty and HOME=/home/u the result is
  // /home/u/.local/share/ZefLauncher/WebView2.
  std::filesystem::path base;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) base = data;
  else if (const char* home = std::getenv("HOME"); home && *home) base = std::filesystem::path(home) / ".local/share";
  else base = std::filesystem::temp_directory_path();
  return base / "ZefLauncher" / "WebView2";
}

}  // namespace

int run(const LaunchOptions& options, InstanceGuard& guard, const std::vector<std::string>& arguments) {
  // The news, notes and status threads are never joined and may be inside TLS when the
  // launcher exits: OpenSSL must not free its locks under them at exit. Only the first
  // initialisation decides, so this comes before any request.
  OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
  const auto game_dir = choose_game_dir(options, update::SelfUpdate::running_executable());
  std::error_code ec;
  std::filesystem::create_directories(game_dir, ec);
  if (ec || !std::filesystem::is_directory(game_dir)) {
    host::show_error(ec ? ec.message() : std::make_error_code(std::errc::not_a_directory).message());
    return 1;
  }
  const auto log = open_launcher_log(game_dir);
  log_line(log, std::string("Zef Launcher ") + kLauncherVersion + " iniciado; cliente: " + game_dir.string() +
                    (options.demo ? " (demo)" : ""));

  std::string error;
  if (!host::GtkHost::init(error)) {
    host::show_error("Não foi possível abrir a janela do Zef Launcher.\n\n" + error);
    return 1;
  }
  // Declared before the context, which holds a plain pointer to it, so it is destroyed after the
  // context.
  host::GtkHost host;
  if (!host.create_window(error)) {
    host::show_error("Não foi possível abrir a janela do Zef Launcher.\n\n" + error);
    return 1;
  }
  const auto data_dir = web_view_data_dir();
  std::filesystem::create_directories(data_dir, ec);
  const host::WebViewSetup setup{data_dir, game_dir / "launcher_cache" / "feed", game_dir / "launcher_cache" / "news",
                                 initialization_script(kLauncherVersion)};
  if (!host.create_web_view(setup, error)) {
    host::show_error("O Zef Launcher não conseguiu criar a área da página: " + error);
    return 1;
  }

  const auto proxy = host.proxy();
  EventLoopContext context;
  context.window = &host;
  context.log = log;
  context.guard = &guard;
  context.game_dir = game_dir;
  context.options = options;
  context.arguments = arguments;
  context.proxy = proxy;
  context.open_external = open_external;
  context.is_game_running = [game_dir] { return find_game_process(game_dir); };
  const auto sink = make_event_sink(proxy);

  // The callback only posts: the proxy accepts events from any thread and delivers them on the
  // main one, and a raise that comes before the loop runs waits in its queue.
  guard.on_raise = [proxy] { proxy->post(app_event::RaiseRequested{}); };
  if (guard.handle) guard.handle->on_raise(guard.on_raise);

  // Demo mode leaves context.update empty, which is why it is tested again after the loop.
  if (options.demo) context.demo = demo::start(sink);
  else context.update = start_update_services({game_dir, options, log, sink, proxy, update::patchcore_engine()});
  if (options.demo_exit_after) std::thread(thread_demo_exit, *options.demo_exit_after, proxy).detach();

  host.show_and_focus();
  // Each event gets a fresh flow, and an empty exit_code keeps the loop going.
  const int code = host.run([&context](AppEvent event) {
    ControlFlow flow;
    handle_event(context, std::move(event), flow);
    return flow.exit_code;
  });

  // The guard belongs to the caller and outlives this function, so its handle must let go of the
  // callback here.
  if (guard.handle) guard.handle->on_raise(nullptr);
  if (context.update) {
    // Neither outcome changes the exit code, which the loop has already settled; any other result
    // is not logged.
    const auto result = context.update->updater->self_update->finish_on_exit(std::chrono::milliseconds(500),
                                                                             std::chrono::milliseconds(50));
    if (const auto* restored = std::get_if<update::Restored>(&result))
      log_line(log, "saida: launcher fora do lugar; devolvido de " + restored->from.string());
    else if (const auto* failure = std::get_if<std::error_code>(&result))
      log_line(log, "auto-atualizacao: falhou ao devolver o launcher: " + failure->message());
  }
  return code;
}

}  // namespace launcher::main
