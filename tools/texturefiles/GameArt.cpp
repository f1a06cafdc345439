/*
 * Draws the demo's interface pictures from code: cursor, icon atlas, item and skill icons,
 * portraits and bar parts. Icons are small functions that paint on a Cell, which maps units of 0
 * to 1 onto a square of the shared canvas, so one drawing serves several sizes. The picture
 * functions create a canvas, place cells on it and return it. Bars are instead drawn at fixed
 * pixel positions. Layers are painted back to front, so reordering calls changes what is visible.
 */
#include "GameArt.h"

#include <cmath>

namespace texturefiles {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr uint32_t kInk = 0xFF1A1410, kGold = 0xFFD8B048, kSteel = 0xFFD8DCE8, kWood = 0xFF7A4A22;
constexpr uint32_t kPlateFill = 0xF0283040, kPlateRim = 0xFFC8A040;

// A square cell of a picture, painted in its own units (0..1 across and down).
struct Cell {
  Canvas& canvas;
  float x, y, side;

  Point P(float u, float v) const { return {x + u * side, y + v * side}; }
  float L(float length) const { return length * side; }
  std::vector<Point> Points(std::initializer_list<Point> units) const {
    std::vector<Point> points;
    for (const Point& u : units) points.push_back(P(u.first, u.second));
    return points;
  }
  // The ink outline scales with the cell: 0.03 is about 1 pixel at side 32 and 2 at side 64.
  void Shape(std::initializer_list<Point> units, uint32_t fill, float rim = 0.03f) const {
    canvas.Polygon(Points(units), fill, kInk, L(rim));
  }
  // Strokes get no ink outline; a drawing that wants one paints a wider dark stroke first.
  void Line(Point from, Point to, float width, uint32_t colour) const {
    canvas.Stroke(P(from.first, from.second), P(to.first, to.second), L(width), colour);
  }
  void Dot(float u, float v, float radius, uint32_t fill, float rim = 0.03f) const {
    const Point c = P(u, v);
    canvas.Disc(c.first, c.second, L(radius), fill, kInk, rim > 0 ? L(rim) : 0);
  }
  void Plate(uint32_t fill = kPlateFill, uint32_t rim = kPlateRim) const {
    // The plate keeps one pixel clear on every side, so neighbouring cells do not touch.
    canvas.Plate(x + 1, y + 1, side - 2, side - 2, side * 0.16f, fill, rim);
  }
};

// `size` scales the offsets around (u, v), which lies near the neck. At size 1 the figure reaches
// from 0.30 above v to 0.38 below it, before outlines. The head comes last and covers the top of
// the shoulders.
void Figure(const Cell& c, float u, float v, float size, uint32_t colour) {
  c.Shape({{u - 0.22f * size, v + 0.38f * size}, {u - 0.18f * size, v + 0.06f * size}, {u, v - 0.02f * size},
           {u + 0.18f * size, v + 0.06f * size}, {u + 0.22f * size, v + 0.38f * size}},
          colour);
  c.Dot(u, v - 0.17f * size, 0.13f * size, colour);
}

void Bag(const Cell& c) {
  c.Shape({{0.24f, 0.42f}, {0.76f, 0.42f}, {0.84f, 0.84f}, {0.16f, 0.84f}}, 0xFFB07838);
  c.Shape({{0.36f, 0.42f}, {0.28f, 0.2f}, {0.5f, 0.3f}, {0.72f, 0.2f}, {0.64f, 0.42f}}, 0xFFC89050);
  // The gold tie hides the seam at 0.42 where the two shapes meet.
  c.Line({0.32f, 0.43f}, {0.68f, 0.43f}, 0.06f, kGold);
}

void Scroll(const Cell& c) {
  c.Shape({{0.28f, 0.2f}, {0.72f, 0.2f}, {0.72f, 0.8f}, {0.28f, 0.8f}}, 0xFFE8D8A8);
  // The rods are painted over the sheet's top and bottom edges and reach past its sides.
  for (const float v : {0.2f, 0.8f}) c.Line({0.22f, v}, {0.78f, v}, 0.1f, 0xFFC8B078);
  for (const float v : {0.36f, 0.46f, 0.56f, 0.66f}) c.Line({0.36f, v}, {0.64f, v}, 0.03f, 0xFF604830);
}

void MenuBars(const Cell& c) {
  for (const float v : {0.32f, 0.5f, 0.68f}) c.Line({0.27f, v}, {0.73f, v}, 0.09f, 0xFFF0E8D8);
}

void Coins(const Cell& c) {
  c.Dot(0.38f, 0.62f, 0.2f, 0xFFE8C050);
  // The second coin overlaps the first, so it must be painted after it.
  c.Dot(0.62f, 0.42f, 0.2f, 0xFFF0D060);
  c.Line({0.55f, 0.42f}, {0.69f, 0.42f}, 0.04f, 0xFFA07820);
}

void Drop(const Cell& c) {
  c.Line({0.5f, 0.18f}, {0.5f, 0.55f}, 0.1f, 0xFFF0E8D8);
  // The shaft ends at 0.55, below the arrowhead's upper edge at 0.5, so the head covers its end.
  c.Shape({{0.3f, 0.5f}, {0.7f, 0.5f}, {0.5f, 0.72f}}, 0xFFF0E8D8, 0.02f);
  c.Line({0.22f, 0.82f}, {0.78f, 0.82f}, 0.06f, 0xFF90A060);
}

void Chest(const Cell& c) {
  c.Shape({{0.2f, 0.46f}, {0.8f, 0.46f}, {0.8f, 0.8f}, {0.2f, 0.8f}}, 0xFF8A5A2A);
  c.Shape({{0.2f, 0.46f}, {0.25f, 0.28f}, {0.75f, 0.28f}, {0.8f, 0.46f}}, 0xFFA06A34);
  // The clasp straddles the seam between body and lid at 0.46.
  c.Shape({{0.45f, 0.42f}, {0.55f, 0.42f}, {0.55f, 0.56f}, {0.45f, 0.56f}}, kGold, 0.02f);
}

// The hook is an arc approximated by ten short strokes, whose round ends close the joints; a short
// stem and a dot finish the sign.
void Question(const Cell& c) {
  constexpr int kSteps = 10;
  Point last{0, 0};
  for (int i = 0; i <= kSteps; ++i) {
    // The angle runs from 1.1 pi down to -0.45 pi. With v pointing down, the minus before the sine
    // makes the arc start at the left, pass over the top and end just below the centre.
    const float a = kPi * (1.1f - 1.55f * static_cast<float>(i) / kSteps);
    const Point p{0.5f + 0.17f * std::cos(a), 0.36f - 0.17f * std::sin(a)};
    if (i > 0) c.Line(last, p, 0.1f, 0xFFF0E8D8);
    last = p;
  }
  c.Line(last, {0.5f, 0.6f}, 0.1f, 0xFFF0E8D8);
  c.Dot(0.5f, 0.76f, 0.06f, 0xFFF0E8D8, 0);
}

// Each tooth takes four points, two on the outer radius and two on the inner, so eight teeth make
// a 32-point outline.
void Gear(const Cell& c) {
  constexpr int kTeeth = 8;
  std::vector<Point> points;
  for (int i = 0; i < kTeeth * 4; ++i) {
    // The half step centres a tooth on angle 0: points 0 and 1 lie 5.6 degrees to either side of
    // it.
    const float a = 2 * kPi * (static_cast<float>(i) - 0.5f) / (kTeeth * 4);
    const float r = (i % 4 == 0 || i % 4 == 1) ? 0.36f : 0.27f;
    points.push_back(c.P(0.5f + r * std::cos(a), 0.5f + r * std::sin(a)));
  }
  c.canvas.Polygon(points, 0xFFC8CCD4, kInk, c.L(0.03f));
  c.Dot(0.5f, 0.5f, 0.11f, 0xFF283040);
}

// The blade runs from (0.34, 0.66) up to the right at 45 degrees; a reach of 0.42 puts its tip at
// (0.76, 0.24). A larger reach lengthens the blade only, not the hilt.
void Sword(const Cell& c, uint32_t blade, float reach) {
  // This wider dark stroke shows 0.02 on each side of the blade and serves as its outline.
  c.Line({0.34f, 0.66f}, {0.34f + reach, 0.66f - reach}, 0.11f, kInk);
  c.Line({0.34f, 0.66f}, {0.34f + reach, 0.66f - reach}, 0.07f, blade);
  c.Line({0.22f, 0.56f}, {0.44f, 0.78f}, 0.08f, kGold);
  c.Line({0.33f, 0.67f}, {0.2f, 0.8f}, 0.07f, kWood);
  c.Dot(0.18f, 0.82f, 0.05f, kGold, 0.02f);
}

void Shield(const Cell& c, uint32_t fill) {
  c.Shape({{0.25f, 0.2f}, {0.75f, 0.2f}, {0.75f, 0.5f}, {0.5f, 0.86f}, {0.25f, 0.5f}}, fill);
  // The two gold strokes cross at (0.5, 0.44) and stop short of the shield's outline.
  c.Line({0.5f, 0.26f}, {0.5f, 0.74f}, 0.06f, kGold);
  c.Line({0.31f, 0.44f}, {0.69f, 0.44f}, 0.06f, kGold);
}

// A flask of `liquid`: red for life, blue for mana.
void Potion(const Cell& c, uint32_t liquid) {
  c.Shape({{0.42f, 0.18f}, {0.58f, 0.18f}, {0.58f, 0.42f}, {0.42f, 0.42f}}, 0xFFB8D0E0);
  c.Shape({{0.4f, 0.12f}, {0.6f, 0.12f}, {0.6f, 0.2f}, {0.4f, 0.2f}}, kWood, 0.02f);
  // The round body reaches up to 0.37 and hides the lower end of the neck; the pale dot after it
  // is the glint on the glass.
  c.Dot(0.5f, 0.62f, 0.25f, liquid);
  c.Dot(0.42f, 0.55f, 0.06f, 0xC0FFFFFF, 0);
}

void Horse(const Cell& c) {
  c.Shape({{0.3f, 0.85f}, {0.36f, 0.5f}, {0.46f, 0.3f}, {0.56f, 0.16f}, {0.62f, 0.26f}, {0.8f, 0.48f},
           {0.76f, 0.58f}, {0.6f, 0.48f}, {0.62f, 0.85f}},
          0xFF8A5A2A);
  // The mane is a stroke along the back of the neck, painted over its outline.
  c.Line({0.46f, 0.3f}, {0.36f, 0.6f}, 0.06f, 0xFF3A2410);
  c.Dot(0.6f, 0.32f, 0.03f, kInk, 0);
}

void Helm(const Cell& c) {
  c.Shape({{0.24f, 0.78f}, {0.24f, 0.46f}, {0.32f, 0.28f}, {0.5f, 0.2f}, {0.68f, 0.28f}, {0.76f, 0.46f},
           {0.76f, 0.78f}},
          0xFFB8C0CC);
  // The eye slit crosses the front, and the gold ridge stops above it.
  c.Line({0.32f, 0.52f}, {0.68f, 0.52f}, 0.06f, kInk);
  c.Line({0.5f, 0.2f}, {0.5f, 0.46f}, 0.04f, kGold);
}

void Armour(const Cell& c) {
  // The points mirror each other about u = 0.5, so moving one needs the same move on the other
  // side.
  c.Shape({{0.3f, 0.18f}, {0.42f, 0.26f}, {0.58f, 0.26f}, {0.7f, 0.18f}, {0.86f, 0.3f}, {0.76f, 0.46f},
           {0.72f, 0.84f}, {0.28f, 0.84f}, {0.24f, 0.46f}, {0.14f, 0.3f}},
          0xFF9AA4B4);
  c.Line({0.5f, 0.3f}, {0.5f, 0.8f}, 0.04f, kGold);
}

// Paints the plate first, since it covers the whole cell, then the cell's own drawing. Cells
// without a case get a plain grey dot, so none is left empty.
void IconOfCell(const Cell& c, int cell) {
  c.Plate();
  switch (cell) {
    case 0: Bag(c); break;
    case 1: Figure(c, 0.5f, 0.45f, 1.0f, 0xFFB8D0F0); break;
    case 9: Scroll(c); break;
    case 10: MenuBars(c); break;
    case 11:
      // The smaller, darker figure goes first so that it stands behind the other.
      Figure(c, 0.62f, 0.42f, 0.8f, 0xFF90B0D0);
      Figure(c, 0.4f, 0.5f, 0.9f, 0xFFB8D0F0);
      break;
    case 12: Coins(c); break;
    case 13: Drop(c); break;
    case 14: Chest(c); break;
    case 15: Question(c); break;
    case 16: Gear(c); break;
    default: c.Dot(0.5f, 0.5f, 0.14f, 0xFF8090A8); break;
  }
}

}  // namespace

