#include "TextureFileWriters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <utility>

#include "DamageGlyphs.h"
#include "GameArt.h"
#include "HudButtonArt.h"
#include "TargetFrameArt.h"
#include "common/ByteWriter.h"

namespace texturefiles {

namespace {

constexpr size_t kEntrySize = 528;
constexpr int32_t kDigitsTexture = 5;  // the floating numbers' glyphs
constexpr size_t kNameField = 510;
constexpr size_t kTgaHeader = 18;
constexpr char kTgaSignature[] = "TRUEVISION-XFILE.";  // with its NUL: the footer's last 18 bytes
constexpr size_t kSignatureSize = sizeof kTgaSignature;
constexpr size_t kDdsHeaderEnd = 128;
constexpr size_t kFourCc = 84;

bool EndsWithSignature(const Bytes& tga) {
  return tga.size() >= kTgaHeader + 8 + kSignatureSize &&
         std::memcmp(tga.data() + tga.size() - kSignatureSize, kTgaSignature, kSignatureSize) == 0;
}

// The TGA without its footer signature: what follows the container's 4-byte lead.
bool TgaBody(const Bytes& tga, Bytes& body, std::string& error) {
  if (tga.size() < kTgaHeader) {
    error = "not a TGA file: shorter than its 18-byte header";
    return false;
  }
  body = tga;
  if (EndsWithSignature(tga))
    body.resize(tga.size() - kSignatureSize);
  else
    body.insert(body.end(), 8, 0);  // extension and developer offsets of an empty footer
  return true;
}

Bytes Lead(const char lead[4], const Bytes& body) {
  Bytes out(4 + body.size());
  std::copy(lead, lead + 4, out.data());
  std::copy(body.begin(), body.end(), out.data() + 4);
  return out;
}

uint16_t Rgb565(uint32_t argb) {
  return static_cast<uint16_t>(((argb >> 8) & 0xF800) | ((argb >> 5) & 0x07E0) | ((argb >> 3) & 0x001F));
}

bool Save(const std::filesystem::path& folder, const std::string& relative, const void* data, size_t size) {
  std::string path = relative;
  for (char& c : path)
    if (c == '\\') c = '/';
  const std::filesystem::path file = folder / path;
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
}
bool Save(const std::filesystem::path& folder, const std::string& relative, const Bytes& bytes) {
  return Save(folder, relative, bytes.data(), bytes.size());
}
bool Save(const std::filesystem::path& folder, const std::string& relative, const std::string& text) {
  return Save(folder, relative, text.data(), text.size());
}

// A picture with a border of one colour, `rim` pixels wide, around a fill of another, so
// that edges show.
std::vector<uint32_t> Framed(uint32_t width, uint32_t height, uint32_t border, uint32_t fill, uint32_t rim = 2) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, fill);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x)
      if (x < rim || y < rim || x + rim >= width || y + rim >= height) pixels[static_cast<size_t>(y) * width + x] = border;
  return pixels;
}

// A square picture of one colour whose alpha is `alphaAt` of the distance from the centre
// (0 at the centre, 1 at the rim).
std::vector<uint32_t> Radial(uint32_t side, uint32_t rgb, float (*alphaAt)(float)) {
  std::vector<uint32_t> pixels(static_cast<size_t>(side) * side);
  const float half = static_cast<float>(side) / 2;
  for (uint32_t y = 0; y < side; ++y)
    for (uint32_t x = 0; x < side; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f - half) / half, dy = (static_cast<float>(y) + 0.5f - half) / half;
      const float alpha = std::max(0.0f, alphaAt(std::sqrt(dx * dx + dy * dy)));
      pixels[static_cast<size_t>(y) * side + x] = static_cast<uint32_t>(alpha * 255) << 24 | (rgb & 0xFFFFFF);
    }
  return pixels;
}

// One colour whose alpha rises from nothing at the top row to full at the bottom one.
std::vector<uint32_t> Rising(uint32_t width, uint32_t height, uint32_t rgb) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (uint32_t y = 0; y < height; ++y) {
    const auto alpha = static_cast<uint32_t>((static_cast<float>(y) + 0.5f) / static_cast<float>(height) * 255);
    std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(y * width), width, alpha << 24 | (rgb & 0xFFFFFF));
  }
  return pixels;
}

// Paints a framed rectangle into a picture `width` pixels wide.
void PaintFramed(std::vector<uint32_t>& pixels, uint32_t width, int x, int y, int w, int h, uint32_t border, uint32_t fill,
                 uint32_t rim = 2) {
  const std::vector<uint32_t> cell = Framed(static_cast<uint32_t>(w), static_cast<uint32_t>(h), border, fill, rim);
  for (int row = 0; row < h; ++row)
    std::copy_n(&cell[static_cast<size_t>(row) * static_cast<size_t>(w)], w,
                &pixels[static_cast<size_t>(y + row) * width + static_cast<size_t>(x)]);
}

// The close button's pictures (UI texture 238): plain at (11, 443), lit at (29, 443), each a
// cross on a red plate in a gold rim, so that it reads as "close" and not as a red square;
// and the trading windows' item cell at (631, 209).
constexpr uint32_t kCloseButtonWidth = 672, kCloseButtonHeight = 464;
void PaintCloseCross(std::vector<uint32_t>& pixels, int x, int y, int side, uint32_t colour) {
  const auto put = [&](int px, int py) { pixels[static_cast<size_t>(y + py) * kCloseButtonWidth + static_cast<size_t>(x + px)] = colour; };
  // Two strokes two pixels thick from corner to corner, inside the rim and a margin.
  for (int i = 4; i < side - 5; ++i) {
    put(i, i), put(i + 1, i);
    put(side - 1 - i, i), put(side - 2 - i, i);
  }
}

std::vector<uint32_t> CloseButtonPicture() {
  std::vector<uint32_t> pixels(kCloseButtonWidth * kCloseButtonHeight, 0);
  PaintFramed(pixels, kCloseButtonWidth, 11, 443, 17, 17, 0xFFC8A040, 0xFF602018);
  PaintCloseCross(pixels, 11, 443, 17, kCloseCross);
  PaintFramed(pixels, kCloseButtonWidth, 29, 443, 17, 17, 0xFFFFE080, 0xFFA03020);
  PaintCloseCross(pixels, 29, 443, 17, 0xFFFFFFFF);
  PaintFramed(pixels, kCloseButtonWidth, 631, 209, 37, 37, 0xFF806030, 0xC0181410);
  return pixels;
}

