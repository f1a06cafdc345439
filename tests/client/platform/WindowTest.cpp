// Real windows: runs under Xvfb or SDL's offscreen driver.
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/MessageLoop.h"

namespace {

using namespace platform;

std::vector<uint32_t> g_seen;

LRESULT Record(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam) {
  g_seen.push_back(message);
  return DefWindowProc(window, message, wParam, lParam);
}

TEST(Window, OpensSendsCreateAndClosesThroughTheDefaultProcedure) {
  g_seen.clear();
  WindowDesc desc;
  desc.title = "RYNHALLOW MMORPG";
  desc.width = 320;
  desc.height = 240;
  desc.proc = Record;
  desc.openGl = false;
  WindowHandle window = Window::Create(desc);
  ASSERT_NE(window, nullptr) << "no display";
  EXPECT_TRUE(IsWindow(window));
  EXPECT_EQ(window->Title(), "RYNHALLOW MMORPG");
  EXPECT_EQ(window->ClientWidth(), 320);
  EXPECT_EQ(window->ClientHeight(), 240);
  ASSERT_FALSE(g_seen.empty());
  EXPECT_EQ(g_seen.front(), WM_CREATE);

  window->SetTitle("Other");
  EXPECT_EQ(window->Title(), "Other");
  window->SetStyle(WS_POPUP | WS_VISIBLE);
  EXPECT_EQ(window->Style(), WS_POPUP | WS_VISIBLE);

  ASSERT_TRUE(PostMessage(window, WM_CLOSE, 0, 0));
  Msg msg;
  for (int i = 0; i < 100 && IsWindow(window); ++i)
    if (PeekMessage(msg, true)) DispatchMessage(msg);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(g_seen.back(), WM_DESTROY);
  EXPECT_FALSE(PostMessage(window, WM_CLOSE, 0, 0));
}

}  // namespace

// A desktop display that refuses connections: the window system says so instead of
// falling back to an invisible off-screen display. Run in a fresh process, since the
// video system starts once per process.
TEST(WindowDeathTest, AnUnreachableDesktopDisplayIsNoDisplay) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("DISPLAY", ":4242", 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        std::exit(platform::DisplayAvailable() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}
