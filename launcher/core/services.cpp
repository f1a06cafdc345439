/*
 * Wires up the launcher's background work in one pass: old files are cleaned up, the configuration
 * is read, the status, news and notes threads start, and the updater is filled in and started
 * last. The threads report through the shared sink, while the end of an update run goes to the
 * event loop through the proxy. The returned handle carries the state that the rest of the program
 * goes on using.
 */
#include "services.h"

#include <thread>

#include "endpoints.h"
#include "read_file.h"
#include "game_process.h"
#include "news_feed.h"
#include "release_notes.h"
#include "server_status.h"
#include "patchcore/remote/http_remote.h"

namespace launcher::main {

namespace {

std::string joined(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& item : items) out += (out.empty() ? "" : " ") + item;
  return out;
}

}  // namespace

UpdateHandle start_update_services(const ServiceInputs& in) {
  const auto ignore_rules = patchcore::ignore::default_rules();
  update::start_old_launcher_cleanup(in.game_dir);
  if (const auto notice = update::take_verify_notice(in.game_dir)) {
    log_line(in.log, "verificar arquivos (antes de reabrir): " + *notice);
    in.sink(ipc::make_toast(ToastKind::Ok, *notice));
  }
  const auto key = patchcore::sign::load_public_key();

  const auto config_bytes = read_file(in.game_dir / "launcher.json");
  const auto base_urls = update::choose_base_urls(in.options.base_url, config_bytes, key);
  log_line(in.log, "bases: " + joined(base_urls));
  // Stays empty when the file is missing or does not open under the key, so the status URL is
  // never chosen from unverified contents.
  std::optional<patchcore::LauncherConfig> config;
  if (config_bytes)
    if (auto opened = patchcore::sign::open_signed<patchcore::LauncherConfig>(*config_bytes, key); opened.ok())
      config = std::move(*opened);
  const auto status_url = update::choose_status_url(config);
  log_line(in.log, "status: " + status_url);

  status::start_status_poller(status_url, patchcore::remote::default_agent(user_agent()), in.sink, in.log);
  auto news_state = news::start(update::news_remote(base_urls), key, in.game_dir, in.sink, in.log);
  // The cached notes go out before the notes thread starts; the other way round, they could
  // overwrite a newer list that it had already delivered.
  if (auto cached = status::load_notes_cache(in.game_dir); !cached.empty()) {
    news_state->set_notes(cached);
    in.sink(NotesEv{std::move(cached)});
  }
  auto notes_status =
      status::start_notes_thread(build_http_remote(base_urls), key, in.game_dir, in.sink, in.log, news_state);

  auto updater = std::make_shared<update::Updater>();
  updater->game_dir = in.game_dir;
  updater->ignore_rules = ignore_rules;
  // Each call builds a new remote and sets its rate limit before handing it over. The URLs are
  // captured by value because the updater outlives this function.
  updater->make_remote = [base_urls](std::optional<std::uint32_t> kbps) -> std::unique_ptr<patchcore::remote::Remote> {
    auto remote = build_http_remote(base_urls);
    remote->set_rate_limit(kbps);
    return remote;
  };
  updater->is_game_running = [game_dir = in.game_dir] { return find_game_process(game_dir); };
  updater->send_event = in.sink;
  updater->log = in.log;
  updater->on_done = [proxy = in.proxy](std::uint8_t outcome) { proxy->post(app_event::UpdateDone{outcome}); };
  // Made after the clean-up above, which may rename the very file this process runs from; the path
  // read here is then the current one.
  updater->self_update = std::make_shared<update::SelfUpdate>(in.game_dir);
  updater->key = key;
  updater->engine = in.engine;
  // Comes after all the assignments, since the updater is shared with the worker from this point
  // on.
  update::start_worker(updater, false);

  return UpdateHandle{base_urls, updater, in.sink, notes_status, news_state, key, false};
}

void thread_demo_exit(std::uint64_t seconds, ProxyHandle proxy) {
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  proxy->post(app_event::DemoExit{});
}

}  // namespace launcher::main