// The windows' box ("UI\CommonBox.rnt", 492 x 420): the body above row 388, the bottom
// strip below it.
constexpr uint32_t kCommonBoxWidth = 492, kCommonBoxHeight = 420;
std::vector<uint32_t> CommonBoxPicture() {
  std::vector<uint32_t> pixels(kCommonBoxWidth * kCommonBoxHeight, 0);
  PaintFramed(pixels, kCommonBoxWidth, 0, 0, 492, 388, 0xFFC8A040, 0xF0201812);
  PaintFramed(pixels, kCommonBoxWidth, 2, 2, 488, 22, 0xFF806030, 0xF0302418);
  PaintFramed(pixels, kCommonBoxWidth, 0, 388, 492, 32, 0xFFC8A040, 0xF0281C14);
  return pixels;
}

// A soft round spot whose alpha falls from the centre to the rim: the ground shade and the
// glows of the effects.
std::vector<uint32_t> Spot(uint32_t side, uint32_t rgb) {
  return Radial(side, rgb, [](float r) { return 1.0f - r; });
}

// A soft ring: opaque at 70 % of the radius, fading to the centre and to the rim.
std::vector<uint32_t> Ring(uint32_t side, uint32_t rgb) {
  return Radial(side, rgb, [](float r) { return 1.0f - std::fabs(r - 0.7f) / 0.3f; });
}

// The controls' pictures: a 4 x 4 grid of 16 x 16 cells, one colour each, most framed.
constexpr uint32_t kControlCell = 16;
enum ControlCell : int32_t {
  kCursorCell, kHpFillCell, kArrowCell, kThumbCell, kTrackCell, kBoxCell, kNoticeCell,
  kSelectedRowCell, kHoverRowCell, kBadgeCell, kTagCell, kSwitchOnCell, kHpTrackCell, kCellCount
};
// Rows draw their highlight over their text: the selected row's is a see-through gold, the
// others' is clear, so every row's text shows. The name tag's plate is white: the tag
// tints it with its own colour. A HUD switch that is on shows a lit gold lamp. A party
// member's health fills a dark track in red; neither has a frame, which, stretched over a
// long thin gauge, would blur its ends.
constexpr uint32_t kControlCellColours[kCellCount] = {0xFFF0F0F0, 0xFFD04038, 0xFF6080C0, 0xFFC0C8D8,
                                                      0xFF303848, 0xFF604830, 0xFF203060, 0x60C09020,
                                                      0x00000000, 0xFFC03030, 0xFFFFFFFF, 0xFFF0C040,
                                                      0xFF303848};

constexpr bool HasFrame(int32_t cell) {
  return (kControlCellColours[cell] >> 24) == 0xFF && cell != kHpFillCell && cell != kHpTrackCell;
}

std::vector<uint32_t> ControlCells() {
  constexpr uint32_t kSide = 4 * kControlCell;
  std::vector<uint32_t> pixels(kSide * kSide, 0);
  for (int32_t cell = 0; cell < kCellCount; ++cell) {
    const uint32_t fill = kControlCellColours[cell];
    // A see-through cell has no frame: stretched over a row, the frame would cross its text.
    const uint32_t border = HasFrame(cell) ? 0xFF000000 : fill;
    const std::vector<uint32_t> framed = Framed(kControlCell, kControlCell, border, fill);
    const uint32_t left = (cell % 4) * kControlCell, top = (cell / 4) * kControlCell;
    for (uint32_t y = 0; y < kControlCell; ++y)
      std::copy_n(&framed[y * kControlCell], kControlCell, &pixels[(top + y) * kSide + left]);
  }
  return pixels;
}

// A set whose entries each show one cell of the controls' picture (list index 3).
SetSpec ControlSet(int32_t number, const std::string& name, std::initializer_list<int32_t> cells) {
  SetSpec set{number, name, {}};
  for (const int32_t cell : cells) {
    const int32_t x = (cell % 4) * static_cast<int32_t>(kControlCell), y = (cell / 4) * static_cast<int32_t>(kControlCell);
    set.entries.push_back({3, x, y, static_cast<int32_t>(kControlCell), static_cast<int32_t>(kControlCell), 0, 0});
  }
  return set;
}

// The item grids' pictures: a row of framed 32 x 32 cells (list index 6).
constexpr uint32_t kItemCell = 32;
enum ItemGridCell : int32_t { kGridCellPicture, kPotionPicture, kBladePicture, kSkillPicture, kActiveSkillPicture, kItemCellCount };
constexpr uint32_t kItemCellColours[kItemCellCount][2] = {
    {0xFF807060, 0x60201810}, {0xFF000000, 0xFFC03030}, {0xFF000000, 0xFF90A0C0},
    {0xFF000000, 0xFF30A050}, {0xFFFFFF80, 0xFF60E080}};

std::vector<uint32_t> ItemGridCells() {
  constexpr uint32_t kWidth = kItemCellCount * kItemCell;
  std::vector<uint32_t> pixels(kWidth * kItemCell, 0);
  for (int32_t cell = 0; cell < kItemCellCount; ++cell) {
    const auto [border, fill] = kItemCellColours[cell];
    const std::vector<uint32_t> framed = Framed(kItemCell, kItemCell, border, fill);
    for (uint32_t y = 0; y < kItemCell; ++y)
      std::copy_n(&framed[y * kItemCell], kItemCell, &pixels[y * kWidth + static_cast<uint32_t>(cell) * kItemCell]);
  }
  return pixels;
}

// The item icons: the client reads their set as a 10 x 10 grid of 100-pixel cells
// whatever the file says, so the picture holds its first three cells: a potion, a blade
// and a brown mount.
constexpr uint32_t kIconCell = 100, kIconCells = 3;
constexpr uint32_t kIconColours[kIconCells][2] = {
    {kItemCellColours[kPotionPicture][0], kItemCellColours[kPotionPicture][1]},
    {kItemCellColours[kBladePicture][0], kItemCellColours[kBladePicture][1]},
    {0xFF000000, 0xFF8A5A2A}};

std::vector<uint32_t> ItemIcons() {
  constexpr uint32_t kWidth = kIconCells * kIconCell;
  std::vector<uint32_t> pixels(kWidth * kIconCell, 0);
  for (uint32_t cell = 0; cell < kIconCells; ++cell) {
    const auto [border, fill] = kIconColours[cell];
    const std::vector<uint32_t> framed = Framed(kIconCell, kIconCell, border, fill);
    for (uint32_t y = 0; y < kIconCell; ++y)
      std::copy_n(&framed[y * kIconCell], kIconCell, &pixels[y * kWidth + cell * kIconCell]);
  }
  return pixels;
}

