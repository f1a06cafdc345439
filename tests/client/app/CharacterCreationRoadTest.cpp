// Character selection in the running client, as a player uses it with the mouse and the
// keys, against the game-server peer: a new character made from a class figure of the set
// and taken into the world; a short name told and two creations that leave the card panel's
// buttons on their plates; the class figures whole on their stage at two window sizes;
// the numeric password asked on the keypad and changed; a character deleted with the typed
// confirmation.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "OptionListing.h"
#include "SelectCharRoad.h"
#include "WindowPicture.h"

namespace {

using namespace clientprocess;

// Where things stand in the 1024 x 768 window: the card panel's "Criar personagem" button,
// the creation view's third class figure ("Fera"), the enter button at the foot of the
// information panel, the creation panel's "Criar" and "Voltar", the selection's "Apagar"
// button, the message box's OK, the delete panel's OK.
constexpr int kCreateCardX = 850, kCreateCardY = 634;
constexpr int kBeastFigureX = 460, kBeastFigureY = 138;
constexpr int kEnterX = 180, kEnterY = 713;
constexpr int kCreationCreateX = 581, kCreationCreateY = 399;
constexpr int kCreationBackX = 696, kCreationBackY = 399;
constexpr int kDeleteCardX = 961, kDeleteCardY = 634;
constexpr int kDeletePanelOkX = 432, kDeletePanelOkY = 420;
// The keypad, centred: its ten digit buttons in two rows of five, then OK and change.
constexpr int kKeypadLeft = 362, kKeypadTop = 274;
constexpr int kDigitX[5] = {32, 85, 139, 191, 242}, kDigitY[2] = {74, 120};
constexpr int kKeypadChangeX = 207 + 40, kKeypadButtonY = 183 + 12;

// The warm pixels of the creation panel's texts (its title, class and values) at the top
// right, where the selection view shows nothing.
int CreationPanelPixels(pid_t client) {
  return PixelsInWindow(client, 514, 35, 250, 160, [](int64_t c) { return ColourNear(c, 0xFFFFFF) ? 1 : 0; });
}

// "Escolha uma classe" over the creation view.
int CreationTitlePixels(pid_t client) {
  return PixelsInWindow(client, 330, 20, 300, 24, [](int64_t c) { return ColourNear(c, 0xFFFFFF) ? 1 : 0; });
}

// The white captions of the selected character's information panel and its enter button,
// at the bottom left.
int InformationPixels(pid_t client) {
  return PixelsInWindow(client, 30, 340, 300, 400, [](int64_t c) { return ColourNear(c, 0xFFFFFF) ? 1 : 0; });
}

// The gold name on the card panel's third card.
int ThirdCardNamePixels(pid_t client) {
  return PixelsInWindow(client, 790, 245, 180, 14, [](int64_t c) {
    return (c >> 16 & 0xFF) > 0xE0 && (c >> 8 & 0xFF) > 0xC0 && (c & 0xFF) < 0x90;
  });
}

bool White(int64_t c) { return (c >> 16 & 0xFF) > 0xC0 && (c >> 8 & 0xFF) > 0xC0 && (c & 0xFF) > 0xC0; }

// The loading screen's gold progress bar across the bottom.
bool LoadingBarShown(pid_t client) {
  return PixelsInWindow(client, 200, 680, 600, 8, [](int64_t c) {
           return (c >> 16 & 0xFF) > 0xD0 && (c >> 8 & 0xFF) > 0x90 && (c >> 8 & 0xFF) < 0xD8 && (c & 0xFF) < 0x80;
         }) > 1000;
}

// The scene's notice band across the top middle, a 1024 x 768 window's pixels times
// `scale`: most of it the band's slate blue, with the notice's white letters on it.
bool NoticeShown(pid_t client, float scale) {
  const Picture picture = GrabWindow(client);
  const auto at = [scale](int v) { return static_cast<int>(static_cast<float>(v) * scale); };
  const int x = at(300), y = at(84), w = at(420), h = at(16);
  const int band = CountIn(picture, x, y, w, h, [](int64_t c) {
    const int64_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
    return b >= r + 25 && b >= g + 15;
  });
  const int letters = CountIn(picture, x, y, w, h, White);
  return band > w * h / 2 && letters > 20;
}

// The gold rim of a card panel button's plate (its pressed and hovered looks show the plate
// inside the rim).
int PlateRimPixels(pid_t client, int x, int y, int w, int h) {
  return PixelsInWindow(client, x, y, w, h, [](int64_t c) {
    const int64_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
    return r > 0xA0 && g > 0x80 && b < 0x70 ? 1 : 0;
  });
}

// "Criar personagem" and "Apagar" at the card panel's foot, each on its rimmed plate.
bool CardButtonsOnPlates(pid_t client, std::string& seen) {
  const int create = PlateRimPixels(client, 779, 620, 146, 26), remove = PlateRimPixels(client, 925, 620, 76, 26);
  seen = "rim pixels: create " + std::to_string(create) + ", delete " + std::to_string(remove);
  return create > 100 && remove > 50;
}

class CharacterCreationRoad : public SelectCharRoad {
protected:
  // Clicks the beast rider's figure until the creation panel opens over the `before`
  // pixels it showed (the figures come into view as the camera gets there).
  bool PickTheBeastsClass(int before) const {
    return WaitFor([&] {
      Click(kBeastFigureX, kBeastFigureY);
      return WaitFor([&] { return CreationPanelPixels(client) > before + 200; }, 2s);
    }, 60s);
  }
  // Waits until "Criar" takes clicks again after a creation asked before `asked`: the scene
  // disables it for two seconds after the request and enables it again in the first frame
  // step past them, and a press on a disabled button does nothing. A captioned button looks
  // the same disabled, so the wait is the two seconds, then the picture the window shows and
  // two new ones (the figures breathe, the name line's caret blinks): the frame step that
  // drew the last began after the one before it was shown, past the two seconds.
  bool CreateButtonEnabledAgain(std::chrono::steady_clock::time_point asked) const {
    const auto gateOpen = asked + kCreateGate;
    if (!WaitFor([&] { return std::chrono::steady_clock::now() > gateOpen; }, 30s)) return false;
    std::vector<uint8_t> shown;
    const auto newPicture = [&] {
      Picture now = GrabWindow(client);
      if (now.rgb.empty() || now.rgb == shown) return false;
      shown = std::move(now.rgb);
      return true;
    };
    return WaitFor(newPicture, 30s) && WaitFor(newPicture, 30s) && WaitFor(newPicture, 30s);
  }
  // The scene's two seconds, and a little for the millisecond clocks' rounding.
  static constexpr std::chrono::milliseconds kCreateGate{2100};
};

TEST_F(CharacterCreationRoad, AClassFigureClickedMakesANewCharacterThatEntersTheWorld) {
  ASSERT_NO_FATAL_FAILURE(MakeFolder());
  std::ofstream(folder.Path() / "roster2.txt") << kSelectAccount << "character 1 valente.character\n";
  std::ofstream(folder.Path() / "valente.character")
      << "name \"Valente\"\nclass 1\nlevel 1\nequip 0 11\nequip 2 101\nhp 100 100\ntile 2048 2050\nown-id 78\n"
         "slot-code 1\nsync-mark\n";
  // The server answers the creation, and its new list follows the answer.
  ASSERT_NO_FATAL_FAILURE(StartWithList("expect-create \"Valente\" 2 1 90000\nsend char-created roster2.txt\n"));
  // The profile's slot is selected by the automatic entry a moment after the list; a creation
  // answered before it would lose its selection to it.
  ASSERT_TRUE(WaitFor([&] { return Log().find("Automatic entry selects slot 2") != std::string::npos; }, 30s)) << Log();
  Shoot("creation-0-list");
  const int before = CreationPanelPixels(client);
  Click(kCreateCardX, kCreateCardY);
  Shoot("creation-1-figures");
  ASSERT_TRUE(PickTheBeastsClass(before)) << Log();
  Shoot("creation-2-class-picked");
  // The name goes into the focused name line; Enter creates.
  Type("Valente");
  Key("Return");
  ASSERT_TRUE(ScriptDone()) << Log();
  ASSERT_TRUE(result.ok) << Failures() << Log();
  // The new list shows the new character and selects it, the one made last; the enter
  // button takes it in.
  ASSERT_TRUE(WaitFor([&] { return Log().find("Character roster loaded: characters=3 selected=1") != std::string::npos; },
                      30s))
      << Log();
  EXPECT_TRUE(WaitFor([&] { return ThirdCardNamePixels(client) > 10; }, 30s)) << "a third card with a name";
  Shoot("creation-3-new-character");
  RunScript("expect-enter-world 1 90000\nsend enter-world valente.character\n");
  Click(kEnterX, kEnterY);
  ASSERT_TRUE(ScriptDone()) << Log();
  EXPECT_TRUE(result.ok) << Failures() << Log();
  ASSERT_TRUE(WaitFor([&] { return Log().find(">> Init Field Scene::End") != std::string::npos; }, 90s)) << Log();
  EXPECT_TRUE(WaitFor([&] { return !LoadingBarShown(client); }, 60s)) << "the field, past its loading screen";
  Shoot("creation-4-field");
}

// The play-test's road through two creations. A three-letter name is refused with the notice
// ("Nome muito curto.") over the creation view, by Enter and by the "Criar" button, and
// nothing is sent; then a creation by Enter and a second one by one click on the button,
// once it takes clicks again: the server has one request for each. After each, the card
// panel's "Criar personagem" and "Apagar" stand on their rimmed plates, though the pointer
// has not passed over them since the click on "Criar personagem", which hid their panel
// under the pressed button.
TEST_F(CharacterCreationRoad, AShortNameIsToldAndTheCardButtonsKeepTheirPlatesThroughTwoCreations) {
  ASSERT_NO_FATAL_FAILURE(MakeFolder());
  std::ofstream(folder.Path() / "roster2.txt") << kSelectAccount << "character 1 rubens.character\n";
  std::ofstream(folder.Path() / "roster3.txt")
      << kSelectAccount << "character 1 rubens.character\ncharacter 3 rubens.character\n";
  std::ofstream(folder.Path() / "rubens.character")
      << "name \"Rubens\"\nclass 2\nlevel 1\nequip 0 31\nequip 2 101\nhp 100 100\ntile 2048 2050\n";
  ASSERT_NO_FATAL_FAILURE(StartWithList("expect-create \"Rubens\" 2 1 90000\nsend char-created roster2.txt\n"
                                        "expect-create \"Rubens\" 2 3 90000\nsend char-created roster3.txt\n"));
  const int before = CreationPanelPixels(client);
  Click(kCreateCardX, kCreateCardY);
  ASSERT_TRUE(PickTheBeastsClass(before)) << Log();
  Type("Rui");
  Key("Return");
  ASSERT_TRUE(WaitFor([&] { return NoticeShown(client, 1); }, 30s)) << "no notice after Enter";
  Shoot("short-name-0-enter");
  // The notice goes after its two seconds; the button refuses the name again.
  ASSERT_TRUE(WaitFor([&] { return !NoticeShown(client, 1); }, 30s));
  Click(kCreationCreateX, kCreationCreateY);
  ASSERT_TRUE(WaitFor([&] { return NoticeShown(client, 1); }, 30s)) << "no notice after the button";
  Shoot("short-name-1-button");

  // The keys as a player types them, one at a time.
  Output("xdotool key --window " + Window() + " --delay 80 BackSpace BackSpace BackSpace");
  Type("Rubens");
  Key("Return");
  const auto sent = [&] {
    std::string lines;
    for (const std::string& line : peer.Transcript()) lines += line.substr(0, 160) + "\n";
    return lines;
  };
  ASSERT_TRUE(WaitFor([&] { return Log().find("Character roster loaded: characters=3") != std::string::npos; }, 30s))
      << sent() << Log();
  // The new list answers the request: it was asked before now.
  const auto firstAsked = std::chrono::steady_clock::now();
  std::string seen;
  EXPECT_TRUE(WaitFor([&] { return CardButtonsOnPlates(client, seen); }, 30s)) << seen;
  Shoot("short-name-2-created");
  // The second creation, by one click on "Criar" once it takes clicks again: the name line
  // still holds the first name.
  Click(kCreateCardX, kCreateCardY);
  ASSERT_TRUE(PickTheBeastsClass(before)) << Log();
  ASSERT_TRUE(CreateButtonEnabledAgain(firstAsked)) << "the window stopped drawing";
  Click(kCreationCreateX, kCreationCreateY);
  ASSERT_TRUE(ScriptDone()) << sent() << Log();
  EXPECT_TRUE(result.ok) << Failures() << Log();
  ASSERT_TRUE(WaitFor([&] { return Log().find("Character roster loaded: characters=4") != std::string::npos; }, 30s))
      << Log();
  EXPECT_EQ(Count(sent(), "recv 0x20F create character"), 2u) << "one request a creation\n" << sent();
  EXPECT_TRUE(WaitFor([&] { return CardButtonsOnPlates(client, seen); }, 30s)) << seen;
  Shoot("short-name-3-created-again");
}

// The player looks at the classes and goes back: the selected character is entered with
// Enter as before ("Voltar" leaves nothing of the creation view holding the keys).
TEST_F(CharacterCreationRoad, BackFromTheCreationViewEnterIsTheEntryAgain) {
  ASSERT_NO_FATAL_FAILURE(MakeFolder());
  ASSERT_NO_FATAL_FAILURE(StartWithList("expect-enter-world 2 90000\nsend enter-world ana.character\n"));
  ASSERT_TRUE(WaitFor([&] { return Log().find("Automatic entry selects slot 2") != std::string::npos; }, 30s)) << Log();
  const int before = CreationPanelPixels(client);
  ASSERT_TRUE(WaitFor([&] {
    Click(kCreateCardX, kCreateCardY);
    return WaitFor([&] { return CreationTitlePixels(client) > 40; }, 4s);
  }, 60s)) << Log();
  // The creation view hides the selected character's information and the enter button.
  EXPECT_TRUE(WaitFor([&] { return InformationPixels(client) < 20; }, 30s)) << InformationPixels(client);
  Shoot("back-0-figures");
  ASSERT_TRUE(PickTheBeastsClass(before)) << Log();
  Shoot("back-1-class-picked");
  Click(kCreationBackX, kCreationBackY);
  ASSERT_TRUE(WaitFor([&] { return CreationPanelPixels(client) < before + 100; }, 30s)) << "the panel closes";
  Shoot("back-2-selection");
  Key("Return");
  ASSERT_TRUE(ScriptDone()) << Log();
  EXPECT_TRUE(result.ok) << Failures() << Log();
}

// The class figures as the window shows them: the box around the blue of their armour,
// greaves and gauntlets, outside the interface's corners and the creation panel.
struct FigureBox {
  int left = 0, top = 0, right = -1, bottom = -1, pixels = 0;
  int biggestX = 0, biggestY = 0, biggest = 0;  // the middle of the biggest area
  // The same place give or take the figures' breathing.
  bool Near(const FigureBox& o) const {
    return std::max({std::abs(left - o.left), std::abs(top - o.top), std::abs(right - o.right),
                     std::abs(bottom - o.bottom)}) <= 3;
  }
};

// The figures' blue (every class wears some), dimmed by the hall's fog when they stand far.
bool ArmourBlue(int64_t c) {
  const int64_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
  return b > r + 14 && b > g + 6 && b > 56;
}

// The stage under the figures: warm, where the hall around it is a neutral grey (shadows too).
bool StageColour(int64_t c) {
  const int64_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
  return r > b + 8 && r + 4 >= g && r + g + b > 60;
}

// A window size the creation view is met at: the option listing that gives it (empty for
// the made folder's own) or the desktop's resize of the window, the interface's scale there
// and where the card panel's "Criar personagem" stands. Resized from 1024 x 768, the window
// shows the whole picture at 800/1024 of its size; started at 800 x 600, the interface is
// laid out again at its own scale, and the button stands elsewhere.
struct CreationWindow {
  const char* options;
  bool resized;
  int width, height;
  float scale;
  int createX, createY;
};

class CreationViewAtSize : public SelectCharRoad, public ::testing::WithParamInterface<CreationWindow> {
protected:
  const CreationWindow& w = GetParam();

