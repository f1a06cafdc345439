// The demo's knight felled outside the town, in the running client under Xvfb at both road
// window sizes: the server brings her hit points to 0, a left click on the field asks
// whether to go back to town in the message box, with the demo folder's text, and its OK
// sends the server the return (the quit message with the value 2), then the respawn
// request. The server takes its time to answer it: the question does not come back while
// the knight waits, nor once her hit points are back.
#include "CharacterRoad.h"

namespace {

using namespace roadtest;

class ReturnToTownRoad : public CharacterRoadAtSize {
protected:
  void SetUp() override {
    CharacterRoadAtSize::SetUp();
    if (IsSkipped()) return;
    ASSERT_NO_FATAL_FAILURE(MakeFolder(scenefiles::FolderUse::kDemo));
  }
  int Scaled(double units) const { return GetParam().Scaled(units); }
  // The message box's text, its plate under the text (the white of the letters alone could
  // be the light of the return's portal glow around the knight) and its OK button.
  int TextPixels() const { return FieldMessageBox{GetParam()}.TextPixels(client); }
  bool BoxShown() const { return FieldMessageBox{GetParam()}.Shown(client); }
  void ClickOk() const { Click(FieldMessageBox{GetParam()}.OkX(), FieldMessageBox{GetParam()}.OkY()); }
  // The status frame's hit-point bar, at the top left.
  int HpPixels() const { return PixelsInWindow(client, Scaled(80), Scaled(33), Scaled(250), Scaled(18), HpRed); }
};

TEST_P(ReturnToTownRoad, ALeftClickWhileDeadAsksToGoBackToTownAndOkSendsTheReturn) {
  ASSERT_NO_FATAL_FAILURE(EnterFieldAsAnaAtSize(true));
  FreeTheKeys();
  const int before = TextPixels();
  RunScript("send points 77 0 0\n");
  ASSERT_TRUE(ScriptDone()) << Log();
  // A click on open ground, above the HUD's lower third; again while the box is not up (a
  // click before the dead points arrived walks instead).
  ASSERT_TRUE(WaitFor(
      [&] {
        Click(GetParam().width / 2, GetParam().height / 4);
        return WaitFor([&] { return TextPixels() > before + 60; }, 3s);
      },
      60s))
      << TextPixels() << " white pixels where the box's text stands\n"
      << Log();
  Shoot("return-to-town-" + GetParam().Size());
  ASSERT_TRUE(BoxShown()) << "the box's plate under its text";
  const int emptyBar = HpPixels();
  // The respawn request goes out five seconds after the OK; the server answers it only
  // after a longer time than the dying motion takes.
  RunScript("expect 0x3AE 60000 at=12:02000000\nexpect 0x289 60000 size=12\n"
            "sleep 6000\nsend points 77 400 120\n");
  ClickOk();
  ASSERT_TRUE(WaitFor([&] { return !BoxShown(); }, 30s)) << "the OK closes the box";
  bool cameBack = false;
  ASSERT_TRUE(WaitFor(
      [&] {
        cameBack = cameBack || BoxShown();
        return done.load();
      },
      120s))
      << Log();
  ASSERT_TRUE(ScriptDone()) << Log();
  ASSERT_TRUE(result.ok) << Failures() << Log();
  EXPECT_FALSE(cameBack) << "the question came back while the return waited\n" << Log();
  ASSERT_TRUE(WaitFor([&] { return HpPixels() > emptyBar + 1000; }, 30s)) << emptyBar << " " << HpPixels();
  EXPECT_FALSE(BoxShown()) << "the living are not asked";
  Shoot("return-to-town-alive-" + GetParam().Size());
}

INSTANTIATE_TEST_SUITE_P(Sizes, ReturnToTownRoad, ::testing::ValuesIn(kRoadWindows),
                         RoadWindowName);

}  // namespace
