// The page's messages: the command parser, then the event loop's dispatch of what it
// accepts, as far as it runs without a window. Each input goes through a normal launcher
// (an update run in progress, so nothing starts a thread or a program) and a demo one,
// both with a loaded page so every answer becomes a page script. The game folder is a
// private scratch folder, emptied of the preferences file before each input.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "FuzzScratch.h"
#include "event_loop.h"

namespace {

using namespace launcher;

struct SilentWindow : WindowShell {
  void run_script(const std::string&) override {}
  void start_drag() override {}
  void minimize() override {}
  void hide() override {}
  void show_and_focus() override {}
  void raise() override {}
};

struct DroppingProxy : EventLoopProxy {
  bool post(AppEvent) override { return true; }
};

void dispatch(const Command& command, bool demo) {
  const auto& game_dir = fuzz::ScratchFolder::root();
  // Each input starts from a folder without the files a save writes.
  std::error_code ec;
  for (const char* written : {"launcher_settings.ini", "Config.bin", "client_settings.ini"})
    std::filesystem::remove(game_dir / written, ec);

  SilentWindow window;
  InstanceGuard guard;
  EventLoopContext context;
  context.window = &window;
  context.guard = &guard;
  context.game_dir = game_dir;
  context.options.demo = demo;
  context.proxy = std::make_shared<DroppingProxy>();
  context.open_external = [](const std::string&) {};
  context.is_game_running = [] { return false; };
  const EventSink sink = [](Event) {};
  if (demo) {
    // A script already running, so no command starts another one.
    context.demo = std::make_shared<demo::DemoHandle>(demo::DemoHandle{
        sink, std::make_shared<std::atomic<bool>>(true), std::make_shared<NewsShared>()});
  } else {
    auto updater = std::make_shared<update::Updater>();
    updater->game_dir = game_dir;
    updater->busy = true;
    context.update = UpdateHandle{{"https://updates.invalid/"}, updater, sink, nullptr,
                                  std::make_shared<NewsShared>(), {}, false};
  }

  ControlFlow flow;
  main::handle_event(context, app_event::PageLoad{PageLoadKind::Finished}, flow);
  main::handle_event(context, app_event::Ipc{command}, flow);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto command = ipc::parse_command(text);
  if (!command) return 0;
  dispatch(*command, false);
  dispatch(*command, true);
  return 0;
}