  void MakeSizedFolder() {
    ASSERT_NO_FATAL_FAILURE(MakeFolder());
    if (*w.options != 0) {
      ASSERT_TRUE(optionfiles::WriteOptionFiles(optionfiles::BuildOptionFiles(w.options), Game().string()));
    }
  }
  int Scaled(int v) const { return static_cast<int>(static_cast<float>(v) * w.scale); }
  std::string Shot(const char* step) const {
    return "creation-" + std::to_string(w.width) + "x" + std::to_string(w.height) + (w.resized ? "-resized-" : "-") + step;
  }
  int TitlePixels() const {
    return PixelsInWindow(client, Scaled(330), Scaled(20), Scaled(300), Scaled(24), [](int64_t c) { return White(c); });
  }
  int PanelPixels() const {
    return PixelsInWindow(client, Scaled(514), Scaled(35), Scaled(250), Scaled(160), [](int64_t c) { return White(c); });
  }
  // In the creation panel (its scroll bar) or reaching under it (a neighbour of the picked
  // figure standing behind it).
  bool UnderCreationPanel(const Area& a, bool panelShown) const {
    return panelShown && a.right >= Scaled(514) - 2 && a.left < Scaled(764) && a.top < Scaled(415);
  }
  // The box around every figure area of the picture (the language box at the bottom left and
  // what the creation panel covers left out).
  FigureBox Figures(const Picture& picture, bool panelShown) const {
    FigureBox box{picture.width, picture.height, -1, -1, 0};
    for (const Area& a : AreasOf(picture, ArmourBlue, 12)) {
      if (a.CentreY() > picture.height * 9 / 10 || UnderCreationPanel(a, panelShown)) continue;
      box.left = std::min(box.left, a.left), box.top = std::min(box.top, a.top);
      box.right = std::max(box.right, a.right), box.bottom = std::max(box.bottom, a.bottom);
      box.pixels += a.pixels;
      if (a.pixels > box.biggest) box.biggestX = a.CentreX(), box.biggestY = a.CentreY(), box.biggest = a.pixels;
    }
    return box;
  }
  // The figures stand whole (clear of the window's edges, the heads over the armour's top
  // inside it) on the stage: its colour fills most of a strip a little below their feet.
  bool WholeOnTheStage(const Picture& picture, const FigureBox& f, std::string& seen) const {
    const int margin = picture.height / 25, strip = picture.height / 25;
    const int below = CountIn(picture, f.left, f.bottom + margin, f.right - f.left + 1, strip, StageColour);
    seen = "figures " + std::to_string(f.left) + "," + std::to_string(f.top) + " - " + std::to_string(f.right) +
           "," + std::to_string(f.bottom) + " (" + std::to_string(f.pixels) + " px), stage below " +
           std::to_string(below);
    return f.pixels > picture.width * picture.height / 5000 && f.top >= margin && f.left > 0 &&
           f.right < picture.width - 1 && f.bottom + margin + strip <= picture.height &&
           below * 2 > (f.right - f.left + 1) * strip;
  }
  // Waits until the camera rests (the figures where the picture before had them) with the
  // figures whole on the stage.
  bool WaitForFiguresAtRest(bool panelShown, FigureBox& figures, std::string& seen) const {
    FigureBox last;
    return WaitFor([&] {
      const Picture picture = GrabWindow(client);
      if (picture.width != w.width) return false;
      figures = Figures(picture, panelShown);
      const bool whole = WholeOnTheStage(picture, figures, seen), rest = figures.Near(last);
      last = figures;
      return rest && whole;
    }, 60s);
  }
};

// At each window size: "Criar personagem" opens the creation view, whose class figures stand
// whole on their raised stage; a figure picked stands whole on it too once the camera has
// come to it, beside the creation panel; a name too short is told in the notice band.
TEST_P(CreationViewAtSize, TheClassFiguresStandWholeOnTheirStageBeforeAndAfterAPick) {
  ASSERT_NO_FATAL_FAILURE(MakeSizedFolder());
  ASSERT_NO_FATAL_FAILURE(StartWithList(""));
  const std::string size = std::to_string(w.width) + "x" + std::to_string(w.height);
  if (w.resized) Output("xdotool windowsize " + Window() + " " + std::to_string(w.width) + " " + std::to_string(w.height));
  ASSERT_TRUE(WaitFor([&] { return WindowSize(client) == size && GrabWindow(client).width == w.width; }, 30s))
      << WindowSize(client);
  Shoot(Shot("0-list"));
  ASSERT_TRUE(WaitFor([&] {
    Click(w.createX, w.createY);
    return WaitFor([&] { return TitlePixels() > 40; }, 4s);
  }, 60s)) << "no creation view after \"Criar personagem\"\n" << Log();
  FigureBox figures;
  std::string seen;
  const bool overview = WaitForFiguresAtRest(false, figures, seen);
  Shoot(Shot("1-figures"));
  ASSERT_TRUE(overview) << seen;
  const int before = PanelPixels();
  ASSERT_TRUE(WaitFor([&] {
    Click(figures.biggestX, figures.biggestY);
    return WaitFor([&] { return PanelPixels() > before + 200; }, 2s);
  }, 60s)) << seen;
  const bool picked = WaitForFiguresAtRest(true, figures, seen);
  Shoot(Shot("2-picked"));
  ASSERT_TRUE(picked) << seen;
  EXPECT_LT(figures.right, Scaled(514)) << "the picked figure beside the creation panel: " << seen;
  // A name too short for a character: the notice shows over the view.
  Type("Rui");
  Key("Return");
  EXPECT_TRUE(WaitFor([&] { return NoticeShown(client, w.scale); }, 30s)) << "no notice of the short name";
  Shoot(Shot("3-short-name"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, CreationViewAtSize,
                         ::testing::Values(CreationWindow{"", false, 1024, 768, 1.0f, kCreateCardX, kCreateCardY},
                                           CreationWindow{"res_index 2\ndisplay_mode 1\nchat_pvt no\n", false, 800, 600,
                                                          800.0f / 965, 656, 507},
                                           CreationWindow{"", true, 800, 600, 800.0f / 1024, 664, 495}),
                         [](const ::testing::TestParamInfo<CreationWindow>& param) {
                           return "Window" + std::to_string(param.param.width) + "x" + std::to_string(param.param.height) +
                                  (param.param.resized ? "Resized" : "");
                         });

// The keypad's digits are shuffled: the player presses buttons by place; the same places
// give the same digits until the keypad is shuffled again (after each answer of the server).
class NumericPasswordRoad : public SelectCharRoad {
protected:
  // Each press shows one more star in the keypad's line; a press that shows none (the client
  // took it as the second half of a double click) is pressed again.
  void PressDigits(std::initializer_list<int> buttons) const {
    for (int b : buttons) {
      const int stars = Stars();
      ASSERT_TRUE(WaitFor([&] {
        Click(kKeypadLeft + kDigitX[b % 5] + 18, kKeypadTop + kDigitY[b / 5] + 18);
        return WaitFor([&] { return Stars() > stars; }, 4s);
      }, 30s)) << "button " << b;
    }
  }
  int Stars() const {
    return PixelsInWindow(client, kKeypadLeft + 100, kKeypadTop + 30, 100, 17, [](int64_t c) { return White(c); });
  }
  void PressChange() const { Click(kKeypadLeft + kKeypadChangeX, kKeypadTop + kKeypadButtonY); }
  // The keypad's "Trocar" caption.
  bool KeypadShown() const {
    return PixelsInWindow(client, kKeypadLeft + kKeypadChangeX - 30, kKeypadTop + kKeypadButtonY - 8, 60, 16,
                          [](int64_t c) { return White(c); }) > 20;
  }
};

// The scene asks for the numeric password first. The player changes it on the keypad: the
// old one, checked by the server, then the new one twice; once the server takes the new
// one the scene answers the keys again, and Enter takes the selected character in.
TEST_F(NumericPasswordRoad, AChangeOnTheKeypadEndsWithTheScenesKeysBack) {
  ASSERT_NO_FATAL_FAILURE(MakeFolder(true));
  ASSERT_NO_FATAL_FAILURE(StartWithList("expect 0xFDE 90000 size=32 at=28:00\nsend packet 0xFDE 0\n"
                                        "expect 0xFDE 90000 size=32 at=28:01\nsend packet 0xFDE 0\n"));
  ASSERT_TRUE(WaitFor([&] { return KeypadShown(); }, 30s)) << Log();
  Shoot("keypad-0-asked");
  ASSERT_NO_FATAL_FAILURE(PressDigits({0, 1, 2, 3}));
  PressChange();
  // Checked: the keypad goes, and comes back (shuffled) for the new one.
  ASSERT_TRUE(WaitFor([&] { return Stars() == 0 && KeypadShown(); }, 30s)) << Log();
  Shoot("keypad-1-new-password");
  ASSERT_NO_FATAL_FAILURE(PressDigits({5, 6, 7, 8}));
  PressChange();
  ASSERT_TRUE(WaitFor([&] { return Stars() == 0; }, 30s)) << "the line empties for the confirmation";
  ASSERT_NO_FATAL_FAILURE(PressDigits({5, 6, 7, 8}));
  PressChange();
  ASSERT_TRUE(ScriptDone()) << Log();
  ASSERT_TRUE(result.ok) << Failures() << Log();
  ASSERT_TRUE(WaitFor([&] { return !KeypadShown(); }, 30s));
  Shoot("keypad-2-changed");
  RunScript("expect-enter-world 2 30000\nsend enter-world ana.character\n");
  Key("Return");
  ASSERT_TRUE(ScriptDone()) << Log();
  EXPECT_TRUE(result.ok) << Failures() << Log();
  ASSERT_TRUE(WaitFor([&] { return Log().find(">> Init Field Scene::End") != std::string::npos; }, 90s)) << Log();
}

// The player deletes the selected character: "Apagar", the question answered with Enter,
// the confirmation typed into the delete panel and its OK. The server's answer and new list
// (which follows the answer) leave one card.
TEST_F(CharacterCreationRoad, TheSelectedCharacterIsDeletedWithItsTypedConfirmation) {
  ASSERT_NO_FATAL_FAILURE(MakeFolder());
  std::ofstream(folder.Path() / "roster-bia.txt")
      << "account \"jogador\"\npassword \"senha\"\nkeys 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n"
         "character 0 bia.character\n";
  // Ana (slot 2), the profile's slot, is selected; the request names her and carries what was typed.
  ASSERT_NO_FATAL_FAILURE(StartWithList("expect 0x211 90000 size=48 at=12:02000000,16:416E6100,32:73656E686100\n"
                                        "send char-deleted roster-bia.txt\n"));
  // The profile's slot is selected by the automatic entry a moment after the list.
  ASSERT_TRUE(WaitFor([&] { return Log().find("Automatic entry selects slot 2") != std::string::npos; }, 30s)) << Log();
  Shoot("delete-0-list");
  // The question, then the delete panel, in the middle of the window.
  const auto middleText = [&] { return PixelsInWindow(client, 362, 330, 300, 40, [](int64_t c) { return White(c); }); };
  const int before = middleText();
  Click(kDeleteCardX, kDeleteCardY);
  ASSERT_TRUE(WaitFor([&] { return middleText() > before + 50; }, 30s)) << Log();
  Shoot("delete-1-question");
  Key("Return");
  // The panel's caption, "Digite a senha", over its line, which has the keys.
  const auto caption = [&] { return PixelsInWindow(client, 450, 340, 110, 18, [](int64_t c) { return White(c); }); };
  ASSERT_TRUE(WaitFor([&] { return caption() > 40; }, 30s)) << Log();
  Type("senha");
  Shoot("delete-2-panel");
  Click(kDeletePanelOkX, kDeletePanelOkY);
  ASSERT_TRUE(ScriptDone()) << Log();
  EXPECT_TRUE(result.ok) << Failures() << Log();
  EXPECT_TRUE(WaitFor([&] { return Log().find("Character roster loaded: characters=1") != std::string::npos; }, 30s))
      << Log();
  Shoot("delete-3-one-card");
}

}  // namespace
