// The demo's knight felled outside the town, in the running client under Xvfb at both road
// window sizes: the server brings her hit points to 0, a left click on the field asks
// whether to go back to town in the message box, with the demo folder's text, and its OK
// sends the server the return (the quit message with the value 2).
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
  // The message box centred in the window, at the HUD's scale: the band of its two lines of
  // text, and its OK button.
  int Scaled(double units) const { return GetParam().Scaled(units); }
  int BoxLeft() const { return (GetParam().width - Scaled(256)) / 2; }
  int BoxTop() const { return (GetParam().height - Scaled(152)) / 2; }
  int TextPixels() const {
    return PixelsInWindow(client, BoxLeft() + Scaled(8), BoxTop() + Scaled(40), Scaled(240),
                          Scaled(50), PureWhite);
  }
  void ClickOk() const { Click(BoxLeft() + Scaled(68), BoxTop() + Scaled(142)); }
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
  RunScript("expect 0x3AE 60000 at=12:02000000\n");
  ClickOk();
  ASSERT_TRUE(ScriptDone()) << Log();
  EXPECT_TRUE(result.ok) << Failures() << Log();
}

INSTANTIATE_TEST_SUITE_P(Sizes, ReturnToTownRoad, ::testing::ValuesIn(kRoadWindows),
                         RoadWindowName);

}  // namespace
