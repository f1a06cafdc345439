#pragma once
// What the launcher asks of its window and web view. The GTK host implements it; the
// event loop's tests use a recording one.
#include <string>

namespace launcher {

class WindowShell {
public:
  virtual ~WindowShell() = default;
  virtual void run_script(const std::string& script) = 0;  // errors are ignored
  virtual void start_drag() = 0;
  virtual void minimize() = 0;
  virtual void hide() = 0;
  virtual void show_and_focus() = 0;
  virtual void raise() = 0;  // restore when minimized, then bring to the front
};

}  // namespace launcher
