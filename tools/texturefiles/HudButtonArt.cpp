#include "HudButtonArt.h"

#include <cmath>
#include <iterator>
#include <vector>

namespace texturefiles {

namespace {

constexpr float kPi = 3.14159265358979323846f;

// A state's plate (fill and rim) and the colour of what stands on it.
struct Look {
  uint32_t fill, rim, mark;
};
// Normal, under the pointer, pressed, selected, disabled. A selected switch is lit gold
// with a dark numeral, so the bar shown reads at a glance; a disabled one is a dim socket.
constexpr Look kSwitchLooks[kButtonStates] = {{0xFF283040, 0xFF8A7450, 0xFFE8E0D0},
                                              {0xFF3A4660, 0xFFC8A040, 0xFFFFFFFF},
                                              {0xFF141A26, 0xFFC8A040, 0xFFF0C040},
                                              {0xFFD0A040, 0xFFFFE890, 0xFF1A1410},
                                              {0xFF202428, 0xFF404448, 0xFF5A5E64}};
constexpr Look kExchangeLooks[kButtonStates] = {{0xFF1A2030, 0xFFB89440, 0xFFE8C050},
                                                {0xFF2A3448, 0xFFE0C060, 0xFFFFE080},
                                                {0xFF0C1018, 0xFFB89440, 0xFFC8A040},
                                                {0xFF2A3448, 0xFFE0C060, 0xFFFFE080},
                                                {0xFF202428, 0xFF404448, 0xFF5A5E64}};

// The message log's tip: the switch's looks, but lit under the pointer, so that its blink
// swaps a lit plate for a dark one.
constexpr Look kMessageTipLooks[kButtonStates] = {kSwitchLooks[0], kSwitchLooks[3], kSwitchLooks[2], kSwitchLooks[3],
                                                  kSwitchLooks[4]};

// A cell of the picture, painted in its own units (0..1 across and down).
struct Box {
  Canvas& canvas;
  float x, y, w, h;

