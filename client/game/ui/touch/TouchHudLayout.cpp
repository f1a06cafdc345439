// Where the touch HUD puts things: the circles of its buttons, the joystick's rest place,
// the bars, and the field's top-right windows lined up from the right edge with the
// buttons they cover hidden.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/field/KNFieldScene.h"
#include "game/render/KNFont2.h"
#include "game/render/RenderDevice.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/UIContext.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SText.h"
#include "game/ui/touch/TouchHud.h"

namespace {

// The client has no base-scale factor besides the UI-scale option, which sizes the rest
// of the interface: the round buttons and the joystick keep their pixel size at every UI
// scale, as the fingertip that presses them does.
constexpr float kHudScale = 1.0f;
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kExpBarHeight = 5;
// The bars' own geometry, in units of g_UIScale.
constexpr float kPickerWidth = 520, kBarHeight = 36, kPickerButtonX = 426, kPickerButtonWidth = 86;
constexpr float kAssignWidth = 426, kAssignHeight = 62, kSlotSide = 30, kSlotStep = 34, kSlotTop = 26;
constexpr float kToggleWidth = 70;

// The share of its circle's diameter an icon covers.
float IconShare(int n) {
  if (n == 0) return 0.72f;
  if (n >= 9 && n <= 13) return 0.68f;
  if (n == 14) return 0.58f;
  if (n == 15) return 0.5f;
  return 0.62f;
}

void Place(SControl* control, float x, float y, float width, float height) {
  if (control == nullptr) return;
  control->SetPos(x, y);
  control->SetSize(width, height);
}

// Whether the point of the rectangle nearest the circle's centre lies inside the circle.
bool Overlaps(const TouchCircle& c, const SControl& r) {
  // Clamping the centre into the rectangle gives its nearest point, or the centre itself when it
  // lies inside. std::clamp needs the lower bound not above the upper, so width and height must
  // not be negative.
  const float nx = std::clamp(c.centerX, r.x, r.x + r.width), ny = std::clamp(c.centerY, r.y, r.y + r.height);
  const float dx = c.centerX - nx, dy = c.centerY - ny;
  // Squares are compared, which saves the root. With radius 24, an edge 20 away overlaps (400 <
  // 576), while one exactly 24 away only touches and does not count.
  return dx * dx + dy * dy < c.radius * c.radius;
}

bool Shown(const SControl* control) { return control != nullptr && control->visible != 0; }

}  // namespace

std::array<TouchCircle, kTouchButtons> BuildJoystickGeometry(float screenW, float screenH, float marginX,
                                                             float marginY, float s) {
  // The centre of the attack button, from which the ring, the hotkeys and the aim marker are
  // measured. A 1280 by 720 screen without margins at scale 1 gives (1220, 660).
  const float cx = screenW - marginX - 60 * s, cy = screenH - marginY - 60 * s;
  const auto around = [&](float angle, float distance, float radius) {
    // Angles run counter-clockwise from the right; the sine is subtracted because screen y grows
    // downwards. From (1220, 660) at distance 92, kPi gives (1128, 660), straight left, and kPi /
    // 2 gives (1220, 568), straight up.
    return TouchCircle{cx + distance * std::cos(angle), cy - distance * std::sin(angle), radius};
  };
  std::array<TouchCircle, kTouchButtons> g{};
  g[0] = {cx, cy, 46 * s};
  // Quick slots 1 to 3 lie on an inner arc of 92, which leaves 92 - 46 - 28 = 18 between their
  // rims and the attack button's. Slots 4 and 5 and the page switch share an outer arc of 158.
  g[1] = around(kPi, 92 * s, 28 * s);
  g[2] = around(3 * kPi / 4, 92 * s, 28 * s);
  g[3] = around(kPi / 2, 92 * s, 28 * s);
  g[4] = around(7 * kPi / 8, 158 * s, 28 * s);
  g[5] = around(5 * kPi / 8, 158 * s, 28 * s);
  g[6] = around(kPi / 2, 158 * s, 24 * s);
  g[7] = {cx, cy - 218 * s, 24 * s};
  g[8] = {cx, cy - 278 * s, 24 * s};
  // The window row along the top edge, from button 14 at the right to button 9.
  for (int n = 14; n >= 9; --n)
    g[static_cast<size_t>(n)] = {screenW - marginX - 32 * s - static_cast<float>(14 - n) * 58 * s,
                                 marginY + 38 * s, 24 * s};
  g[15] = {cx - 160 * s, cy - 210 * s, 28 * s};
  return g;
}

