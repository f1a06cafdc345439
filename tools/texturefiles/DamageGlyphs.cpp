/*
 * Paints the glyph picture and describes where its glyphs lie. Both jobs use the same layout:
 * SingleX and the word cells give the column, the colour row gives the top, and WidthOf gives the
 * width. DamageGlyphsPicture draws every glyph once per colour through Draw, while
 * DamageGlyphEntries returns rectangles into that picture for one set. A change to the layout
 * therefore reaches both, but the picture and the entries must be regenerated together.
 */
#include "DamageGlyphs.h"

#include <string_view>

namespace texturefiles {

namespace {

constexpr int kDot = 3;                  // pixels a font dot takes
constexpr int kRim = 1;                  // the dark border round every stroke
constexpr int kGlyphHeight = 7 * kDot + 2 * kRim;
// Glyphs are 7 * 3 + 2 = 23 pixels high, so one clear line separates the rows.
constexpr int kRowHeight = 24;

// Five bits a row (the leftmost dot the highest), seven rows top to bottom.
struct DotGlyph {
  char c;
  uint8_t rows[7];
};
// For example, the top row of '1' is 4, binary 00100, which sets only the middle dot.
constexpr DotGlyph kFont[] = {
    {'0', {14, 17, 19, 21, 25, 17, 14}}, {'1', {4, 12, 4, 4, 4, 4, 14}},     {'2', {14, 17, 1, 2, 4, 8, 31}},
    {'3', {31, 2, 4, 2, 1, 17, 14}},     {'4', {2, 6, 10, 18, 31, 2, 2}},    {'5', {31, 16, 30, 1, 1, 17, 14}},
    {'6', {6, 8, 16, 30, 17, 17, 14}},   {'7', {31, 1, 2, 4, 8, 8, 8}},      {'8', {14, 17, 17, 14, 17, 17, 14}},
    {'9', {14, 17, 17, 15, 1, 2, 12}},   {'+', {0, 4, 4, 31, 4, 4, 0}},      {'-', {0, 0, 0, 31, 0, 0, 0}},
    {':', {0, 12, 12, 0, 12, 12, 0}},    {'?', {14, 17, 1, 2, 4, 0, 4}},     {'m', {0, 0, 26, 21, 21, 17, 17}},
    {'i', {4, 0, 12, 4, 4, 4, 14}},      {'s', {0, 0, 14, 16, 14, 1, 30}},   {'E', {31, 16, 16, 30, 16, 16, 31}},
    {'x', {0, 0, 17, 10, 4, 10, 17}},    {'p', {0, 0, 30, 17, 30, 16, 16}},  {'C', {14, 17, 16, 16, 16, 17, 14}},
};

const DotGlyph* Find(char c) {
  for (const DotGlyph& g : kFont)
    if (g.c == c) return &g;
  return nullptr;
}

// A picture's cell: where a text of dot glyphs lies in a row, and how wide it is.
struct Cell {
  std::string_view text;
  int x;
};
// Each character takes five dots and a gap of one; the last gap is dropped and the rim added on
// both sides. One character is 18 - 3 + 2 = 17 pixels wide and "miss" 71. The text must not be
// empty, as that gives -1.
int WidthOf(std::string_view text) {
  return static_cast<int>(text.size()) * 6 * kDot - kDot + 2 * kRim;
}
// The single glyphs first, 18 pixels apart, then the words.
constexpr int kGlyphPitch = 18;
constexpr std::string_view kSingles = "0123456789+-:?";
constexpr int kWordsX = static_cast<int>(kSingles.size()) * kGlyphPitch;
// The offsets follow from the widths: "miss" takes 71 of its 72 pixels and "Exp" 53 of its 56, so
// their rims never touch.
constexpr Cell kMiss{"miss", kWordsX}, kExp{"Exp", kWordsX + 72}, kCp{"Cp", kWordsX + 128};

// The character must be in kSingles, since a failed find would give a meaningless column.
int SingleX(char c) { return static_cast<int>(kSingles.find(c)) * kGlyphPitch; }

constexpr uint32_t kRowColours[] = {0xFFFFFFFF, 0xFF70FF70, 0xFFFFD060};  // blows, heals, experience
constexpr uint32_t kRimColour = 0xD0000000;

// Works in two passes: the dots are first marked in a mask of the text's own size, then each mask
// pixel is coloured as stroke, rim or nothing. The whole text must fit in the picture at (left,
// top), as the writes are not checked.
void Draw(std::vector<uint32_t>& pixels, std::string_view text, int left, int top, uint32_t colour) {
  std::vector<uint8_t> ink(static_cast<size_t>(WidthOf(text) * kGlyphHeight), 0);
  const int width = WidthOf(text);
  for (size_t k = 0; k < text.size(); ++k) {
    const DotGlyph* g = Find(text[k]);
    // A character without a glyph leaves its space blank.
    if (g == nullptr) continue;
    for (int row = 0; row < 7; ++row)
      for (int col = 0; col < 5; ++col) {
        if ((g->rows[row] >> (4 - col) & 1) == 0) continue;
        const int x0 = kRim + (static_cast<int>(k) * 6 + col) * kDot, y0 = kRim + row * kDot;
        for (int y = y0; y < y0 + kDot; ++y)
          for (int x = x0; x < x0 + kDot; ++x) ink[static_cast<size_t>(y * width + x)] = 1;
      }
  }
  // Positions outside the mask count as empty, so the rim search may look past its borders.
  const auto inked = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < width && y < kGlyphHeight && ink[static_cast<size_t>(y * width + x)] != 0;
  };
  for (int y = 0; y < kGlyphHeight; ++y)
    for (int x = 0; x < width; ++x) {
      bool rim = false;
      for (int dy = -kRim; dy <= kRim; ++dy)
        for (int dx = -kRim; dx <= kRim; ++dx) rim |= inked(x + dx, y + dy);
      // Pixels with no ink in their 3 x 3 neighbourhood keep what the picture held.
      if (!rim) continue;
      pixels[static_cast<size_t>((top + y) * static_cast<int>(kDamageGlyphsWidth) + left + x)] =
          inked(x, y) ? colour : kRimColour;
    }
}

// For '+' in the green row this gives x = 10 * 18 = 180, y = 24, width 17 and height 23, with both
// offsets 0.
std::array<int32_t, 7> Entry(int32_t texture, int row, int x, std::string_view text) {
  return {texture, x, row * kRowHeight, WidthOf(text), kGlyphHeight, 0, 0};
}

}  // namespace

