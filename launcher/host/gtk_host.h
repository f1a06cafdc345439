#pragma once
// The launcher's window and web view on GTK 3 and WebKitGTK 4.1: an undecorated window
// holding one web view that shows the page from the "zef" scheme (under a splash of the
// page's backdrop and logo until the page has painted), the page's message bridge, the
// navigation filter, and the main loop that runs every AppEvent.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app_event.h"
#include "window_shell.h"

namespace launcher::host {

struct WebViewSetup {
  std::filesystem::path data_dir;     // the web view's own data
  std::filesystem::path feed_cache;   // served under "cache/feed/"
  std::filesystem::path news_cache;   // served under "cache/news/"
  std::string initialization_script;  // runs before the page's own scripts
};

class GtkHost : public WindowShell {
public:
  // Initialises GTK; false (with a reason) when there is no display.
  static bool init(std::string& error);

  GtkHost();
  ~GtkHost() override;

  // The loop's proxy: any thread may post, also before the loop runs (the events wait for
  // it); posts after the loop ended fail.
  ProxyHandle proxy() const { return proxy_; }

  bool create_window(std::string& error);
  bool create_web_view(const WebViewSetup& setup, std::string& error);

  // Runs the main loop, handing every event to `handler` until it returns an exit code.
  int run(const std::function<std::optional<int>(AppEvent)>& handler);

  void run_script(const std::string& script) override;
  void start_drag() override;
  void minimize() override;
  void hide() override;
  void show_and_focus() override;
  void raise() override;

  struct State;

private:
  // Lets the page show what the launcher told it, and takes the splash away once it has.
  void show_page();

  std::unique_ptr<State> state_;
  ProxyHandle proxy_;
};

// A modal error box with the caption "Zef Launcher"; on standard error when there is no
// display or ZEF_LAUNCHER_ERRORS=stderr (automated runs).
void show_error(const std::string& text);

}  // namespace launcher::host