Canvas CursorPicture() {
  Canvas canvas(32, 32);
  // The tip lies at (2, 2) so that the outline, which reaches 0.8 pixels beyond the shape, still
  // fits in the picture.
  canvas.Polygon({{2, 2}, {2, 24}, {7.5f, 19}, {11.5f, 28}, {15, 26.5f}, {11, 17.5f}, {18, 17.5f}}, 0xFFF6F0DC,
                 0xFF181818, 1.6f);
  return canvas;
}

Canvas IconAtlasPicture() {
  Canvas canvas(kIconAtlasWidth, kIconAtlasHeight);
  // Every icon is drawn twice, at 64 pixels from x = 0 and at 32 pixels from x = 320, both five to
  // a row. Cell 11 is column 1 of row 2: the large one starts at (64, 128) and the small one at
  // (352, 64).
  for (int cell = 0; cell < 20; ++cell) {
    IconOfCell({canvas, 64.0f * static_cast<float>(cell % 5), 64.0f * static_cast<float>(cell / 5), 64}, cell);
    IconOfCell({canvas, 320 + 32.0f * static_cast<float>(cell % 5), 32.0f * static_cast<float>(cell / 5), 32}, cell);
  }
  return canvas;
}

Canvas ItemIconsPicture() {
  Canvas canvas(kItemIconCell * kItemIconCount, kItemIconCell);
  // Icon numbers count from 1 and cells from 0, so icon 3 starts at twice the cell width.
  for (uint32_t icon = kPotionIcon; icon <= kItemIconCount; ++icon) {
    const Cell c{canvas, static_cast<float>((icon - 1) * kItemIconCell), 0, static_cast<float>(kItemIconCell)};
    c.Plate(0xFF30302C, 0xFF807060);
    switch (icon) {
      case kPotionIcon: Potion(c, 0xFFD03030); break;
      case kManaPotionIcon: Potion(c, 0xFF3060E0); break;
      case kSwordIcon: Sword(c, kSteel, 0.42f); break;
      case kMountIcon: Horse(c); break;
      case kShieldIcon: Shield(c, 0xFF3050A0); break;
      case kGoldenSwordIcon: Sword(c, 0xFFF0C840, 0.48f); break;
      case kHelmIcon: Helm(c); break;
      case kArmourIcon: Armour(c); break;
      case kChestIcon: Chest(c); break;
      // A number without a drawing keeps its bare plate.
      default: break;
    }
  }
  return canvas;
}