// The login form's frame: dark blue inside a brown rim (its labels are white), with a
// slate band over rows 90..102, the rows the server-selection scene stretches when it cuts
// the picture in three: the remember-user row stands on it, a quiet shelf of the form
// rather than a bright stripe that reads as a selected row.
std::vector<uint32_t> LoginFramePicture() {
  std::vector<uint32_t> pixels = Framed(kLoginFrameWidth, kLoginFrameHeight, 0xFF604830, 0xFF283040);
  for (uint32_t y = 90; y < 103; ++y)
    for (uint32_t x = 2; x + 2 < kLoginFrameWidth; ++x) pixels[y * kLoginFrameWidth + x] = kLoginFrameBand;
  return pixels;
}

// The small windows' skin (UI texture 309), which the character scene's card panel, the
// captioned buttons, the ready check and the friends list share: a card (93 x 20 at (36, 105)),
// a bright frame for the hovered and selected card (the same size at (36, 130)), the panel's
// top, middle and bottom pieces (252 wide, rows 0..46, 46..110 and 110..172 at x 258) and
// the friends list's frame (kFriendsFrame).
// The card and its frame have rims one pixel wide: the scene stretches them over 216 x 44
// units, whose third text line reaches down to the card's bottom edge, and a wider rim ran
// through that line's letters.
// The friends list's frame is a gold rim around a clear inside, at half the list's size: the
// client draws it over the list, whose names must show through it. Its clear pixels are of
// the rim's colour, so that the stretched rim's edges fade out in gold rather than darken.
// The client's list and its rows reach past the frame's right edge (its rows' bars, its
// scroll bar, the accept button's caption), so the rim is open there below the title's
// band (the list starts 12 units, 6 of the picture's pixels, down): a rim across the rows
// ran through each row's bar and over the accept button's caption.
constexpr struct {
  int32_t x, y, width, height, titleBand;
} kFriendsFrame = {140, 100, 54, 135, 6};
std::vector<uint32_t> CharacterPanelPicture() {
  std::vector<uint32_t> pixels(static_cast<size_t>(kCharacterPanelWidth) * kCharacterPanelHeight, 0);
  const auto paint = [&](int x, int y, int w, int h, uint32_t border, uint32_t fill, uint32_t rim = 2) {
    PaintFramed(pixels, kCharacterPanelWidth, x, y, w, h, border, fill, rim);
  };
  paint(36, 105, 93, 20, 0xFFB08840, 0xE0302418, 1);
  paint(36, 130, 93, 20, 0xFFFFE080, 0x00000000, 1);
  paint(258, 0, 252, 46, 0xFFC8A040, 0xE0281C14);
  paint(258, 46, 252, 64, 0xE0281C14, 0xD0201810);
  paint(258, 110, 252, 62, 0xFFC8A040, 0xE0281C14);
  paint(110, 51, 114, 17, 0xFF806030, 0xF0100C08);  // the trading windows' text box
  paint(kFriendsFrame.x, kFriendsFrame.y, kFriendsFrame.width, kFriendsFrame.height, 0xFFC8A040, 0x00C8A040);
  const int32_t right = kFriendsFrame.x + kFriendsFrame.width - 2;
  for (int32_t y = kFriendsFrame.y + kFriendsFrame.titleBand; y < kFriendsFrame.y + kFriendsFrame.height - 2; ++y)
    std::fill_n(&pixels[static_cast<size_t>(y) * kCharacterPanelWidth + static_cast<size_t>(right)], 2, 0x00C8A040u);
  return pixels;
}

// The painted folder's skill icons, after the plain cells of the item-grid picture.
constexpr struct {
  int32_t skill;
  SkillPicture picture;
} kSkillIcons[] = {{26, SkillPicture::kShieldBash}, {33, SkillPicture::kFrost}, {45, SkillPicture::kThrust}};
constexpr int32_t kPaintedGridCells = kItemCellCount + static_cast<int32_t>(std::size(kSkillIcons));

Canvas PaintedItemGridCells() {
  Canvas canvas(kPaintedGridCells * kItemCell, kItemCell);
  canvas.Paste(Canvas(kItemCellCount * kItemCell, kItemCell, ItemGridCells()), 0, 0);
  for (size_t i = 0; i < std::size(kSkillIcons); ++i)
    canvas.Paste(SkillIconPicture(kSkillIcons[i].picture), static_cast<uint32_t>(kItemCellCount + static_cast<int32_t>(i)) * kItemCell, 0);
  return canvas;
}

// The pointer's picture (UI texture 15) in the painted folder.
constexpr int32_t kCursorTexture = 15;
// The painted folder's portraits picture.
constexpr int32_t kPortraitTexture = 16;
// The painted folder's picture of the HUD's small buttons.
constexpr int32_t kHudButtonsTexture = 23;

// A set of `count` entries cycling through the given item-grid cells.
SetSpec ItemGridSet(int32_t number, const std::string& name, size_t count, std::initializer_list<int32_t> cells) {
  SetSpec set{number, name, {}};
  const std::vector<int32_t> cycle(cells);
  for (size_t i = 0; i < count; ++i) {
    const int32_t x = cycle[i % cycle.size()] * static_cast<int32_t>(kItemCell);
    set.entries.push_back({6, x, 0, static_cast<int32_t>(kItemCell), static_cast<int32_t>(kItemCell), 0, 0});
  }
  return set;
}

// The item icons' set: an entry for each icon number the picture holds. The client cuts
// the entries as a 10 x 10 grid of 100-pixel cells whatever the file says (written so
// here), but draws no icon whose entry the set lacks.
SetSpec ItemIconSet(uint32_t icons) {
  static_assert(kItemIconCount <= 10, "the painted icons lie in the grid's first row");
  SetSpec set{526, "Item icons", {}};
  constexpr auto kCell = static_cast<int32_t>(kIconCell);
  for (int32_t i = 0; i < static_cast<int32_t>(icons); ++i)
    set.entries.push_back({7, i % 10 * kCell, i % 100 / 10 * kCell, kCell, kCell, 0, 0});
  return set;
}

// The status frame's portraits without the optional skin, entry class x 3 + kind.
SetSpec PortraitSet() {
  SetSpec set{kPortraitSet, "Portraits", {}};
  constexpr auto kSide = static_cast<int32_t>(kPortraitSide);
  for (int32_t entry = 0; entry < static_cast<int32_t>(kPortraits); ++entry)
    set.entries.push_back({kPortraitTexture, entry % static_cast<int32_t>(kPortraitColumns) * kSide,
                           entry / static_cast<int32_t>(kPortraitColumns) * kSide, kSide, kSide, 0, 0});
  return set;
}