void TouchHud::Layout() {
  // Returns before laidOut is set, so Update tries again each frame until there is a render
  // device.
  if (buttons[0].background == nullptr || g_RenderDevice == nullptr) return;
  const float w = ScreenWidth(), h = ScreenHeight(), u = g_UIScale;
  hudScale = kHudScale;
  geometry = BuildJoystickGeometry(w, h, g_UIOffsetX, g_UIOffsetY, hudScale);
  laidOut = 1, layoutVersion = kTouchLayoutVersion;

  buttonSize = 66 * hudScale;
  // buttonSize serves as the radius of the joystick's base, so a centre 22 + 66 = 88 in from the
  // margin leaves a gap of 22 beside it.
  joystickHomeX = g_UIOffsetX + 22 * hudScale + buttonSize;
  joystickHomeY = h - g_UIOffsetY - 22 * hudScale - buttonSize;
  // A held joystick stays where it is, so a new layout does not pull it from under the finger.
  if (joystickActive == 0) {
    joystickBaseX = joystickKnobX = joystickHomeX;
    joystickBaseY = joystickKnobY = joystickHomeY;
  }
  // Only the sizes are set here; UpdateJoystick centres both panels on their points every frame.
  if (joystickBase != nullptr) joystickBase->SetSize(2 * buttonSize, 2 * buttonSize);
  if (joystickKnob != nullptr) joystickKnob->SetSize(56 * hudScale, 56 * hudScale);
  Place(expBarBack, 0, h - kExpBarHeight, w, kExpBarHeight);
  // The fill starts empty, and expBarWidth keeps the width of a full bar.
  Place(expBarFill, 0, h - kExpBarHeight, 0, kExpBarHeight);
  expBarWidth = w;

  if (pickerBar != nullptr) {
    // The bar's lower edge is 64 units above the bottom margin. Its x is provisional, since
    // LayoutTopRightPanels sets it again every frame.
    Place(pickerBar, (w - kPickerWidth * u) / 2, h - g_UIOffsetY - kBarHeight * u - 64 * u, kPickerWidth * u,
          kBarHeight * u);
    // Children are placed relative to the bar: the text runs from 12 to 414, and the button from
    // 426 to 512 of 520 units.
    Place(pickerText, 12 * u, 0, (kPickerButtonX - 24) * u, kBarHeight * u);
    for (SControl* part : {pickerPartA, pickerPartB}) Place(part, 0, 0, 100 * u, kBarHeight * u);
    Place(pickerButton.button, kPickerButtonX * u, 4 * u, kPickerButtonWidth * u, (kBarHeight - 8) * u);
    Place(pickerButton.caption, 0, 0, kPickerButtonWidth * u, (kBarHeight - 8) * u);
  }
  if (assignBar != nullptr) {
    assignBar->SetSize(kAssignWidth * u, kAssignHeight * u);
    Place(assignLabel, 8 * u, 2 * u, (kAssignWidth - 16) * u, 22 * u);
    for (size_t i = 0; i < assignSlots.size(); ++i) {
      Place(assignSlots[i].button, (8 + static_cast<float>(i) * kSlotStep) * u, kSlotTop * u, kSlotSide * u,
            kSlotSide * u);
      Place(assignSlots[i].icon, 0, 0, kSlotSide * u, kSlotSide * u);
    }
    // The toggle follows the last slot: 8 + 10 * 34 = 348. It is 58 wide, so it ends at 406 of the
    // bar's 426 units.
    const float toggleX = 8 + static_cast<float>(assignSlots.size()) * kSlotStep;
    Place(clearToggle.button, toggleX * u, kSlotTop * u, (kToggleWidth - 12) * u, kSlotSide * u);
    Place(clearToggle.backdrop, 0, 0, (kToggleWidth - 12) * u, kSlotSide * u);
    Place(clearToggle.caption, 0, 0, (kToggleWidth - 12) * u, kSlotSide * u);
  }

  const float line = static_cast<float>(g_TextFontHeight);
  for (int n = 0; n < kTouchButtons; ++n) {
    const Button& b = buttons[static_cast<size_t>(n)];
    const TouchCircle& c = geometry[static_cast<size_t>(n)];
    const float d = 2 * c.radius;
    Place(b.background, c.centerX - c.radius, c.centerY - c.radius, d, d);
    const bool withIcon = Shown(b.icon);
    if (withIcon) {
      // The attack button is 92 across at scale 1, so its icon is 0.72 * 92 = 66.24 wide with
      // 12.88 left on each side.
      const float side = IconShare(n) * d;
      Place(b.icon, (d - side) / 2, (d - side) / 2, side, side);
    }
    if (b.label != nullptr) b.label->SetSize(d, line + 2);
    PlaceLabel(n, withIcon);
  }
}