Canvas SkillIconPicture(SkillPicture picture) {
  Canvas canvas(32, 32);
  const Cell c{canvas, 0, 0, 32};
  switch (picture) {
    case SkillPicture::kFrost:
      c.Plate(0xFF183860, 0xFF90D0FF);
      // A large crystal stands between two small shards that mirror each other.
      c.Shape({{0.5f, 0.12f}, {0.68f, 0.5f}, {0.5f, 0.88f}, {0.32f, 0.5f}}, 0xFFD0F0FF);
      c.Shape({{0.2f, 0.3f}, {0.34f, 0.42f}, {0.22f, 0.48f}}, 0xFFA0E0FF, 0.02f);
      c.Shape({{0.8f, 0.3f}, {0.66f, 0.42f}, {0.78f, 0.48f}}, 0xFFA0E0FF, 0.02f);
      break;
    case SkillPicture::kThrust:
      c.Plate(0xFF303038, 0xFFE0E0E8);
      // Three translucent streaks trail the sword, which is painted over them.
      for (const float v : {0.3f, 0.5f, 0.7f}) c.Line({0.1f, v + 0.1f}, {0.35f, v - 0.15f}, 0.04f, 0xA0FFFFFF);
      Sword(c, kSteel, 0.46f);
      break;
    case SkillPicture::kShieldBash:
      c.Plate(0xFF602018, 0xFFF0C060);
      // Eight rays, 45 degrees apart, run from 0.3 to 0.44 around (0.5, 0.52). The shield painted
      // after them hides the inner ends that fall under it.
      for (int i = 0; i < 8; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / 8;
        c.Line({0.5f + 0.3f * std::cos(a), 0.52f + 0.3f * std::sin(a)}, {0.5f + 0.44f * std::cos(a), 0.52f + 0.44f * std::sin(a)},
               0.06f, 0xFFF0D070);
      }
      Shield(c, 0xFFC03028);
      break;
  }
  return canvas;
}