// The class badges of the character window, one entry per class from the first: the
// knight's shield, the beast's mount and the hunter's sword, cut from the item icons.
SetSpec ClassBadgeSet() {
  SetSpec set{kClassBadgeSet, "Class badges", {}};
  constexpr auto kCell = static_cast<int32_t>(kIconCell);
  for (const ItemIcon icon : {kShieldIcon, kMountIcon, kSwordIcon})
    set.entries.push_back({7, static_cast<int32_t>(icon - 1) * kCell, 0, kCell, kCell, 0, 0});
  return set;
}

// The target frame's plate and its two bars (entry 0 the fill, entry 1 the track).
std::vector<SetSpec> TargetFrameSets() {
  const auto entry = [](const TargetFrameRegion& r) { return std::array<int32_t, 7>{kTargetFrameTexture, r.x, r.y, r.width, r.height, 0, 0}; };
  return {{kTargetPlateSet, "Target plate", {entry(kTargetPlate)}},
          {kTargetHpBarSet, "Target HP bar", {entry(kTargetHpFill), entry(kTargetBarTrack)}},
          {kTargetMpBarSet, "Target MP bar", {entry(kTargetMpFill), entry(kTargetBarTrack)}}};
}

// The HUD's small buttons: in the painted folder each state's cell of their picture; in
// a fixture the switch's cells, which a pixel test tells apart from the bar behind them.
std::vector<SetSpec> HudButtonSets(bool painted) {
  const struct {
    int32_t number;
    const char* name;
    uint32_t top, width, height;  // the cells' row in the picture and their size
  } buttons[] = {{kSkillBarSwitchSets[0], "Skill bar 1 switch", 0, kSwitchSide, kSwitchSide},
                 {kSkillBarSwitchSets[1], "Skill bar 2 switch", kSwitchSide, kSwitchSide, kSwitchSide},
                 {kExchangeButtonSet, "Exchange button", kExchangeTop, kExchangeWidth, kExchangeHeight},
                 {kAutoAttackSwitchSet, "Automatic attack switch", kAutoAttackTop, kSwitchSide, kSwitchSide},
                 {kMessageTipSet, "Message log tip", kMessageTipTop, kMessageTipSide, kMessageTipSide}};
  std::vector<SetSpec> sets;
  for (const auto& b : buttons) {
    if (!painted) {
      sets.push_back(ControlSet(b.number, b.name, {kBoxCell, kSwitchOnCell, kSwitchOnCell, kSwitchOnCell, kTrackCell}));
      continue;
    }
    SetSpec set{b.number, b.name, {}};
    const auto w = static_cast<int32_t>(b.width), h = static_cast<int32_t>(b.height);
    for (int32_t state = 0; state < kButtonStates; ++state)
      set.entries.push_back({kHudButtonsTexture, state * w, static_cast<int32_t>(b.top), w, h, 0, 0});
    sets.push_back(set);
  }
  return sets;
}

// The key switches' sets: in the painted folder each entry a state's cell of the switch's
// row; in a fixture the switch set's cells, which pixel tests tell apart.
std::vector<SetSpec> KeySwitchSets(bool painted) {
  std::vector<SetSpec> sets;
  for (size_t row = 0; row < std::size(kKeySwitches); ++row) {
    const KeySwitch& key = kKeySwitches[row];
    if (!painted) {
      sets.push_back(ControlSet(key.set, "Key switch " + std::to_string(key.control), {kBoxCell, kSwitchOnCell, kSwitchOnCell, kSwitchOnCell, kTrackCell}));
      continue;
    }
    SetSpec set{key.set, "Key switch " + std::to_string(key.control), {}};
    constexpr auto kSide = static_cast<int32_t>(kSwitchSide);
    const auto top = static_cast<int32_t>(kKeySwitchTop) + kSide * static_cast<int32_t>(row);
    for (const int state : kKeySwitchStates) set.entries.push_back({kHudButtonsTexture, state * kSide, top, kSide, kSide, 0, 0});
    sets.push_back(set);
  }
  return sets;
}

}  // namespace

int32_t SwitchSetOf(uint32_t control) {
  for (const KeySwitch& key : kKeySwitches)
    if (key.control == control) return key.set;
  return kSwitchSet;
}

std::vector<uint32_t> BlobShadow(uint32_t side) {
  return Radial(side, 0x000000, [](float r) {
    const float t = std::max(0.0f, 1.0f - 4 * r * r);  // 1 at the centre, 0 from r = 0.5
    return 0.5f * t * t;
  });
}

std::vector<uint32_t> FlareSprite(uint32_t side, uint32_t rgb) {
  std::vector<uint32_t> pixels = Radial(side, rgb, [](float r) {
    const float near = std::max(0.0f, 1.0f - r);  // squared, beyond the rim it would rise again
    return near * near;
  });
  // The colour fades with the alpha, to black at the rim.
  for (uint32_t& p : pixels) {
    const float f = static_cast<float>(p >> 24) / 255;
    const auto scaled = [f](uint32_t channel) { return static_cast<uint32_t>(static_cast<float>(channel) * f); };
    p = (p & 0xFF000000) | scaled(p >> 16 & 0xFF) << 16 | scaled(p >> 8 & 0xFF) << 8 | scaled(p & 0xFF);
  }
  return pixels;
}

Bytes WriteRns(const Bytes& dds, std::string& error) {
  if (dds.size() < kDdsHeaderEnd || std::memcmp(dds.data(), "DDS ", 4) != 0) {
    error = "not a DDS file";
    return {};
  }
  const bool dxt1 = std::memcmp(dds.data() + kFourCc, "DXT1", 4) == 0;
  if (!dxt1 && std::memcmp(dds.data() + kFourCc, "DXT3", 4) != 0) {
    error = "the DDS file is neither DXT1 nor DXT3";
    return {};
  }
  Bytes out(1, 'R');
  out.insert(out.end(), dds.begin(), dds.end());
  std::memcpy(out.data() + 1, "RNS", 3);  // the loader restores "DDS"
  std::memcpy(out.data() + 1 + kFourCc, dxt1 ? "2nt1" : "3nt3", 4);
  return out;
}

Bytes WriteRnt(const Bytes& tga, std::string& error) {
  Bytes body;
  if (!TgaBody(tga, body, error)) return {};
  return Lead("RNT\0", body);
}

Bytes WriteRs10(const Bytes& tga, std::string& error) {
  Bytes body;
  if (!TgaBody(tga, body, error)) return {};
  return Lead("RS10", body);
}

