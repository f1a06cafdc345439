/*
 * Converts control geometry from reference or old-screen coordinates to the current screen.
 * Placement goes through AnchorByThirds, which picks a rule per axis from where the control's
 * centre lies and passes the result to ClampPlaced; UILayout and the panel helpers use it with
 * factor 1, RelayoutForResolution with the change of scale. The rescale functions share a
 * generation number and a nesting depth: a control stamped with the current generation is skipped,
 * so overlapping walks scale it once.
 */
#include "game/ui/layout/UILayout.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "game/core/Log.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/RenderDevice.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/UIContext.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SCursor.h"

// Raised by the outermost BeginRescalePass; a control whose rescaleGeneration equals it was
// already handled in the latest pass.
int32_t g_UIRescaleGeneration = 0;
int32_t g_UIRescaleDepth = 0;

namespace {

constexpr uint32_t kFullScreenIds[] = {65566};

bool IsFullScreenId(uint32_t id) {
  return std::find(std::begin(kFullScreenIds), std::end(kFullScreenIds), id) !=
         std::end(kFullScreenIds);
}

// Ids already reported as full-screen sized, over every layout loaded.
std::set<uint32_t>& ReportedIds() {
  static std::set<uint32_t> ids;
  return ids;
}

// The next sibling is read after visit returns, so a visitor must not unlink or delete the control
// it is given.
template <class Visit>
void ForEachTopLevel(SControlContainer* container, Visit visit) {
  for (TreeNode* node = container->root->FirstChild; node != nullptr; node = node->NextSibling)
    if (auto* control = dynamic_cast<SControl*>(node)) visit(control);
}

// Turns r, a position inside the usable area, into a screen position. A control that fits stays
// between the margins; a larger one may spread into them. With extent 1000, offset 100 and usable
// 800, a size of 900 at r 50 would end at 1050, so it is moved back to 100.
float ClampPlaced(float r, float s, float usable, float offset, float extent) {
  if (s > usable) {
    const float placed = r + offset;
    if (s >= extent || placed < 0) return 0;
    if (placed + s > extent) return extent - s;
    return placed;
  }
  if (s == usable || r < 0) return offset;
  if (r + s > usable) return offset + usable - s;
  return offset + r;
}

// x and y must still be in scaled reference units, not screen positions. At scale 1 on a 1920 wide
// screen without margins, x 900 with width 50 becomes 1855; anchoring that again would count it as
// past 965 and give 2810.
void Anchor(SControl* control) {
  const float scale = g_UIScale;
  if (control->centred == 0)
    control->x = AnchorByThirds(control->x, control->width, kReferenceWidth * scale, 0,
                                ScreenWidth(), g_UIOffsetX, 1);
  control->y = AnchorByThirds(control->y, control->height, kReferenceHeight * scale, 0,
                              ScreenHeight(), g_UIOffsetY, 1);
}

}  // namespace

float AnchorByThirds(float p, float size, float R, float M, float E, float O, float k) {
  // A control wholly past an edge stays past it by its scaled distance and skips the clamp, which
  // would pull it into view.
  if (p >= R) return (p - R) * k + E;
  if (p + size <= 0) return p * k;
  const float refInner = R - 2 * M, inner = p - M, centre = inner + size / 2;
  const float usable = E - 2 * O, s = size * k;
  float r;
  // The third holding the centre decides what is kept: the gap to the near edge, the gap to the
  // far edge, or the distance from the middle. With R 965, E 1920, k 1 and no margins, p 400 and
  // size 100 have their centre 32.5 before the middle, so r is 960 - 32.5 - 50 = 877.5.
  if (centre < refInner / 3)
    r = inner * k;
  else if (centre > 2 * refInner / 3)
    r = usable - (refInner - inner - size) * k - s;
  else
    r = (centre - refInner / 2) * k + usable / 2 - s / 2;
  return ClampPlaced(r, s, usable, O, E);
}

float ScaleByUI(float v) { return v * g_UIScale; }

void UILayout(SControlContainer* container) {
  if (container == nullptr || container->root == nullptr || g_RenderDevice == nullptr) return;
  const float fullWidth = 0.8f * kReferenceWidth * g_UIScale;
  const float fullHeight = 0.85f * kReferenceHeight * g_UIScale;
  ForEachTopLevel(container, [&](SControl* control) {
    if (control->fixedPlacement != 0) return;
    if (IsFullScreenId(control->controlID)) {
      control->x = control->y = 0;
      control->width = ScreenWidth(), control->height = ScreenHeight();
      return;
    }
    // At scale 1 the thresholds are 772 x 510. The insert stands last so that only ids passing the
    // size test are recorded, each logged once; the control is still anchored.
    if (control->width >= fullWidth && control->height >= fullHeight &&
        ReportedIds().insert(control->controlID).second)
      LogPrintf("UILayout: controle %u (%.0fx%.0f) tem tamanho de tela cheia e nao esta na "
                "tabela\r\n",
                control->controlID, static_cast<double>(control->width),
                static_cast<double>(control->height));
    Anchor(control);
  });
}

// Nested passes join the outer one: only the step from depth 0 starts a new generation.
void BeginRescalePass() {
  if (g_UIRescaleDepth++ == 0) ++g_UIRescaleGeneration;
}

void EndRescalePass() {
  if (g_UIRescaleDepth > 0) --g_UIRescaleDepth;
}