// Packs the shown windows leftwards in list order; hidden ones take no room. With 1280 pixels, no
// margin and a gap of 4, e starts at 1276: a window 300 wide goes to 976, the next one to 672, and
// 668 is returned. When the room runs out, windows pile up at the left margin.
float TouchHud::LineUpWindows() {
  const float g = 4 * g_UIScale;
  float e = ScreenWidth() - g_UIOffsetX - g;
  for (SControl* window : {scene->inventoryWindow, scene->skillWindow, scene->shopWindow, scene->storageWindow,
                           scene->tradeWindow, scene->skillShopWindow}) {
    if (!Shown(window)) continue;
    const float x = std::max(e - window->width, g_UIOffsetX + g);
    window->SetPos(x, g_UIOffsetY + g);
    e = std::min(x - g, e);
  }
  return e;
}

// Tests the circles stored by Layout, not the controls, so hidden buttons are tested too and come
// back once nothing covers them. While another control is on top of the root, all the buttons
// handled here are hidden.
void TouchHud::HideCoveredButtons() {
  const bool top = TopIsRoot();
  const SControl* covers[] = {scene->inventoryWindow, scene->skillWindow, scene->shopWindow, scene->storageWindow,
                              scene->tradeWindow, scene->skillShopWindow, assignBar};
  // The last button, the aim marker, is left out; its visibility is not touched here.
  for (int n = 0; n < kTouchButtons - 1; ++n) {
    const TouchCircle& c = geometry[static_cast<size_t>(n)];
    bool covered = !top;
    for (const SControl* cover : covers) covered = covered || (Shown(cover) && Overlaps(c, *cover));
    if (SButton* background = buttons[static_cast<size_t>(n)].background) background->SetVisible(covered ? 0 : 1);
  }
}

// The windows are lined up first, because the edge they leave free limits the bars below. Covered
// buttons are worked out last, when the windows and the assignment bar have settled for this
// frame.
void TouchHud::LayoutTopRightPanels() {
  const float e = LineUpWindows();
  UpdateShortcutAssign();
  if (SControl* bar = scene->control65628) {
    // The bar's own x is remembered once, before the first move, so the bar can return when the
    // windows close. With home 500, width 300 and e at 668 it moves to 368; with e at 1276 it is
    // back at 500.
    if (bottomBarHomeX < 0) bottomBarHomeX = bar->x;
    bar->SetPos(std::max(std::min(bottomBarHomeX, e - bar->width), g_UIOffsetX), bar->y);
  }
  if (pickerBar != nullptr) {
    const float w = pickerBar->width;
    // Centred unless the windows reach that far: 520 wide on 1280 pixels it rests at 380, and with
    // e at 668 it moves to 148. The left margin wins over both.
    pickerBar->SetPos(std::max(std::min(e - w, (ScreenWidth() - w) / 2), g_UIOffsetX), pickerBar->y);
  }
  HideCoveredButtons();
}
