/*
 * Gives the status frame its skinned look and builds a matching target frame from the same
 * pictures. ApplySkin works on controls that already exist: Restyle swaps their pictures and links
 * in the decorations once, then Layout places everything on every call. ApplyTargetFrameSkin
 * creates its own panel and children instead. Both take their set numbers from GetCharStateSkin
 * and do nothing to the screen when that skin is inactive. Coordinates are in reference units,
 * which Place turns into screen units.
 */
#include "game/windows/status/CharStateHud.h"

#include <initializer_list>
#include <iterator>

#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SProgressBar.h"
#include "game/ui/controls/SText.h"
#include "game/ui/layout/UILayout.h"
#include "game/windows/status/CharStateSkin.h"
#include "game/windows/status/FollowPanel.h"

namespace {

// The two widths equal those of the fill rectangles cut in CharStateSkin.cpp, 391 and 211 pixels.
constexpr float kBarWidth = 391, kSmallBarWidth = 211, kBarMargin = 2, kSmallBarMargin = 1.4f;
constexpr uint32_t kLevelIconId = 65612;

// Reference units: x and widths scale with the UI's width, y and heights with its height.
void Place(SControl* control, float x, float y, float w, float h) {
  // Missing controls are accepted here, so the layout table can list optional pieces without
  // testing each one.
  if (control == nullptr) return;
  control->SetPos(x * g_UIScaleX, y * g_UIScaleY);
  control->SetSize(w * g_UIScaleX, h * g_UIScaleY);
}

// Looks through direct children only and returns the first match. The decorations are found again
// by id this way, since CharStateHud has no fields for them.
SControl* ChildWithId(const SControl& parent, uint32_t id) {
  for (TreeNode* node = parent.FirstChild; node != nullptr; node = node->NextSibling)
    if (auto* control = dynamic_cast<SControl*>(node); control != nullptr && control->controlID == id) return control;
  return nullptr;
}

// The last of the bars in the parent's list, or the frame when none of them is there.
SControl* LastBarOrFrame(const SControl& parent, const CharStateHud& hud) {
  SControl* last = hud.frame;
  for (TreeNode* node = parent.FirstChild; node != nullptr; node = node->NextSibling)
    if (node == hud.barA || node == hud.barB || (hud.smallBar != nullptr && node == hud.smallBar))
      last = static_cast<SControl*>(node);
  return last;
}

// Needs the frame and both large bars, which ApplySkin has checked. Setting the frame's picture is
// also what marks the work as done: ApplySkin compares it with the skin's, and without that a
// second set of decorations would be linked in on the next call.
void Restyle(CharStateHud& hud, CharStateSkin& skin, SControl& parent) {
  hud.frame->sprite.textureIndex = skin.frame;
  hud.frame->sprite.setEntry = 0;
  if (hud.portrait != nullptr) hud.portrait->sprite.textureIndex = skin.portraits, hud.portrait->sprite.kind = 4;
  UseTextureSet(hud.barA, skin.barAFill, kBarWidth, kBarMargin);
  UseTextureSet(hud.barB, skin.barBFill, kBarWidth, kBarMargin);
  if (hud.smallBar != nullptr) UseTextureSet(hud.smallBar, skin.smallBarFill, kSmallBarWidth, kSmallBarMargin);
  auto* underFrame = new FollowPanel(skin.smallBarFrame, hud.smallBar);
  underFrame->SetControlID(kSmallBarFrameId);
  // Siblings earlier in the list are drawn first, so linking before the status frame puts this
  // piece underneath it.
  underFrame->LinkBefore(hud.frame);
  SControl* after = LastBarOrFrame(parent, hud);
  SPanel* cap = new FollowPanel(skin.smallBarCap, hud.smallBar);
  cap->SetControlID(kSmallBarCapId);
  // Each piece is linked after the one before it, starting from the last bar in the list. All
  // three therefore come after every bar and are drawn over them, in whatever order the scene
  // linked the bars.
  for (SPanel* piece : {NewSkinPanel(skin.barOverlay, kBarAOverlayId), NewSkinPanel(skin.barOverlay, kBarBOverlayId), cap}) {
    piece->LinkAfter(after);
    after = piece;
  }
  SetPanelPosScaled(&parent, 8, 8);
  // SetCharStateIconFrame refuses to work until this is set.
  skin.applied = 1;
}

// Two value texts side by side, centred as a pair over the bar's picture.
void PlacePair(SText* const (&pair)[2], float y) {
  if (pair[0] == nullptr || pair[1] == nullptr) return;
  const float w1 = static_cast<float>(pair[0]->fonts[0].GetTextWidth());
  const float w2 = static_cast<float>(pair[1]->fonts[0].GetTextWidth());
  // Text widths are already in screen units, so only the constants are scaled. At scale 1 with
  // texts 30 and 40 wide, the first starts at (225.88 - 70) / 2 + 88.95 = 166.89 and the second at
  // 200.89, leaving 77.94 free on either side.
  const float firstX = ((229.88f - 4) * g_UIScaleX - w1 - w2) / 2 + 88.95f * g_UIScaleX;
  const float h = 18.48f * g_UIScaleY;
  pair[0]->alignment = pair[1]->alignment = 1;
  pair[0]->SetPos(firstX, y * g_UIScaleY), pair[0]->SetSize(w1, h);
  pair[1]->SetPos(firstX + w1 + 4 * g_UIScaleX, y * g_UIScaleY), pair[1]->SetSize(w2, h);
}

void Layout(const CharStateHud& hud, const SControl& parent) {
  // The small bar may be missing or replaced between calls, so its two followers are pointed at
  // the current one each time.
  for (uint32_t id : {kSmallBarFrameId, kSmallBarCapId})
    if (auto* follower = dynamic_cast<FollowPanel*>(ChildWithId(parent, id))) follower->followed = hud.smallBar;
  // Each overlay shares its bar's rectangle, and the cap shares the small bar's; move them
  // together. The frame keeps the proportions of its 580 x 146 picture.
  const struct { SControl* control; float x, y, w, h; } places[] = {
      {hud.frame, 0, 0, 335, 84.33f},
      {hud.portrait, 14.67f, 18.09f, 53.83f, 52.77f},
      {hud.barA, 90.91f, 34.89f, 225.95f, 14.56f},
      {ChildWithId(parent, kBarAOverlayId), 90.91f, 34.89f, 225.95f, 14.56f},
      {hud.barB, 90.91f, 57.99f, 225.95f, 14.56f},
      {ChildWithId(parent, kBarBOverlayId), 90.91f, 57.99f, 225.95f, 14.56f},
      {hud.smallBar, 93.8f, 87.45f, 121.99f, 6.47f},
      {ChildWithId(parent, kSmallBarCapId), 93.8f, 87.45f, 121.99f, 6.47f},
      {ChildWithId(parent, kSmallBarFrameId), 85.48f, 82.02f, 138.62f, 17.33f},
      {ChildWithId(parent, kLevelIconId), 86, 3.5f, 20, 16},
      {hud.levelLabel, 106, 3.5f, 42, 16},
      {hud.nameLabel, 148, 3.5f, 170, 16}};
  for (const auto& p : places) Place(p.control, p.x, p.y, p.w, p.h);
  hud.barA->Update();
  hud.barB->Update();
  // The pairs are measured anew on every call, so they stay centred when the numbers gain or lose
  // a digit.
  PlacePair(hud.valuesA, 32.92f);
  PlacePair(hud.valuesB, 56.03f);
}

SText* FrameText(uint32_t colour, int32_t alignment) { return new SText(-2, "", colour, 0, 0, 10, 10, 0, 0, 1, alignment); }

// The 10 x 10 size is only a start value; Place sets the real one once the bar is in the panel.
SProgressBar* TargetBar(int32_t fillSet) {
  auto* bar = new SProgressBar(-2, 0, 1, 0, 0, 10, 10, 0xFFFFFFFF, 0xFFFFFFFF, 1);
  UseTextureSet(bar, fillSet, kBarWidth, kBarMargin);
  return bar;
}

}  // namespace