Bytes WriteTextureList(const std::vector<ListEntry>& entries, size_t count) {
  Bytes out(count * kEntrySize, 0);
  for (size_t i = 0; i < count; ++i) out[i * kEntrySize + kNameField] = 'N';
  for (const ListEntry& entry : entries) {
    if (entry.index < 0 || static_cast<size_t>(entry.index) >= count) continue;
    uint8_t* record = out.data() + static_cast<size_t>(entry.index) * kEntrySize;
    std::memcpy(record, entry.name.data(), std::min(entry.name.size(), kNameField - 1));
    record[kNameField] = static_cast<uint8_t>(entry.flag);
  }
  return out;
}

bool ReadListSource(const std::string& text, size_t count, std::vector<ListEntry>& entries, std::string& error) {
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos || line[line.find_first_not_of(" \t")] == '#') continue;
    std::istringstream fields(line);
    long long index = -1;
    std::string flag, name;
    if (!(fields >> index >> flag >> name) || flag.size() != 1 || index < 0 ||
        static_cast<unsigned long long>(index) >= count || name.size() >= kNameField) {
      error = "line " + std::to_string(number) + ": expected \"index flag name\" with an index below " +
              std::to_string(count);
      return false;
    }
    entries.push_back({static_cast<int32_t>(index), name, flag[0]});
  }
  return true;
}

std::string WriteUITextureSetList(const std::vector<SetSpec>& sets) {
  std::string text = "# UI texture sets: texture, x, y, width, height, offset x, offset y\n";
  for (const SetSpec& set : sets) {
    text += "[" + set.name + "]\nSetIndex: " + std::to_string(set.number) +
            "\nItemCount: " + std::to_string(set.entries.size()) + "\n";
    for (const auto& e : set.entries) {
      for (size_t i = 0; i < e.size(); ++i) text += (i ? ", " : "") + std::to_string(e[i]);
      text += "\n";
    }
  }
  return text;
}

Bytes WriteTga(uint32_t width, uint32_t height, const std::vector<uint32_t>& argb) {
  tools::ByteWriter out;
  out.U8(0).U8(0).U8(2).Zeros(5).U16(0).U16(0);
  out.U16(static_cast<uint16_t>(width)).U16(static_cast<uint16_t>(height)).U8(32).U8(0x28);  // top-left, 8 alpha bits
  for (uint32_t pixel : argb) out.U32(pixel);  // B, G, R, A in memory
  out.U32(0).U32(0).Raw(kTgaSignature, kSignatureSize);
  return out.Bytes();
}

Bytes WriteGuildMarkBmp(const std::vector<uint32_t>& rgb, const GuildMarkSpec& spec) {
  tools::ByteWriter out;
  out.U8('B').U8('M').U32(spec.fileSize).U32(0).U32(spec.offset);
  out.U32(40).U32(static_cast<uint32_t>(spec.width)).U32(static_cast<uint32_t>(spec.height)).U16(1).U16(spec.bits);
  out.U32(0).U32(0).U32(2835).U32(2835).U32(0).U32(0);
  Bytes file = out.Bytes();
  file.resize(std::max<size_t>(spec.offset, file.size()), 0);
  // Rows bottom-up, blue, green, red; 48 bytes a row need no padding.
  for (int row = 11; row >= 0; --row)
    for (int column = 0; column < 16; ++column) {
      const size_t i = static_cast<size_t>(row * 16 + column);
      const uint32_t pixel = i < rgb.size() ? rgb[i] : 0;
      file.push_back(static_cast<uint8_t>(pixel)), file.push_back(static_cast<uint8_t>(pixel >> 8));
      file.push_back(static_cast<uint8_t>(pixel >> 16));
    }
  file.resize(spec.fileSize, 0);
  return file;
}

Bytes WriteTgaRle(uint32_t width, uint32_t height, const std::vector<uint32_t>& argb) {
  tools::ByteWriter out;
  out.U8(0).U8(0).U8(10).Zeros(5).U16(0).U16(0);
  out.U16(static_cast<uint16_t>(width)).U16(static_cast<uint16_t>(height)).U8(32).U8(0x28);
  // Runs of one colour become repeat packets; everything else single-pixel raw packets.
  // Packets hold at most 128 pixels and, as readers expect, never cross a row.
  for (size_t row = 0; row < height; ++row) {
    const size_t start = row * width, end = start + width;
    for (size_t i = start; i < end;) {
      size_t run = 1;
      while (i + run < end && run < 128 && argb[i + run] == argb[i]) ++run;
      out.U8(static_cast<uint8_t>(run > 1 ? 0x80 | (run - 1) : 0)).U32(argb[i]);
      i += run;
    }
  }
  out.U32(0).U32(0).Raw(kTgaSignature, kSignatureSize);
  return out.Bytes();
}

Bytes WriteDxtDds(uint32_t width, uint32_t height, const std::vector<uint32_t>& argb, bool dxt3) {
  const uint32_t blockBytes = dxt3 ? 16 : 8;
  const uint32_t blocksWide = (width + 3) / 4, blocksHigh = (height + 3) / 4;
  tools::ByteWriter out;
  out.Raw("DDS ", 4).U32(124).U32(0x1 | 0x2 | 0x4 | 0x1000 | 0x80000).U32(height).U32(width);
  out.U32(blocksWide * blocksHigh * blockBytes).U32(0).U32(1).Zeros(44);
  out.U32(32).U32(0x4).Raw(dxt3 ? "DXT3" : "DXT1", 4).Zeros(20);
  out.U32(0x1000).Zeros(16);
  for (uint32_t by = 0; by < blocksHigh; ++by)
    for (uint32_t bx = 0; bx < blocksWide; ++bx) {
      const uint32_t corner = argb[static_cast<size_t>(by * 4) * width + bx * 4];
      if (dxt3) {
        for (uint32_t row = 0; row < 4; ++row) {
          uint16_t alphas = 0;
          for (uint32_t col = 0; col < 4; ++col) {
            const uint32_t x = std::min(bx * 4 + col, width - 1), y = std::min(by * 4 + row, height - 1);
            alphas |= static_cast<uint16_t>((argb[static_cast<size_t>(y) * width + x] >> 28) << (4 * col));
          }
          out.U16(alphas);
        }
      }
      out.U16(Rgb565(corner)).U16(Rgb565(corner)).U32(0);
    }
  return out.Bytes();
}