namespace {

// A bust: shoulders in the class's colour, the face, and over it the class's head; across
// the chin the dark plate the status frame writes its label on.
void Bust(const Cell& c, int characterClass) {
  constexpr uint32_t kSkin = 0xFFE0B090, kEye = 0xFF2A2018, kLabelPlate = 0xD8101418;
  // characterClass indexes this table directly, so it must be 0 to 3; the default case below does
  // not protect this lookup.
  constexpr uint32_t kBody[4] = {0xFF8A2A20, 0xFF5A6A88, 0xFF6A4A28, 0xFF3A6030};
  // Subtracted from the head's heights, which are written as if the head were lower: the face's
  // centre moves from 0.44 to 0.30.
  constexpr float up = 0.14f;  // the head stands above the plate
  c.Shape({{0.14f, 0.96f}, {0.2f, 0.74f}, {0.5f, 0.66f}, {0.8f, 0.74f}, {0.86f, 0.96f}}, kBody[characterClass]);
  c.Dot(0.5f, 0.44f - up, 0.18f, kSkin);
  for (const float u : {0.43f, 0.57f}) c.Dot(u, 0.45f - up, 0.025f, kEye, 0);
  switch (characterClass) {
    case 0:  // a warrior's band
      c.Line({0.33f, 0.34f - up}, {0.67f, 0.34f - up}, 0.07f, 0xFFC03028);
      break;
    case 1:  // a knight's helm with its crest and the visor's slit
      c.Shape({{0.3f, 0.5f - up}, {0.3f, 0.3f - up}, {0.4f, 0.22f - up}, {0.6f, 0.22f - up}, {0.7f, 0.3f - up},
               {0.7f, 0.5f - up}, {0.6f, 0.42f - up}, {0.4f, 0.42f - up}},
              kSteel);
      // The crest's top is raised by only half of `up`, to 0.05; the full shift would put it at
      // -0.02, outside the cell.
      c.Line({0.5f, 0.12f - up / 2}, {0.5f, 0.24f - up}, 0.06f, 0xFF3050A0);
      c.Line({0.37f, 0.4f - up}, {0.63f, 0.4f - up}, 0.03f, kInk);
      break;
    case 2:  // a beast's fur hood with its ears
      c.Shape({{0.28f, 0.48f - up}, {0.31f, 0.26f - up}, {0.36f, 0.14f - up}, {0.44f, 0.24f - up}, {0.56f, 0.24f - up},
               {0.64f, 0.14f - up}, {0.69f, 0.26f - up}, {0.72f, 0.48f - up}, {0.64f, 0.32f - up}, {0.36f, 0.32f - up}},
              0xFF8A6030);
      break;
    default:  // a hunter's hood
      c.Shape({{0.26f, 0.6f - up}, {0.31f, 0.26f - up}, {0.5f, 0.16f - up}, {0.69f, 0.26f - up}, {0.74f, 0.6f - up},
               {0.67f, 0.36f - up}, {0.33f, 0.36f - up}},
              0xFF2E5A2A);
      break;
  }
  // Painted last, from 0.44 to 0.66, so that it covers the chin and ends where the shoulders
  // begin.
  c.canvas.Rectangle(c.x + c.L(0.06f), c.y + c.L(0.44f), c.L(0.88f), c.L(0.22f), kLabelPlate);
}

// A rim of `width` pixels just inside the box (x, y, w, h), leaving its middle as it was.
void Rim(Canvas& canvas, float x, float y, float w, float h, float width, uint32_t colour) {
  canvas.Rectangle(x, y, w, width, colour);
  canvas.Rectangle(x, y + h - width, w, width, colour);
  // The sides leave out the corners that the top and bottom strips already cover; otherwise a
  // translucent colour would be blended twice there.
  canvas.Rectangle(x, y + width, width, h - 2 * width, colour);
  canvas.Rectangle(x + w - width, y + width, width, h - 2 * width, colour);
}

}  // namespace