  Point P(float u, float v) const { return {x + u * w, y + v * h}; }
  void Line(Point from, Point to, float width, uint32_t colour) const {
    canvas.Stroke(P(from.first, from.second), P(to.first, to.second), width, colour);
  }
  void Plate(const Look& look) const { canvas.Plate(x + 0.5f, y + 0.5f, w - 1, h - 1, 3, look.fill, look.rim); }
};

void One(const Box& b, uint32_t colour) {
  constexpr float kWidth = 1.8f;
  b.Line({0.52f, 0.22f}, {0.52f, 0.76f}, kWidth, colour);
  b.Line({0.52f, 0.22f}, {0.36f, 0.36f}, kWidth, colour);
  b.Line({0.36f, 0.77f}, {0.68f, 0.77f}, kWidth, colour);
}

// A "2": the bow over the top, the diagonal down to the left and the foot.
void Two(const Box& b, uint32_t colour) {
  constexpr float kWidth = 1.8f, kRadius = 0.16f;
  constexpr int kSteps = 8;
  Point last{};
  for (int i = 0; i <= kSteps; ++i) {
    const float a = kPi * (0.9f - 1.12f * static_cast<float>(i) / kSteps);
    const Point p{0.5f + kRadius * std::cos(a), 0.38f - kRadius * std::sin(a)};
    if (i > 0) b.Line(last, p, kWidth, colour);
    last = p;
  }
  b.Line(last, {0.33f, 0.77f}, kWidth, colour);
  b.Line({0.33f, 0.77f}, {0.69f, 0.77f}, kWidth, colour);
}

// Two opposed arrows: the upper pointing right, the lower left.
void Arrows(const Box& b, uint32_t colour) {
  constexpr float kWidth = 1.6f;
  b.Line({0.24f, 0.36f}, {0.64f, 0.36f}, kWidth, colour);
  b.canvas.Polygon({b.P(0.6f, 0.2f), b.P(0.8f, 0.36f), b.P(0.6f, 0.52f)}, colour);
  b.Line({0.36f, 0.66f}, {0.76f, 0.66f}, kWidth, colour);
  b.canvas.Polygon({b.P(0.4f, 0.5f), b.P(0.2f, 0.66f), b.P(0.4f, 0.82f)}, colour);
}

// Two swords crossed point up, each with its guard.
void CrossedSwords(const Box& b, uint32_t colour) {
  constexpr float kBlade = 1.6f, kGuard = 1.4f;
  b.Line({0.24f, 0.78f}, {0.76f, 0.24f}, kBlade, colour);
  b.Line({0.76f, 0.78f}, {0.24f, 0.24f}, kBlade, colour);
  b.Line({0.22f, 0.58f}, {0.42f, 0.78f}, kGuard, colour);
  b.Line({0.78f, 0.58f}, {0.58f, 0.78f}, kGuard, colour);
}

// ">>": running on by itself.
void Chevrons(const Box& b, uint32_t colour) {
  constexpr float kWidth = 1.6f;
  for (const float x : {0.22f, 0.5f}) {
    b.Line({x, 0.26f}, {x + 0.24f, 0.5f}, kWidth, colour);
    b.Line({x + 0.24f, 0.5f}, {x, 0.74f}, kWidth, colour);
  }
}

// An "N".
void LetterN(const Box& b, uint32_t colour) {
  constexpr float kWidth = 1.7f;
  b.Line({0.3f, 0.76f}, {0.3f, 0.24f}, kWidth, colour);
  b.Line({0.3f, 0.24f}, {0.7f, 0.76f}, kWidth, colour);
  b.Line({0.7f, 0.76f}, {0.7f, 0.24f}, kWidth, colour);
}

// A skull: the fight against other players.
void Skull(const Box& b, uint32_t colour, uint32_t plate) {
  const auto [cx, cy] = b.P(0.5f, 0.44f);
  b.canvas.Disc(cx, cy, b.w * 0.28f, colour);
  b.canvas.Rectangle(b.x + b.w * 0.36f, b.y + b.h * 0.6f, b.w * 0.28f, b.h * 0.18f, colour);
  for (const float u : {0.39f, 0.61f}) {
    const auto [ex, ey] = b.P(u, 0.44f);
    b.canvas.Disc(ex, ey, b.w * 0.08f, plate);
  }
}

// An eye: what the display switch shows and hides.
void Eye(const Box& b, uint32_t colour) {
  constexpr float kWidth = 1.3f;
  b.Line({0.18f, 0.5f}, {0.5f, 0.28f}, kWidth, colour);
  b.Line({0.5f, 0.28f}, {0.82f, 0.5f}, kWidth, colour);
  b.Line({0.18f, 0.5f}, {0.5f, 0.72f}, kWidth, colour);
  b.Line({0.5f, 0.72f}, {0.82f, 0.5f}, kWidth, colour);
  const auto [cx, cy] = b.P(0.5f, 0.5f);
  b.canvas.Disc(cx, cy, b.w * 0.12f, colour);
}

// A speech balloon with its tail: the guild's chat.
void Balloon(const Box& b, uint32_t colour) {
  b.canvas.Rectangle(b.x + b.w * 0.2f, b.y + b.h * 0.24f, b.w * 0.6f, b.h * 0.38f, colour);
  b.canvas.Polygon({b.P(0.32f, 0.6f), b.P(0.5f, 0.6f), b.P(0.3f, 0.8f)}, colour);
}

// Two figures side by side: the party.
void TwoFigures(const Box& b, uint32_t colour) {
  for (const float u : {0.34f, 0.66f}) {
    const auto [hx, hy] = b.P(u, 0.34f);
    b.canvas.Disc(hx, hy, b.w * 0.1f, colour);
    b.canvas.Polygon({b.P(u - 0.15f, 0.78f), b.P(u - 0.1f, 0.52f), b.P(u + 0.1f, 0.52f), b.P(u + 0.15f, 0.78f)}, colour);
  }
}

// A shield: at peace, out of the fight against other players.
void Shield(const Box& b, uint32_t colour) {
  b.canvas.Polygon({b.P(0.26f, 0.24f), b.P(0.74f, 0.24f), b.P(0.74f, 0.5f), b.P(0.5f, 0.8f), b.P(0.26f, 0.5f)}, colour);
}

// A letter: the envelope and its closed flap.
void Letter(const Box& b, uint32_t colour, uint32_t plate) {
  b.canvas.Rectangle(b.x + b.w * 0.2f, b.y + b.h * 0.3f, b.w * 0.6f, b.h * 0.42f, colour);
  b.Line({0.22f, 0.32f}, {0.5f, 0.54f}, 1.4f, plate);
  b.Line({0.5f, 0.54f}, {0.78f, 0.32f}, 1.4f, plate);
}

void KeySwitchMarkOn(const Box& b, KeySwitchMark mark, const Look& look) {
  switch (mark) {
    case KeySwitchMark::kAutoRun: return Chevrons(b, look.mark);
    case KeySwitchMark::kNOption: return LetterN(b, look.mark);
    case KeySwitchMark::kPk: return Skull(b, look.mark, look.fill);
    case KeySwitchMark::kDisplay: return Eye(b, look.mark);
    case KeySwitchMark::kGuildChat: return Balloon(b, look.mark);
    case KeySwitchMark::kParty: return TwoFigures(b, look.mark);
    case KeySwitchMark::kPeace: return Shield(b, look.mark);
  }
}

}  // namespace

Canvas HudButtonsPicture() {
  Canvas canvas(kHudButtonsWidth, kHudButtonsHeight);
  constexpr auto kSide = static_cast<float>(kSwitchSide);
  for (int state = 0; state < kButtonStates; ++state) {
    const float column = static_cast<float>(state);
    const Look& look = kSwitchLooks[state];
    const Box one{canvas, kSide * column, 0, kSide, kSide}, two{canvas, kSide * column, kSide, kSide, kSide};
    one.Plate(look), One(one, look.mark);
    two.Plate(look), Two(two, look.mark);
    const Box attack{canvas, kSide * column, static_cast<float>(kAutoAttackTop), kSide, kSide};
    attack.Plate(look), CrossedSwords(attack, look.mark);
    const Box exchange{canvas, static_cast<float>(kExchangeWidth) * column, static_cast<float>(kExchangeTop),
                       static_cast<float>(kExchangeWidth), static_cast<float>(kExchangeHeight)};
    exchange.Plate(kExchangeLooks[state]), Arrows(exchange, kExchangeLooks[state].mark);
    for (size_t row = 0; row < std::size(kKeySwitches); ++row) {
      const Box key{canvas, kSide * column, static_cast<float>(kKeySwitchTop) + kSide * static_cast<float>(row), kSide, kSide};
      key.Plate(look), KeySwitchMarkOn(key, kKeySwitches[row].mark, look);
    }
    constexpr auto kTip = static_cast<float>(kMessageTipSide);
    const Box tip{canvas, kTip * column, static_cast<float>(kMessageTipTop), kTip, kTip};
    tip.Plate(kMessageTipLooks[state]), Letter(tip, kMessageTipLooks[state].mark, kMessageTipLooks[state].fill);
  }
  return canvas;
}

}  // namespace texturefiles