// Needs an open pass, since outside one the controls of the previous pass still carry the current
// generation and would be skipped. Children are scaled first, so the control's own Rescale runs
// with their geometry already updated.
void RescaleControlTree(SControl* control, float f) {
  if (control == nullptr || control->rescaleGeneration == g_UIRescaleGeneration) return;
  control->rescaleGeneration = g_UIRescaleGeneration;
  control->x *= f, control->y *= f;
  control->width *= f, control->height *= f;
  for (TreeNode* child = control->FirstChild; child != nullptr; child = child->NextSibling)
    if (auto* inner = dynamic_cast<SControl*>(child)) RescaleControlTree(inner, f);
  control->Rescale(f);
}

void RescaleControl(SControl* control, float f) {
  BeginRescalePass();
  RescaleControlTree(control, f);
  EndRescalePass();
}

void RescaleControlList(SControl* first, float f) {
  BeginRescalePass();
  for (TreeNode* node = first; node != nullptr; node = node->NextSibling)
    if (auto* control = dynamic_cast<SControl*>(node)) RescaleControlTree(control, f);
  EndRescalePass();
}

void RelayoutForResolution(SControlContainer* container, int oldWidth, int oldHeight,
                           float oldOffsetX, float oldOffsetY, int newWidth, int newHeight,
                           float f) {
  if (container == nullptr || container->root == nullptr) return;
  BeginRescalePass();
  const float ow = static_cast<float>(oldWidth), oh = static_cast<float>(oldHeight);
  ForEachTopLevel(container, [&](SControl* control) {
    if (control->rescaleGeneration == g_UIRescaleGeneration) return;
    control->rescaleGeneration = g_UIRescaleGeneration;
    // The tolerances absorb rounding left by earlier scaling. Such a control takes the new screen
    // size directly, because f need not match the change of either side.
    const bool fullScreen = control->x <= 0.5f && control->y <= 0.5f &&
                            control->width >= ow - 1 && control->height >= oh - 1;
    for (TreeNode* child = control->FirstChild; child != nullptr; child = child->NextSibling)
      if (auto* inner = dynamic_cast<SControl*>(child)) RescaleControlTree(inner, f);
    if (fullScreen) {
      control->width = static_cast<float>(newWidth);
      control->height = static_cast<float>(newHeight);
    } else {
      // The anchoring needs the old width and height, so they are multiplied only afterwards.
      control->x = AnchorByThirds(control->x, control->width, ow, oldOffsetX,
                                  static_cast<float>(newWidth), g_UIOffsetX, f);
      control->y = AnchorByThirds(control->y, control->height, oh, oldOffsetY,
                                  static_cast<float>(newHeight), g_UIOffsetY, f);
      control->width *= f, control->height *= f;
    }
    control->Rescale(f);
  });
  SCursor* cursor = container->cursor;
  // The generation test keeps the cursor from a second Rescale if the walk above already reached
  // it.
  if (cursor != nullptr && cursor->rescaleGeneration != g_UIRescaleGeneration) {
    cursor->rescaleGeneration = g_UIRescaleGeneration;
    cursor->Rescale(f);
  }
  EndRescalePass();
  // Runs after the pass is closed, so if that was the outermost one, a pass opened by the scene
  // gets a new generation.
  if (g_CurrentScene != nullptr) g_CurrentScene->OnResize();
}

void PlaceScaledPanel(SControl* panel) {
  if (panel != nullptr) Anchor(panel);
}

// The panel's size must be set beforehand, because anchoring reads it. A panel that is not
// directly under the root keeps the plain scaled position.
void SetPanelPosScaled(SControl* panel, float px, float py) {
  if (panel == nullptr) return;
  panel->x = px * g_UIScale, panel->y = py * g_UIScale;
  SControlContainer* container = CurrentContainer();
  if (container != nullptr && panel->Parent == container->root) PlaceScaledPanel(panel);
}

void PlaceTrimmedLabel(SText* label, const float rect[4]) {
  if (label == nullptr) return;
  std::string text(label->GetText());
  // Cutting to 127 bytes before trimming also removes blanks that the cut leaves at the end.
  text.resize(std::min<size_t>(text.size(), 127));
  const size_t first = text.find_first_not_of(" _");
  const size_t last = text.find_last_not_of(" _");
  text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
  label->alignment = 1;
  label->SetText(text.c_str());
  label->SetPos(rect[0] * g_UIScaleX, rect[1] * g_UIScaleY);
  label->SetSize(rect[2] * g_UIScaleX, rect[3] * g_UIScaleY);
}

void FitLabelWidths(SControl* parent) {
  if (parent == nullptr) return;
  for (TreeNode* node = parent->FirstChild; node != nullptr; node = node->NextSibling) {
    auto* label = dynamic_cast<SText*>(node);
    if (label == nullptr || label->alignment != 2 || label->digitGrouping != 0) continue;
    // With g_UIScaleX 1, a label at x 100 and width 200 ends at 292; an overlapping button at x
    // 250 lowers that to 248, giving width 148.
    float end = label->x + label->width - 8 * g_UIScaleX;
    for (TreeNode* other = parent->FirstChild; other != nullptr; other = other->NextSibling) {
      auto* button = dynamic_cast<SButton*>(other);
      if (button == nullptr || button->x <= label->x) continue;
      const bool overlaps = button->y < label->y + label->height && label->y < button->y + button->height;
      const float limit = button->x - 2 * g_UIScaleX;
      if (overlaps && limit < end) end = limit;
    }
    // The changed alignment also makes a later call skip this label, so it is not narrowed twice.
    label->alignment = 5;
    label->width = std::max(1.0f, end - label->x);
  }
}

void CentreOnScreen(SControl* control, float shiftX) {
  if (control != nullptr)
    control->SetPos((ScreenWidth() - control->width) / 2 + shiftX, (ScreenHeight() - control->height) / 2);
}