bool SaveTextureFiles(const std::filesystem::path& folder, const std::vector<ModelTexture>& models,
                      const std::vector<NumberedModelTexture>& numbered, const std::vector<UiPicture>* painted) {
  std::string error;
  bool ok = true;
  auto container = [&](const std::string& name, const Bytes& bytes) { ok &= !bytes.empty() && Save(folder, name, bytes); };
  container("UI\\frame.rnt", WriteRnt(WriteTga(64, 64, Framed(64, 64, 0xFFC8A040, 0xC0302010)), error));
  container("2x\\UI\\frame.rnt", WriteRnt(WriteTga(128, 128, Framed(128, 128, 0xFFC8A040, 0xC0302010)), error));
  container("UI\\icons.rns", WriteRns(WriteDxtDds(64, 64, Framed(64, 64, 0xFF2060C0, 0xFF80C0FF), false), error));
  container("UI\\badge.rnt", WriteRs10(WriteTga(32, 32, Framed(32, 32, 0xFFFFD700, 0x80FFFFFF)), error));
  container("UI\\controls.rnt", WriteRnt(WriteTga(4 * kControlCell, 4 * kControlCell, ControlCells()), error));
  container("UI\\digits.rnt", WriteRnt(WriteTga(kDamageGlyphsWidth, kDamageGlyphsHeight, DamageGlyphsPicture()), error));
  const auto picture = [&](const std::string& name, const Canvas& canvas) {
    container(name, WriteRnt(WriteTga(canvas.Width(), canvas.Height(), canvas.Pixels()), error));
  };
  if (painted) {
    picture("UI\\itemgrid.rnt", PaintedItemGridCells());
    picture("UI\\itemicons.rnt", ItemIconsPicture());
    picture("UI\\cursor.rnt", CursorPicture());
    picture("UI\\zef_icons.rnt", IconAtlasPicture());
    picture("UI\\portraits.rnt", PortraitsPicture());
    picture("UI\\platinum.rnt", PlatinumPicture());
    picture("UI\\hudbuttons.rnt", HudButtonsPicture());
    picture("NUI\\target_face.rnt", TargetFacePicture());
    // Mostly clear pictures: run-length encoded, they stay small.
    for (const auto& [name, canvas] : {std::pair{"UI\\invbar.rnt", InventoryBarPicture()}, {"NUI\\skillbar.rnt", SkillBarPicture()}})
      container(name, WriteRnt(WriteTgaRle(canvas.Width(), canvas.Height(), canvas.Pixels()), error));
  } else {
    container("UI\\itemgrid.rnt", WriteRnt(WriteTga(kItemCellCount * kItemCell, kItemCell, ItemGridCells()), error));
    container("UI\\itemicons.rnt", WriteRnt(WriteTga(kIconCells * kIconCell, kIconCell, ItemIcons()), error));
  }
  container("UI\\loginframe.rnt", WriteRnt(WriteTga(kLoginFrameWidth, kLoginFrameHeight, LoginFramePicture()), error));
  container("UI\\serverform.rnt",
            WriteRnt(WriteTga(kServerFormSide, kServerFormSide, Framed(kServerFormSide, kServerFormSide, 0xFFC8A040, 0xE0283040)), error));
  container("UI\\messagebox.rnt", WriteRnt(WriteTgaRle(kMessageBoxWidth, kMessageBoxHeight,
                                                       Framed(kMessageBoxWidth, kMessageBoxHeight, 0xFF000000,
                                                              kControlCellColours[kBoxCell])),
                                            error));
  container("UI\\closebutton.rnt", WriteRnt(WriteTga(kCloseButtonWidth, kCloseButtonHeight, CloseButtonPicture()), error));
  container("UI\\CommonBox.rnt", WriteRnt(WriteTga(kCommonBoxWidth, kCommonBoxHeight, CommonBoxPicture()), error));
  picture("UI\\targetframe.rnt", TargetFramePicture());
  container("UI\\charpanel.rnt", WriteRnt(WriteTgaRle(kCharacterPanelWidth, kCharacterPanelHeight, CharacterPanelPicture()), error));
  container("UI\\minimap.rnt", WriteRnt(WriteTga(128, 128, Framed(128, 128, 0xFF204020, 0xFF408040)), error));
  container("Effect\\spark.rns", WriteRns(WriteDxtDds(32, 32, Spot(32, 0xFFC040), true), error));
  container("Effect\\zefcross.rns", WriteRns(WriteDxtDds(16, 16, Framed(16, 16, 0xFFFFFFFF, 0x80FF0000), true), error));
  container("Effect\\glow.rnt", WriteRnt(WriteTga(32, 32, Spot(32, 0xFFE080)), error));
  container("Effect\\shade.rnt", WriteRnt(WriteTga(32, 32, Spot(32, 0x000000)), error));
  container("Effect\\shadow.rnt", WriteRnt(WriteTga(64, 64, BlobShadow(64)), error));
  // The sky's textures: the dome of each sky state (67..70), the moon's glow (2), a star
  // (56), the moon (214) and the sun's flare sprites (206, 208..213).
  const std::vector<std::pair<int32_t, uint32_t>> skyFills = {
      {67, 0xFF5C8ED8}, {68, 0xFF8C9488}, {69, 0xFFC07040}, {70, 0xFF182438}};
  for (const auto& [number, fill] : skyFills)
    container("Effect\\sky" + std::to_string(number) + ".rnt", WriteRnt(WriteTga(32, 32, Framed(32, 32, fill, fill)), error));
  container("Effect\\star.rnt", WriteRnt(WriteTga(16, 16, Spot(16, 0xFFFFFF)), error));
  container("Effect\\moon.rnt", WriteRnt(WriteTga(32, 32, Spot(32, 0xF0F0E0)), error));
  container("Effect\\flare.rnt", WriteRnt(WriteTga(32, 32, FlareSprite(32, 0xFFF0C0)), error));
  // The demo brazier: its flame on the mesh and its warm glow on the ground (texture 118).
  container("Effect\\flame.rnt", WriteRnt(WriteTga(32, 32, Spot(32, 0xFFC060)), error));
  container("Effect\\fireglow.rnt", WriteRnt(WriteTga(32, 32, Spot(32, 0xFF9040)), error));
  // The click-to-walk ring under the marker (texture 232), white for the scene's tint.
  container("Effect\\marker.rnt", WriteRnt(WriteTga(32, 32, Ring(32, 0xFFFFFF)), error));
  // The nine frames of a fire's rising flames (33..41): one soft pale flame for all.
  container("Effect\\fireflame.rnt", WriteRnt(WriteTga(32, 32, Spot(32, 0xFFF0C8)), error));
  // The arrival flash's tube (textures 51 and 52 of its kinds 0 and 1): pale light,
  // strongest at the ground.
  container("Effect\\flash.rnt", WriteRnt(WriteTga(16, 32, Rising(16, 32, 0xE8F4FF)), error));
  container("Effect\\smoke.rnt", WriteRnt(WriteTga(32, 32, Spot(32, 0xD8D8D0)), error));
  // The knight's skill bursts (frost, thrust, shield bash): icy sparks, a ground ring and
  // the rays that rise from the ground.
  container("Effect\\icespark.rnt", WriteRnt(WriteTga(32, 32, Spot(32, 0xC8E8FF)), error));
  container("Effect\\icering.rnt", WriteRnt(WriteTga(32, 32, Ring(32, 0xC8E8FF)), error));
  container("Effect\\iceray.rnt", WriteRnt(WriteTga(16, 64, Rising(16, 64, 0xE0F0FF)), error));
  container("Mesh\\stone.rnt", WriteRnt(WriteTga(32, 32, Framed(32, 32, 0xFF606060, 0xFF909090)), error));
  container("Env\\grass.rnt", WriteRnt(WriteTga(64, 64, Framed(64, 64, 0xFF306020, 0xFF50A030)), error));

  std::vector<ListEntry> uiList{{0, "UI\\frame.rnt", 'A'},
                               {1, "UI\\icons.rns", 'N'},
                               {2, "UI\\badge.rnt", 'a'},
                               {3, "UI\\controls.rnt", 'A'},
                               {kDigitsTexture, "UI\\digits.rnt", 'A'},
                               {6, "UI\\itemgrid.rnt", 'A'},
                               {7, "UI\\itemicons.rnt", 'A'},
                               {kLoginFrameTexture, "UI\\loginframe.rnt", 'A'},
                               {kServerFormTexture, "UI\\serverform.rnt", 'A'},
                               {kMessageBoxTexture, "UI\\messagebox.rnt", 'A'},
                               {13, "UI\\minimap.rnt", 'N'},
                               {kCharacterPanelTexture, "UI\\charpanel.rnt", 'A'},
                               {238, "UI\\closebutton.rnt", 'A'},
                               {kTargetFrameTexture, "UI\\targetframe.rnt", 'A'}};
  if (painted) {
    uiList.push_back({kCursorTexture, "UI\\cursor.rnt", 'A'});
    uiList.push_back({kPortraitTexture, "UI\\portraits.rnt", 'A'});
    uiList.push_back({kHudButtonsTexture, "UI\\hudbuttons.rnt", 'A'});
    uiList.push_back({kInventoryBarTexture, "UI\\invbar.rnt", 'A'});
    for (const UiPicture& extra : *painted) {
      picture(extra.name, extra.picture);
      uiList.push_back({extra.index, extra.name, 'A'});
    }
  }
  ok &= Save(folder, "UI\\UITextureListN.bin", WriteTextureList(uiList, 512));
  std::vector<ListEntry> effectList{{0, "Effect\\spark.rns", 'A'},
                                    {1, "Effect\\glow.rnt", 'A'},
                                    {4, "Effect\\shadow.rnt", 'A'},
                                    {7, "Effect\\shade.rnt", 'A'},
                                    {2, "Effect\\glow.rnt", 'A'},
                                    {56, "Effect\\star.rnt", 'A'},
                                    {118, "Effect\\fireglow.rnt", 'A'},
                                    {232, "Effect\\marker.rnt", 'A'},
                                    {300, "Effect\\flame.rnt", 'A'},
                                    {67, "Effect\\sky67.rnt", 'N'},
                                    {68, "Effect\\sky68.rnt", 'N'},
                                    {69, "Effect\\sky69.rnt", 'N'},
                                    {70, "Effect\\sky70.rnt", 'N'},
                                    {206, "Effect\\flare.rnt", 'A'},
                                    {208, "Effect\\flare.rnt", 'A'},
                                    {209, "Effect\\flare.rnt", 'A'},
                                    {210, "Effect\\flare.rnt", 'A'},
                                    {211, "Effect\\flare.rnt", 'A'},
                                    {212, "Effect\\flare.rnt", 'A'},
                                    {213, "Effect\\flare.rnt", 'A'},
                                    {214, "Effect\\moon.rnt", 'A'},
                                    {51, "Effect\\flash.rnt", 'A'},
                                    {52, "Effect\\flash.rnt", 'A'},
                                    // The highlands' fireworks.
                                    {422, "Effect\\spark.rns", 'A'},
                                    // The houses' chimney smoke.
                                    {151, "Effect\\smoke.rnt", 'A'}};
  for (int32_t frame = 33; frame <= 41; ++frame) effectList.push_back({frame, "Effect\\fireflame.rnt", 'A'});
  for (int32_t spark : {11, 24, 94, 126, 231}) effectList.push_back({spark, "Effect\\icespark.rnt", 'A'});
  effectList.push_back({47, "Effect\\icering.rnt", 'A'});
  for (int32_t ray : {60, 410}) effectList.push_back({ray, "Effect\\iceray.rnt", 'A'});
  ok &= Save(folder, "Effect\\EffectTextureList.bin", WriteTextureList(effectList, 512));
  std::vector<ListEntry> modelList{{0, "Mesh\\stone.rnt", 'N'}};
  std::set<int32_t> taken{0};
  for (const NumberedModelTexture& m : numbered) {
    container(m.file, WriteRnt(WriteTga(32, 32, m.pixels), error));
    modelList.push_back({m.index, m.name, 'N'});
    taken.insert(m.index);
  }
  int32_t next = 0;
  for (const ModelTexture& m : models) {
    container(m.file, WriteRnt(WriteTga(32, 32, Framed(32, 32, m.border, m.fill)), error));
    while (taken.count(next) != 0) ++next;
    taken.insert(next);
    modelList.push_back({next, m.name, m.flag});
  }
  ok &= Save(folder, "Mesh\\MeshTextureList.bin", WriteTextureList(modelList, 3000));
  ok &= Save(folder, "Env\\EnvTextureList3.bin", WriteTextureList({{0, "Env\\grass.rnt", 'N'}}, 512));

  std::vector<SetSpec> sets;
  sets.push_back({11, "Minimap view", {{4, 0, 0, 128, 128, 0, 0}}});
  sets.push_back({20, "Frame", {{0, 0, 0, 32, 32, 0, 0}, {0, 32, 0, 32, 32, 0, 0},
                                {0, 0, 32, 32, 32, 0, 0}, {0, 32, 32, 32, 32, 0, 0}}});
  for (int32_t number = 137; number <= 144; ++number)
    sets.push_back({number, "Glyphs " + std::to_string(number), DamageGlyphEntries(number, kDigitsTexture)});
  // What the scenes' own controls draw: the cursor, a party row's health gauge, the scroll
  // bar's arrows, thumb and track, the message box and notice panel, list rows and their
  // badge, the plate of the characters' name tags.
  if (painted) {
    const std::array<int32_t, 7> arrow{kCursorTexture, 0, 0, 32, 32, 0, 0};
    sets.push_back({0, "Cursor", {arrow, arrow, arrow, arrow}});
  } else {
    sets.push_back(ControlSet(0, "Cursor", {kCursorCell, kCursorCell, kCursorCell, kCursorCell}));
  }
  // A party row's health gauge: entry 0 its fill, entry 1 its track.
  sets.push_back(ControlSet(7, "Party health", {kHpFillCell, kHpTrackCell}));
  sets.push_back(ControlSet(12, "Name tag", {kTagCell}));
  sets.push_back(ControlSet(151, "Row badge", {kBadgeCell}));
  sets.push_back(ControlSet(174, "Scroll up", {kArrowCell, kArrowCell, kArrowCell}));
  sets.push_back(ControlSet(175, "Scroll down", {kArrowCell, kArrowCell, kArrowCell}));
  sets.push_back(ControlSet(176, "Scroll thumb", {kThumbCell, kThumbCell, kThumbCell}));
  sets.push_back({501, "Message box",
                  {{kMessageBoxTexture, 0, 0, static_cast<int32_t>(kMessageBoxWidth), static_cast<int32_t>(kMessageBoxHeight), 0, 0}}});
  for (int32_t number = 502; number <= 504; ++number) sets.push_back(ControlSet(number, "Notice", {kNoticeCell}));
  sets.push_back(ControlSet(510, "Scroll track", {kTrackCell}));
  sets.push_back({kLoginFrameSet, "Login frame",
                  {{kLoginFrameTexture, 0, 0, static_cast<int32_t>(kLoginFrameWidth), static_cast<int32_t>(kLoginFrameHeight), 0, 0}}});
  sets.push_back({kServerFormSet, "Server form",
                  {{kServerFormTexture, 0, 0, static_cast<int32_t>(kServerFormSide), static_cast<int32_t>(kServerFormSide), 0, 0}}});
  sets.push_back({kFriendsPanelSet, "Friends list",
                  {{kCharacterPanelTexture, kFriendsFrame.x, kFriendsFrame.y, kFriendsFrame.width, kFriendsFrame.height, 0, 0}}});
  sets.push_back(ControlSet(566, "Row highlight", {kSelectedRowCell, kHoverRowCell, kHoverRowCell}));
  sets.push_back({kButtonPlateSet, "Button plate", {{kCharacterPanelTexture, 36, 105, 93, 20, 0, 0}}});
  // A HUD switch shows an unlit bronze lamp while off and a lit gold one while on: a check
  // box draws entry 0 or 1. A check button draws entries 0 to 4 (normal, hover, pressed,
  // selected, disabled): the lamp lights under the pointer and while pressed, and a switch
  // the player cannot use shows a dark slate socket.
  sets.push_back(ControlSet(kSwitchSet, "Switch", {kBoxCell, kSwitchOnCell, kSwitchOnCell, kSwitchOnCell, kTrackCell}));
  // The trade partner's mark is that lamp lit only while selected: the pointer lights nothing.
  sets.push_back(ControlSet(kPartnerMarkSet, "Partner's mark", {kBoxCell, kBoxCell, kBoxCell, kSwitchOnCell, kTrackCell}));
  sets.push_back(ClassBadgeSet());
  for (SetSpec& set : TargetFrameSets()) sets.push_back(std::move(set));
  for (SetSpec& set : HudButtonSets(painted != nullptr)) sets.push_back(std::move(set));
  for (SetSpec& set : KeySwitchSets(painted != nullptr)) sets.push_back(std::move(set));
  if (painted) sets.push_back(PortraitSet());
  // The item grids: a picture for every skill (and its active mark), for every cell of the
  // largest grid, and a few item icons.
  sets.push_back(ItemGridSet(199, "Skill icons", 248, {kSkillPicture}));
  sets.push_back(ItemGridSet(200, "Active skill icons", 248, {kActiveSkillPicture}));
  for (size_t i = 0; painted && i < std::size(kSkillIcons); ++i)
    for (SetSpec* set : {&sets[sets.size() - 2], &sets[sets.size() - 1]})
      set->entries[static_cast<size_t>(kSkillIcons[i].skill)][1] = (kItemCellCount + static_cast<int32_t>(i)) * static_cast<int32_t>(kItemCell);
  sets.push_back(ItemGridSet(kItemGridCellSet, "Item grid cells", 128, {kGridCellPicture}));
  sets.push_back(ItemIconSet(painted ? kItemIconCount : kIconCells));
  ok &= Save(folder, "UI\\UITextureSetList.txt", WriteUITextureSetList(sets));
  return ok;
}

