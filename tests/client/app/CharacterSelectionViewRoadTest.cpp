// What character selection shows a player as it opens, at the game's two first window
// sizes, against the game-server peer: the roster cards with their three lines clear of
// the cards' rims, the information panel's captions beside their values (the gold's after
// the level), and the class figures of the creation view out of sight until the creation
// view is opened.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "OptionListing.h"
#include "SelectCharRoad.h"
#include "WindowPicture.h"

namespace {

using namespace clientprocess;

// The grey of a card's area line.
bool AreaGrey(int64_t c) {
  const int64_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
  return r > 90 && r < 200 && std::abs(r - g) < 30 && std::abs(g - b) < 35;
}
// The green of the class figures' tunics (the roster's characters wear armour), lit or in
// the dark.
bool TunicGreen(int64_t c) {
  const int64_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
  return g >= r + 12 && g >= b + 12 && g >= 0x30;
}
// The near-white of the information panel's captions and values.
bool PanelText(int64_t c) {
  const int64_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
  return std::min({r, g, b}) >= 160 && std::abs(r - b) < 40;
}
// A card's dark fill (and the dark around the cards).
bool CardFill(int64_t c) { return std::max({c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF}) < 75; }

// The inside of a roster card, its rim all around it.
struct CardBox {
  int left, top, right, bottom;

  // The first row of the bottom rim, in a column right of every text.
  int RimTop(const Picture& picture) const {
    const int column = right - (right - left) / 8;
    int row = (top + bottom) / 2;
    while (row < picture.height - 1 && CardFill(picture.At(column, row))) ++row;
    return row;
  }
  // The last row of the area line's letters: the lowest row of the card's lower part with a
  // run of the line's grey as long as a row of letter feet; the tails of y, g and the
  // brackets under it are single strokes. Looked for down into the rim, where letters drawn
  // over it would lie.
  int AreaLettersBottom(const Picture& picture) const {
    const int least = std::max(6, (right - left) / 24);
    for (int row = RimTop(picture) + (bottom - top) / 8; row > (top + bottom) / 2; --row)
      if (CountIn(picture, left, row, (right - left) / 2, 1, AreaGrey) >= least) return row;
    return -1;
  }
};

// The roster cards in the right half of the window, from the top: the dark insides, wide and
// low, that a rim closes all around, narrower than the card panel's title and foot pieces.
std::vector<CardBox> RosterCards(const Picture& picture) {
  std::vector<Area> plates;
  int widest = 0;
  for (const Area& area : AreasOf(picture, CardFill, 500)) {
    const int width = area.Width(), height = area.bottom - area.top + 1;
    if (area.left > picture.width / 2 && width < picture.width / 3 && width > 3 * height &&
        height > picture.height / 40 && area.pixels > width * height * 6 / 10)
      plates.push_back(area), widest = std::max(widest, width);
  }
  std::vector<CardBox> cards;
  for (const Area& plate : plates)
    if (plate.Width() < widest * 9 / 10) cards.push_back({plate.left, plate.top, plate.right, plate.bottom});
  return cards;
}

// The rows one text line of a column covers.
struct TextLine {
  int top, bottom;
  int Middle() const { return (top + bottom) / 2; }
};

// The text lines of the glyphs, from the top: glyphs whose rows touch share a line.
std::vector<TextLine> LinesOf(std::vector<Area> glyphs) {
  std::sort(glyphs.begin(), glyphs.end(), [](const Area& a, const Area& b) { return a.top < b.top; });
  std::vector<TextLine> lines;
  for (const Area& glyph : glyphs)
    if (!lines.empty() && glyph.top <= lines.back().bottom + 1)
      lines.back().bottom = std::max(lines.back().bottom, glyph.bottom);
    else
      lines.push_back({glyph.top, glyph.bottom});
  return lines;
}

// The columns of the words of a text line: its glyphs from the left, a word ending where
// the next glyph starts more than `gap` pixels right of it.
std::vector<std::pair<int, int>> WordsOn(std::vector<Area> glyphs, const TextLine& line, float gap) {
  std::sort(glyphs.begin(), glyphs.end(), [](const Area& a, const Area& b) { return a.left < b.left; });
  std::vector<std::pair<int, int>> words;
  for (const Area& glyph : glyphs) {
    if (glyph.top < line.top || glyph.bottom > line.bottom) continue;
    if (words.empty() || glyph.left > words.back().second + gap) words.emplace_back(glyph.left, glyph.right);
    else words.back().second = std::max(words.back().second, glyph.right);
  }
  return words;
}

std::string Describe(const std::vector<std::pair<int, int>>& words) {
  std::string text;
  for (const auto& [left, right] : words) text += std::to_string(left) + ".." + std::to_string(right) + " ";
  return text;
}

class CharacterSelectionViewRoad : public SelectCharRoad {
protected:
  // The client in character selection in a window of the size `listing` asks for, once the
  // profile's slot (Ana's, the second card) is selected and both cards show.
  void StartAtSize(const char* listing, const std::string& size) {
    ASSERT_NO_FATAL_FAILURE(MakeFolder());
    ASSERT_TRUE(optionfiles::WriteOptionFiles(optionfiles::BuildOptionFiles(listing), Game().string()));
    ASSERT_NO_FATAL_FAILURE(StartWithList(""));
    ASSERT_TRUE(WaitFor([&] { return WindowSize(client) == size; })) << WindowSize(client);
    ASSERT_TRUE(WaitFor([&] { return Log().find("Automatic entry selects slot 2") != std::string::npos; }, 60s)) << Log();
    ASSERT_TRUE(WaitFor([&] { return RosterCards(GrabWindow(client)).size() == 2; }, 30s)) << Log();
  }

