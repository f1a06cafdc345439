// The field in the running client against the game-server peer: the longest whisper a
// player can get, wrapped inside its balloon over Ana's head; and the server's notices in
// the message log, kept when the server moves Ana into the field anew (a world entry while
// in the field: the field scene is built again).
#include <string>

#include "SelectCharRoad.h"
#include "WindowPicture.h"

namespace {

using namespace clientprocess;

// The column over Ana where her balloon stands, in the 1024 x 768 window.
constexpr int kColumnLeft = 512 - 128, kBalloonTop = 150, kBalloonHeight = 250;
// The message log's light over the bottom bar, and the log's rows in the opened help window.
constexpr int kLightX = 665, kLightY = 560;
constexpr int kLogLeft = 300, kLogTop = 200, kLogWidth = 420, kLogHeight = 300;

bool White(int64_t c) { return (c >> 16 & 0xFF) > 0xE0 && (c >> 8 & 0xFF) > 0xE0 && (c & 0xFF) > 0xE0; }

class FieldChatRoad : public SelectCharRoad {
protected:
  // Ana enters the field by herself; use with ASSERT_NO_FATAL_FAILURE.
  void EnterAsAna() {
    ASSERT_NO_FATAL_FAILURE(MakeFolder());
    std::ofstream(Game() / "ryn_login.ini")
        << scenefiles::WriteLoginProfile("127.0.0.1", {nginx->base_url("status.txt"), "jogador", "senha", 2});
    RunScript("accept 90000\nlogin roster.txt 90000\nexpect 0x1E0 90000 size=16\nsend char-list roster.txt\n"
              "expect-enter-world 2 90000\nsend enter-world ana.character\nexpect-whisper \"whisper off\" 90000\n");
    client = Start(folder.Path() / "errors.txt");
    ASSERT_TRUE(ScriptDone()) << Log();
    ASSERT_TRUE(result.ok) << Failures() << Log();
    ASSERT_TRUE(WaitFor([&] { return Log().find(">> Init Field Scene::End") != std::string::npos; }, 90s)) << Log();
  }
};

// 255 characters said by Ana (the server's whisper record for her own id): the balloon
// over her head holds them in lines 256 pixels wide; no text runs out at its sides.
TEST_F(FieldChatRoad, TheLongestWhisperWrapsInsideItsBalloon) {
  ASSERT_NO_FATAL_FAILURE(EnterAsAna());
  std::string text;
  for (int word = 0; text.size() < 255; ++word) text += word % 2 == 0 ? "Bom_dia_viajante " : "tudo_bem? ";
  text.resize(255);
  RunScript("send whisper 77 \"" + text + "\"\n");
  ASSERT_TRUE(ScriptDone()) << Log();
  ASSERT_TRUE(result.ok) << Failures() << Log();
  Picture shot;
  // The balloon's white text in the column over Ana, the middle of the window.
  const auto inColumn = [&] { return CountIn(shot, kColumnLeft, kBalloonTop, 256, kBalloonHeight, White); };
  ASSERT_TRUE(WaitFor([&] { return (shot = GrabWindow(client)).width > 0 && inColumn() > 400; }, 30s)) << inColumn();
  Shoot("long-balloon");
  EXPECT_LT(CountIn(shot, kColumnLeft - 200, kBalloonTop, 190, kBalloonHeight, White), 20) << "left of the balloon";
  EXPECT_LT(CountIn(shot, kColumnLeft + 266, kBalloonTop, 190, kBalloonHeight, White), 20) << "right of the balloon";
}

// A server notice goes into the message log; the server then moves Ana into the field
// anew (a world entry while in the field builds the field scene again). The new field
// shows the log's notice light and, opened, the notice's rows.
TEST_F(FieldChatRoad, TheMessageLogKeepsItsRowsWhenTheFieldIsBuiltAgain) {
  ASSERT_NO_FATAL_FAILURE(EnterAsAna());
  RunScript("send chat 600 \"Servidor\" \"!Manutencao_as_22h\" 0\n");
  ASSERT_TRUE(ScriptDone()) << Log();
  const auto lightShown = [&] { return PixelsInWindow(client, kLightX, kLightY, 16, 16, [](int64_t c) { return ColourNear(c, 0xFFCC33); }) > 40; };
  ASSERT_TRUE(WaitFor(lightShown, 30s)) << Log();
  Shoot("log-0-notice");
  RunScript("send enter-world ana.character\n");
  ASSERT_TRUE(ScriptDone()) << Log();
  ASSERT_TRUE(WaitFor([&] { return Count(Log(), ">> Init Field Scene::End") == 2; }, 90s)) << Log();
  EXPECT_TRUE(WaitFor(lightShown, 30s)) << "the new field's log holds rows";
  Click(kLightX + 8, kLightY + 8);
  Picture shot;
  EXPECT_TRUE(WaitFor([&] {
    shot = GrabWindow(client);
    return shot.width > 0 && CountIn(shot, kLogLeft, kLogTop, kLogWidth, kLogHeight, White) > 100;
  }, 30s)) << "the notice's rows in the opened log";
  Shoot("log-1-after-reentry");
}

}  // namespace