bool SaveCharStateSkin(const std::filesystem::path& folder) {
  constexpr uint32_t kWidth = 1024, kHeight = 512;
  constexpr uint32_t kGold = 0xFFC8A040, kClear = 0x00000000;
  std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight, kClear);
  const auto paint = [&](int x, int y, int w, int h, uint32_t border, uint32_t fill) {
    PaintFramed(pixels, kWidth, x, y, w, h, border, fill);
  };
  paint(2, 2, 580, 146, kGold, 0xE0201810);  // the frame
  for (int i = 0; i < 12; ++i) {
    const int x = i < 4 ? 586 + 106 * i : 2 + 106 * (i - 4), y = i < 4 ? 2 : 152;
    paint(x, y, 102, 100, kGold, 0xFF000000 | (0x30 + 0x10 * static_cast<uint32_t>(i)) << 8 | 0x608060);
  }
  paint(2, 256, 391, 25, 0xFF801010, 0xFFE03030);    // bar A
  paint(397, 256, 391, 25, 0xFF102080, 0xFF3060E0);  // bar B
  paint(2, 285, 391, 25, 0xFF804010, 0xFFF09030);    // bar A's other pictures
  paint(397, 285, 391, 25, 0xFF501070, 0xFFA040D0);
  paint(2, 314, 391, 25, 0xFF106010, 0xFF30C040);
  paint(397, 314, 391, 25, kGold, 0x20FFFFFF);        // the overlay: a rim over the fill
  paint(2, 343, 240, 30, kGold, 0xE0201810);          // the small bar's frame
  paint(246, 343, 211, 11, 0xFF807010, 0xFFF0D030);  // its fill
  paint(461, 343, 211, 11, kGold, 0x10FFFFFF);        // its cap
  std::string error;
  const Bytes file = WriteRnt(WriteTga(kWidth, kHeight, pixels), error);
  return !file.empty() && Save(folder, "NUI\\charstate.rnt", file);
}

}  // namespace texturefiles
