#pragma once
// The main thread's events. Workers and the web view's callbacks post them through the
// event-loop proxy; only the main thread handles them, and only it touches the window.
#include <cstdint>
#include <functional>
#include <memory>
#include <variant>

#include "command.h"
#include "event.h"

namespace launcher {

enum class PageLoadKind : std::uint8_t { Started, Finished };

namespace app_event {
struct Ui { Event event; };
struct Ipc { Command command; };
struct PageLoad { PageLoadKind kind; };
struct UpdateDone { std::uint8_t outcome; };  // a Phase code: 4, 5, 6 or 7
struct CloseDeadline {};
struct DemoExit {};
// Window-shell events: the system asked to close the window; another launcher of this
// user was started and asks this one to come to the front.
struct CloseRequested {};
struct RaiseRequested {};
}  // namespace app_event

using AppEvent = std::variant<app_event::Ui, app_event::Ipc, app_event::PageLoad, app_event::UpdateDone,
                              app_event::CloseDeadline, app_event::DemoExit, app_event::CloseRequested,
                              app_event::RaiseRequested>;

// Posts events into the main loop from any thread. Posting never blocks; once the loop
// has ended it fails and the event is dropped.
class EventLoopProxy {
public:
  virtual ~EventLoopProxy() = default;
  virtual bool post(AppEvent event) = 0;
};

using ProxyHandle = std::shared_ptr<EventLoopProxy>;

// The thread-safe callable through which threads send page events.
using EventSink = std::function<void(Event)>;

EventSink make_event_sink(ProxyHandle proxy);

}  // namespace launcher