  // Each card's third line (the area) keeps its letters above the card's bottom rim: Bia's
  // card and Ana's, selected, with the selection's frame over its rim.
  void ExpectAreaLinesClearOfTheRims(const Picture& picture) {
    const std::vector<CardBox> cards = RosterCards(picture);
    ASSERT_EQ(cards.size(), 2u);
    for (const auto& [name, card] : {std::pair{"Bia", cards[0]}, {"Ana", cards[1]}}) {
      const int letters = card.AreaLettersBottom(picture), rim = card.RimTop(picture);
      EXPECT_GT(letters, 0) << name << ": no area line";
      EXPECT_LT(letters, rim) << name << "'s area line runs into the rim: letters to row " << letters
                              << ", rim from row " << rim << " (card inside rows " << card.top << ".." << card.bottom << ")";
    }
  }

  // The selected character's information panel, bottom left, shows each caption (Nome,
  // Classe, Nível, ...) on the row of its value (Ana, Maga, 42, ...), and the gold its own
  // caption between the level and the gold. Its title is centred 147.6 units in from the
  // panel's left; the captions are centred left of 88 units in, the values start at 96.
  // `unit` is a layout unit in pixels.
  void ExpectCaptionsBesideTheirValues(const Picture& picture, float unit) {
    std::vector<Area> glyphs;
    for (const Area& glyph : AreasOf(picture, PanelText, 2))
      if (glyph.right < picture.width * 2 / 5 && glyph.top > picture.height / 4) glyphs.push_back(glyph);
    ASSERT_FALSE(glyphs.empty()) << "no information panel";
    const int titleTop = std::min_element(glyphs.begin(), glyphs.end(), [](const Area& a, const Area& b) {
                           return a.top < b.top;
                         })->top;
    const std::vector<TextLine> all = LinesOf(glyphs);
    int titleLeft = picture.width, titleRight = 0;
    for (const Area& glyph : glyphs)
      if (glyph.top <= all.front().bottom) titleLeft = std::min(titleLeft, glyph.left), titleRight = std::max(titleRight, glyph.right);
    const float panelLeft = (titleLeft + titleRight) / 2.0f - 147.6f * unit;
    const float split = panelLeft + 92 * unit, foot = titleTop + 340 * unit;
    std::vector<Area> captions, values;
    for (const Area& glyph : glyphs)
      if (glyph.top > all.front().bottom && glyph.bottom < foot)
        (glyph.CentreX() < split ? captions : values).push_back(glyph);
    const std::vector<TextLine> captionLines = LinesOf(captions), valueLines = LinesOf(values);
    // Nome, Classe, Nível, Experiência and Local, then the four attributes.
    ASSERT_EQ(captionLines.size(), 9u);
    ASSERT_EQ(valueLines.size(), 9u);
    // Line by line, the middles at most 4 rows apart (a row of the panel is 16 units).
    for (size_t i = 0; i < captionLines.size(); ++i)
      EXPECT_LE(std::abs(captionLines[i].Middle() - valueLines[i].Middle()), 4)
          << "caption line " << i << " in rows " << captionLines[i].top << ".." << captionLines[i].bottom
          << ", its value in rows " << valueLines[i].top << ".." << valueLines[i].bottom;
    // The level's row also holds the gold, after its own caption: "42  Ouro  0".
    const auto levelRow = WordsOn(values, valueLines[2], 6 * unit);
    EXPECT_EQ(levelRow.size(), 3u) << "the level, the gold's caption and the gold; words in columns " << Describe(levelRow);
  }

  // The selection view as it opens: whole card lines and no class figure in sight; then
  // "Criar personagem" (70 units in from the first card and 482 below its top) brings the
  // creation view, where the figures come into view as its camera arrives.
  void ExpectTheFirstViews(const std::string& size) {
    const Picture selection = GrabWindow(client);
    KeepPicture(selection, "selection-" + size);
    ASSERT_NO_FATAL_FAILURE(ExpectAreaLinesClearOfTheRims(selection));
    EXPECT_EQ(CountIn(selection, 0, 0, selection.width, selection.height, TunicGreen), 0)
        << "class figures stand in the selection view";
    const std::vector<CardBox> cards = RosterCards(selection);
    const float unit = static_cast<float>(cards[1].top - cards[0].top) / 47;
    ExpectCaptionsBesideTheirValues(selection, unit);
    Click(cards[0].left + static_cast<int>(70 * unit), cards[0].top + static_cast<int>(482 * unit));
    int figures = 0;
    EXPECT_TRUE(WaitFor([&] {
      const Picture creation = GrabWindow(client);
      return (figures = CountIn(creation, 0, 0, creation.width, creation.height, TunicGreen)) > 100;
    }, 30s)) << "the creation view shows " << figures << " pixels of the class figures";
    KeepPicture(GrabWindow(client), "creation-" + size);
  }
};

TEST_F(CharacterSelectionViewRoad, WholeCardLinesAndTheClassFiguresOnlyInTheCreationViewAt1024x768) {
  ASSERT_NO_FATAL_FAILURE(StartAtSize("res_index 3\n", "1024x768"));
  ExpectTheFirstViews("1024x768");
}

TEST_F(CharacterSelectionViewRoad, WholeCardLinesAndTheClassFiguresOnlyInTheCreationViewAt800x600) {
  ASSERT_NO_FATAL_FAILURE(StartAtSize("res_index 2\ndisplay_mode 1\n", "800x600"));
  ExpectTheFirstViews("800x600");
}

}  // namespace
