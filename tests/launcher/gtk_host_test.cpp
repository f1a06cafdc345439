// The host's main loop with its real proxy: events posted before the loop runs and while it
// starts all reach the handler, on the main thread, in the order they were posted.
#include "gtk_host.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace launcher::host {
namespace {

AppEvent named(const std::string& name) { return app_event::Ui{ipc::make_toast(ToastKind::Info, name)}; }

std::string name_of(const AppEvent& event) {
  const auto* ui = std::get_if<app_event::Ui>(&event);
  const auto* toast = ui ? std::get_if<ToastEv>(&ui->event) : nullptr;
  return toast ? toast->text : "?";
}

TEST(GtkHostLoop, EventsPostedBeforeAndDuringStartUpArriveOnTheMainThreadInOrder) {
  GtkHost host;
  const auto proxy = host.proxy();
  std::vector<std::string> posted;  // written by one thread at a time: main, then a, then b
  const auto post = [&](const std::string& name) {
    EXPECT_TRUE(proxy->post(named(name)));
    posted.push_back(name);
  };

  // Start-up's own events, then a worker that is done before the loop runs.
  for (int i = 0; i < 10; ++i) post("start-up " + std::to_string(i));
  std::thread([&] { for (int i = 0; i < 200; ++i) post("early " + std::to_string(i)); }).join();

  // A worker that goes on posting while the loop starts, until the loop has handled
  // something; then it sends its last event.
  std::atomic<int> late_posted{0};
  std::atomic<bool> loop_seen{false};
  std::thread late([&] {
    for (int i = 0; !loop_seen; ++i) {
      post("late " + std::to_string(i));
      ++late_posted;
      std::this_thread::yield();
    }
    post("last");
  });
  while (late_posted == 0) std::this_thread::yield();

  std::vector<std::string> received;
  std::vector<std::thread::id> threads;
  const int code = host.run([&](AppEvent event) -> std::optional<int> {
    received.push_back(name_of(event));
    threads.push_back(std::this_thread::get_id());
    loop_seen = true;
    if (received.back() == "last") return 7;
    return std::nullopt;
  });
  late.join();

  EXPECT_EQ(code, 7);
  EXPECT_EQ(received, posted);
  for (const auto& id : threads) EXPECT_EQ(id, std::this_thread::get_id());
  EXPECT_FALSE(proxy->post(named("after the end"))) << "the loop has ended";
}

}  // namespace
}  // namespace launcher::host