std::vector<uint32_t> DamageGlyphsPicture() {
  std::vector<uint32_t> pixels(static_cast<size_t>(kDamageGlyphsWidth) * kDamageGlyphsHeight, 0);
  for (int row = 0; row < static_cast<int>(std::size(kRowColours)); ++row) {
    const int top = row * kRowHeight;
    // The view covers only the loop variable, which is enough because Draw does not keep it.
    for (const char c : kSingles) Draw(pixels, std::string_view(&c, 1), SingleX(c), top, kRowColours[row]);
    for (const Cell& word : {kMiss, kExp, kCp}) Draw(pixels, word.text, word.x, top, kRowColours[row]);
  }
  return pixels;
}

std::vector<std::array<int32_t, 7>> DamageGlyphEntries(int32_t number, int32_t texture) {
  const int row = number == 137 ? 2 : number == 138 ? 1 : 0;
  const auto single = [&](char c) { return Entry(texture, row, SingleX(c), std::string_view(&c, 1)); };
  // An entry's position is its index in the set, so the pushes must keep their order and number;
  // unused places are filled with '?'.
  std::vector<std::array<int32_t, 7>> entries;
  for (char c = '0'; c <= '9'; ++c) entries.push_back(single(c));
  entries.push_back(single('+'));
  entries.push_back(number == 137 ? Entry(texture, row, kExp.x, kExp.text)
                    : number == 140 ? Entry(texture, row, kMiss.x, kMiss.text)
                                    : single('?'));
  entries.push_back(single(number == 140 ? '?' : '-'));
  entries.push_back(single(':'));
  entries.push_back(single('?'));
  entries.push_back(number == 137 ? Entry(texture, row, kCp.x, kCp.text) : single('?'));
  return entries;
}

}  // namespace texturefiles