Canvas PortraitsPicture() {
  constexpr uint32_t kRims[3] = {0xFFC8CCD4, kGold, 0xFFA070E0};
  Canvas canvas(kPortraitSide * kPortraitColumns, kPortraitSide * (kPortraits / kPortraitColumns));
  // Entries come in threes, one class with its three rim colours: entry 7 is class 2 with the gold
  // rim. Bust accepts four classes, so kPortraits may not exceed 12.
  for (uint32_t entry = 0; entry < kPortraits; ++entry) {
    const Cell c{canvas, static_cast<float>(entry % kPortraitColumns * kPortraitSide),
                 static_cast<float>(entry / kPortraitColumns * kPortraitSide), static_cast<float>(kPortraitSide)};
    c.Plate(0xFF243048, kRims[entry % 3]);
    Bust(c, static_cast<int>(entry / 3));
  }
  return canvas;
}

Canvas InventoryBarPicture() {
  constexpr uint32_t kBand = 0xF0141A26, kField = 0xFF0A0E16, kRim = 0xFFB89440;
  Canvas canvas(kInventoryBarWidth, kInventoryBarHeight);
  // The band: stretched across the window, so it is the same in every column.
  canvas.Rectangle(196, 390, 18, 24, kBand);
  // These lines lie on the band's first and last rows, 390 and 390 + 24 - 1 = 413.
  canvas.Rectangle(196, 390, 18, 1, kRim);
  canvas.Rectangle(196, 413, 18, 1, kRim);
  // The field: a dark inset with a gold rim; its caps and middle are cut from it.
  canvas.Rectangle(78, 395, 111, 18, kRim);
  // One pixel smaller on each side than the rectangle beneath, which leaves that much of it
  // showing as the rim.
  canvas.Rectangle(79, 396, 109, 16, kField);
  // The coin inside the field's left end, clear of the cap's columns.
  canvas.Disc(89.5f, 404.5f, 6.5f, 0xFFE8C050, 0xFF8A6418, 1.2f);
  // The highlight sits up and to the left of the coin's centre, as if lit from there.
  canvas.Disc(88, 403, 2.2f, 0xC0FFF0B0);
  // The extra slot's frame: a gold rim around a clear middle.
  Rim(canvas, 138, 118, 37, 37, 2, kRim);
  return canvas;
}

