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
// The message log's light right of the bottom bar's right end, and the last three rows of
// the log it opens, the help window's last page in the middle of the window.
constexpr int kLightX = 899, kLightY = 605, kLogX = 312, kLastRowsY = 219 + 272 - 48, kLogWidth = 380, kLastRowsHeight = 48;

bool White(int64_t c) { return (c >> 16 & 0xFF) > 0xE0 && (c >> 8 & 0xFF) > 0xE0 && (c & 0xFF) > 0xE0; }
// A notice's letters: white, and the pale yellow of its text.
bool Pale(int64_t c) { return (c >> 16 & 0xFF) > 0xE0 && (c >> 8 & 0xFF) > 0xE0 && (c & 0xFF) > 0xA0; }

class FieldChatRoad : public SelectCharRoad {
protected:
  // Ana enters the field by herself, with the said lines (whispers) shown; use with
  // ASSERT_NO_FATAL_FAILURE.
  void EnterAsAna() {
    ASSERT_NO_FATAL_FAILURE(MakeFolder());
    std::ofstream(Game() / "ryn_login.ini")
        << scenefiles::WriteLoginProfile("127.0.0.1", {nginx->base_url("status.txt"), "jogador", "senha", 2});
    std::ofstream(Game() / "client_settings.ini") << "chat_pvt=yes\n";
    RunScript("accept 90000\nlogin roster.txt 90000\nexpect 0x1E0 90000 size=16\nsend char-list roster.txt\n"
              "expect-enter-world 2 90000\nsend enter-world ana.character\n");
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
  // A leading "*" keeps the balloon up for ten seconds instead of three.
  std::string text = "*";
  for (int word = 0; text.size() < 255; ++word) text += word % 2 == 0 ? "Bom_dia_viajante " : "tudo_bem? ";
  text.resize(255);
  RunScript("send whisper 77 \"" + text + "\"\n");
  ASSERT_TRUE(ScriptDone()) << Log();
  ASSERT_TRUE(result.ok) << Failures() << Log();
  Picture shot;
  // The balloon's white text in the column over Ana, the middle of the window.
  const auto inColumn = [&] { return CountIn(shot, kColumnLeft, kBalloonTop, 256, kBalloonHeight, White); };
  const bool shown = WaitFor([&] { return (shot = GrabWindow(client)).width > 0 && inColumn() > 400; }, 30s);
  Shoot("long-balloon");
  ASSERT_TRUE(shown) << inColumn();
  EXPECT_LT(CountIn(shot, kColumnLeft - 200, kBalloonTop, 190, kBalloonHeight, White), 20) << "left of the balloon";
  EXPECT_LT(CountIn(shot, kColumnLeft + 266, kBalloonTop, 190, kBalloonHeight, White), 20) << "right of the balloon";
}

// Server notices go into the message log, more than it shows at once; the server then
// moves Ana into the field anew (a world entry while in the field builds the field scene
// again). In the new field the log's light still opens the log with the notice's rows, the
// newest (the last notice's header and text) in its last rows.
TEST_F(FieldChatRoad, TheMessageLogKeepsItsRowsWhenTheFieldIsBuiltAgain) {
  ASSERT_NO_FATAL_FAILURE(EnterAsAna());
  // The light opens the help window on the log's page, its newest rows at its foot.
  const auto logShown = [&] {
    return CountIn(GrabWindow(client), kLogX, kLastRowsY, kLogWidth, kLastRowsHeight, Pale) > 100;
  };
  const auto openLog = [&](const char* shot) {
    const bool opened = WaitFor([&] {
      Click(kLightX, kLightY);
      return WaitFor(logShown, 3s);
    }, 30s);
    Shoot(shot);
    return opened;
  };
  std::string notices;
  for (int i = 1; i <= 8; ++i) notices += "send chat 600 \"Servidor\" \"!Aviso_" + std::to_string(i) + "\" 0\n";
  RunScript(notices + "send chat 600 \"Servidor\" \"!Manutencao_as_22h\" 0\n");
  ASSERT_TRUE(ScriptDone()) << Log();
  ASSERT_TRUE(openLog("log-0-notice")) << Log();
  RunScript("send enter-world ana.character\n");
  ASSERT_TRUE(ScriptDone()) << Log();
  ASSERT_TRUE(WaitFor([&] { return Count(Log(), ">> Init Field Scene::End") == 2; }, 90s)) << Log();
  EXPECT_TRUE(openLog("log-1-after-reentry")) << "the new field's log holds the notice";
}

}  // namespace