bool CharStateHud::ApplySkin(CharStateHud* hud) {
  CharStateSkin* skin = GetCharStateSkin();
  if (hud == nullptr || skin->active == 0 || hud->frame == nullptr || hud->barA == nullptr || hud->barB == nullptr)
    return false;
  auto* parent = dynamic_cast<SControl*>(hud->frame->Parent);
  if (parent == nullptr) return false;
  // The frame's current picture tells whether the restyling has been done, so a newly created
  // frame is restyled again while a known one is only laid out.
  if (hud->frame->sprite.textureIndex != skin->frame) Restyle(*hud, *skin, *parent);
  Layout(*hud, *parent);
  return true;
}

// The parts are emptied before any other test, so a false result does not leave old pointers
// behind. Each successful call adds one more panel to the container; an earlier one is not looked
// for.
bool ApplyTargetFrameSkin(SControlContainer* container, TargetFrameParts* parts) {
  if (parts == nullptr) return false;
  *parts = TargetFrameParts{};
  const CharStateSkin* skin = GetCharStateSkin();
  if (skin->active == 0 || container == nullptr) return false;
  auto* panel = new SPanel(-2, 0, 0, 10, 10, 0x00FFFFFF, 4);
  panel->fixedPlacement = 1;
  container->AddControl(panel);
  TargetFrameParts made{panel,
                        NewSkinPanel(skin->portraits, 0),
                        TargetBar(skin->targetBarAFill),
                        TargetBar(skin->targetBarBFill),
                        FrameText(0xFFFFFFFF, 1),
                        FrameText(0xFFFFFFFF, 1),
                        FrameText(0xFFFFFFFF, 0),
                        FrameText(0xFFFFE8A0, 0)};
  // These are the status frame's numbers times 0.75: the width 335 becomes 251.25, and the bars' x
  // of 90.91 becomes 68.1825. A change to the table in Layout has to be carried over here.
  const struct { SControl* control; float x, y, w, h; } places[] = {
      {NewSkinPanel(skin->frame, 0), 0, 0, 251.25f, 63.2475f},
      {made.face, 11.0025f, 13.5675f, 40.3725f, 39.5775f},
      {made.hpBar, 68.1825f, 26.1675f, 169.4625f, 10.92f},
      {made.mpBar, 68.1825f, 43.4925f, 169.4625f, 10.92f},
      {NewSkinPanel(skin->barOverlay, 0), 68.1825f, 26.1675f, 169.4625f, 10.92f},
      {NewSkinPanel(skin->barOverlay, 0), 68.1825f, 43.4925f, 169.4625f, 10.92f},
      {made.hpText, 66.7125f, 24.69f, 172.41f, 13.86f},
      {made.mpText, 66.7125f, 42.0225f, 172.41f, 13.86f},
      {made.levelText, 64.5f, 2.625f, 46.5f, 12},
      {made.nameText, 111, 2.625f, 127.5f, 12}};
  Place(panel, 0, 0, 251.25f, 63.2475f);
  // A child linked last is drawn first: linked from the last piece back, the frame's
  // picture is drawn under the portrait and the bars, and the texts over them.
  for (auto p = std::rbegin(places); p != std::rend(places); ++p) {
    // The pieces leave the mouse to the panel that holds them.
    p->control->acceptsMouse = 0;
    panel->AddChild(p->control);
    Place(p->control, p->x, p->y, p->w, p->h);
  }
  made.hpBar->Update();
  made.mpBar->Update();
  *parts = made;
  return true;
}