Canvas PlatinumPicture() {
  Canvas canvas(kPlatinumWidth, kPlatinumHeight);
  canvas.Disc(9, 8.5f, 7, 0xFFD8E2F0, 0xFF6A7890, 1.2f);
  // The thin ring marks an inner edge on the coin; the highlight is painted over part of it.
  canvas.Ring(9, 8.5f, 4.6f, 0.8f, 0xFF98A8C0);
  canvas.Disc(7, 6.5f, 2, 0xD0FFFFFF);
  return canvas;
}

Canvas SkillBarPicture() {
  constexpr uint32_t kRim = 0xFFC8A040, kSocket = 0xE0080A10;
  Canvas canvas(kSkillBarWidth, kSkillBarHeight);
  // The frame: a gold rim and a faint inner line over a clear middle, so that the skill
  // cells and the bar's own colour show through; the three sockets at its right end hold
  // the quarter markers.
  Rim(canvas, 1, 1, 489, 69, 2, kRim);
  // Lies one pixel inside the outer rim, which covers columns 1 and 2, and its low alpha keeps it
  // faint.
  Rim(canvas, 4, 4, 483, 63, 1, 0x60C8A040);
  // An outline of width 1 straddles the edge, so the pixels on both sides of it take half
  // coverage.
  canvas.Rectangle(455, 24, 20, 44, kSocket, kRim, 1);
  // The segment: amber, lighter along its top.
  canvas.Rectangle(1, 72, 45, 4, 0xFFE0A030);
  // Recolours only the first of the segment's four rows.
  canvas.Rectangle(1, 72, 45, 1, 0xFFFFE080);
  // The markers: a dark stud unlit, a bright one lit.
  canvas.Disc(54, 78, 5, 0xFF302820, kRim, 1.2f);
  // The centres are 14 pixels apart and each marker reaches 5.6 with its outline, so the two can
  // be cut out separately.
  canvas.Disc(68, 78, 5, 0xFFFFE040, 0xFFFFF0A0, 1.2f);
  // The pip: a small green bar.
  canvas.Rectangle(76, 72, 23, 5, 0xFF40C050, 0xFF206028, 1);
  return canvas;
}

}  // namespace texturefiles
