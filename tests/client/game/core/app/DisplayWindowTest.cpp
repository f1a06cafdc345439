// Mouse positions in a real window whose client area is stretched over the back buffer,
// and the game's cursor on a real video system (Xvfb or SDL's offscreen driver).
#include "DisplayFixture.h"
#include "game/ui/controls/SCursor.h"
#include "platform/Cursor.h"
#include "platform/MessageLoop.h"
#include "platform/Window.h"

namespace {

using namespace platform;
using DisplayWindow = DisplayFixture;

LRESULT Quiet(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(window, message, wParam, lParam);
}

TEST_F(DisplayWindow, MousePositionsAreScaledToTheBackBuffer) {
  WindowDesc desc;
  desc.title = "stretched";
  desc.width = 1600;  // twice the 800 x 600 back buffer's width
  desc.height = 600;
  desc.proc = Quiet;
  desc.openGl = false;
  app->Window = Window::Create(desc);
  ASSERT_NE(app->Window, nullptr) << "no display";
  InstallScene();
  SCursor cursor;
  g_SCursor = &cursor;

  struct Case {
    int clientWidth, clientHeight;
    int x, y;
    const char* reached;
  };
  for (const Case c : {Case{1600, 600, 1000, 300, "mouse 512 500,300"},
                       Case{1600, 600, -3, 7, "mouse 512 -1,7"},  // truncated toward zero
                       Case{800, 1200, 799, 1199, "mouse 512 799,599"}}) {
    app->Window->SetClientSize(c.clientWidth, c.clientHeight);
    ASSERT_EQ(app->Window->ClientWidth(), c.clientWidth);
    trace.clear();
    Send(WM_MOUSEMOVE, 0, MakeLParam(c.x, c.y));
    EXPECT_EQ(trace, (std::vector<std::string>{c.reached}));
  }
  EXPECT_FLOAT_EQ(cursor.x, 799.0f);
  EXPECT_FLOAT_EQ(cursor.y, 599.0f);

  // A press only keeps its place, in back-buffer pixels as well.
  Send(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(400, 800));
  EXPECT_EQ(g_LastClickX, 400);
  EXPECT_EQ(g_LastClickY, 400);

  // The system shows the game's cursor, and hides it again in mode 0.
  SetGameCursor(1);
  Send(WM_MOUSEMOVE, 0, MakeLParam(10, 10));
  EXPECT_EQ(CursorResource(GetCursor()), kCursorNormal);
  SetGameCursor(0);
  EXPECT_EQ(GetCursor(), nullptr);

  // A change of size resizes the window to the new back buffer: positions map one to one.
  app->Render->mainWindow = app->Window;
  ASSERT_EQ(app->ChangeResolution(3, kDisplayWindowed), 0);
  EXPECT_EQ(app->Window->ClientWidth(), 1024);
  EXPECT_EQ(app->Window->ClientHeight(), 768);
  trace.clear();
  Send(WM_MOUSEMOVE, 0, MakeLParam(1000, 700));
  EXPECT_EQ(trace, (std::vector<std::string>{"mouse 512 1000,700"}));

  g_SCursor = nullptr;
  app->Window->Destroy();
  app->Window = nullptr;
}

}  // namespace
