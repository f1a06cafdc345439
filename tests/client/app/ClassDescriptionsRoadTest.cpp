// The demo's class descriptions in the running client's creation view, at both window sizes
// a game starts in: each class figure picked in turn shows its description in the creation
// panel's list, every line of it inside the list, clear of its scroll bar and of the field
// beyond the panel (the list shows a row a line and never wraps one).
#include <algorithm>
#include <fstream>
#include <string>

#include "OptionListing.h"
#include "SelectCharRoad.h"
#include "WindowPicture.h"

namespace {

using namespace clientprocess;

// A window size: its option listing (empty for the made folder's own) and where "Criar
// personagem" stands there. The interface is scaled to fit its 965 x 600 design; the 3D view
// spreads the figures over the window's width and height.
struct DescriptionWindow {
  const char* options;
  int width, height;
  int createX, createY;
};

// The four figures from class 0 to class 3 in the 1024 x 768 view: the three on foot at their
// chests, the hunter at his mount's flank (the rider is picked by the mount's place).
constexpr int kFigureX[4] = {668, 565, 460, 356}, kFigureY[4] = {138, 138, 138, 165};

// The description's warm cream (0xE8DCC0), where its letters are lit enough.
bool Cream(int64_t c) {
  const int64_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
  return r > 150 && g > 140 && r > b + 20;
}

class ClassDescriptions : public SelectCharRoad,
                          public ::testing::WithParamInterface<DescriptionWindow> {
protected:
  const DescriptionWindow& w = GetParam();

  void SetUp() override {
    SelectCharRoad::SetUp();
    if (IsSkipped()) return;
    scenefiles::LoginSetup login{nginx->base_url("status.txt"), "jogador", "senha", 2};
    ASSERT_TRUE(scenefiles::MakeGameFolder(Game().string(), "127.0.0.1", &login,
                                           scenefiles::FolderUse::kDemo));
    std::ofstream(Game() / "ryn_login.ini")
        << scenefiles::WriteLoginProfile("127.0.0.1", login) + "auto_enter_char=0\n";
    std::ofstream(Game() / "client_settings.ini") << "chat_pvt=no\n";
    if (*w.options != 0) {
      ASSERT_TRUE(
          optionfiles::WriteOptionFiles(optionfiles::BuildOptionFiles(w.options), Game().string()));
    }
    Install(RYN_BINARY);
  }
  int Scaled(int units) const {
    const double scale = std::min({1.0, w.width / 965.0, w.height / 600.0});
    return static_cast<int>(units * scale);
  }
  // The creation panel at (514, 35): its description list from (8, 159), 228 x 150, whose
  // right 12 units hold the scroll bar.
  int ListLeft() const { return Scaled(514 + 8); }
  int ListTop() const { return Scaled(35 + 159); }
  int ListHeight() const { return Scaled(150); }
  int TextRight() const { return Scaled(514 + 8 + 216); }
  int InsideText() const {
    return PixelsInWindow(client, ListLeft(), ListTop(), TextRight() - ListLeft(), ListHeight(),
                          Cream);
  }
  int PastTheText() const {
    return PixelsInWindow(client, TextRight(), ListTop(),
                          std::min(w.width, Scaled(1000)) - TextRight(), ListHeight(), Cream);
  }
  int TitlePixels() const {
    return PixelsInWindow(client, Scaled(330), Scaled(20), Scaled(300), Scaled(24),
                          [](int64_t c) { return PureWhite(c); });
  }
};

TEST_P(ClassDescriptions, EachClassDescriptionStaysInsideItsList) {
  ASSERT_NO_FATAL_FAILURE(StartWithList(""));
  const std::string size = std::to_string(w.width) + "x" + std::to_string(w.height);
  ASSERT_TRUE(WaitFor([&] { return WindowSize(client) == size; }, 30s)) << WindowSize(client);
  for (int p = 0; p < 4; ++p) {
    ASSERT_TRUE(WaitFor(
        [&] {
          Click(w.createX, w.createY);
          return WaitFor([&] { return TitlePixels() > 40; }, 4s);
        },
        60s))
        << "no creation view for class " << p << "\n"
        << Log();
    // The figures come into view as the camera gets there; the description shows with the panel.
    ASSERT_TRUE(WaitFor(
        [&] {
          Click(kFigureX[p] * w.width / 1024, kFigureY[p] * w.height / 768);
          return WaitFor([&] { return InsideText() > 150; }, 2s);
        },
        60s))
        << "no description for class " << p << ": " << InsideText();
    Shoot("description-" + size + "-class-" + std::to_string(p));
    EXPECT_EQ(PastTheText(), 0) << "class " << p << "'s description runs past its list";
    // "Voltar" under the panel goes back to the selection.
    ASSERT_TRUE(WaitFor(
        [&] {
          Click(Scaled(696), Scaled(399));
          return WaitFor([&] { return TitlePixels() < 10; }, 4s);
        },
        30s))
        << "the creation panel stays open";
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ClassDescriptions,
                         ::testing::Values(DescriptionWindow{"", 1024, 768, 850, 634},
                                           DescriptionWindow{
                                               "res_index 2\ndisplay_mode 1\nchat_pvt no\n", 800,
                                               600, 656, 507}),
                         [](const ::testing::TestParamInfo<DescriptionWindow>& param) {
                           return std::to_string(param.param.width) + "x" +
                                  std::to_string(param.param.height);
                         });

}  // namespace
