/*
 * Routes a scene's input into its control tree and refills the draw layers on every FrameMove.
 * Mouse events go to the subtree of the top control, keys are offered from the root down, and
 * characters go to the focused control alone. The tree owns its controls, whereas the focus,
 * capture and modal slots are bare pointers that Forget clears when a control is destroyed. Events
 * the controls report pass through OnControlEvent to the scene.
 */
#include "game/ui/SControlContainer.h"

#include <utility>

#include "game/core/input/EventTranslator.h"
#include "game/core/scene/KNScene.h"
#include "game/ui/ControlWalk.h"
#include "game/ui/UIContext.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/controls/SText.h"
#include "game/windows/options/OptionGlobals.h"

int32_t g_TooltipKeepAlive = 0;

namespace {

constexpr int kFieldSceneKind = 30000;
constexpr uint32_t kChatLine = 65670, kChatIndicator = 90113, kChatControl = 90128;
constexpr int kOverrideDepth = 8;

SCursor* NewCursor() {
  const float cx = ScreenWidth() / 2, cy = ScreenHeight() / 2;
  auto* cursor = new SCursor(cx, cy);
  // Control constructors multiply a position by the UI scale, while SetPos takes screen pixels, so
  // this call puts the cursor at the true centre.
  cursor->SetPos(cx, cy);
  return cursor;
}

bool IsEditLine(const SControl* control) {
  return control != nullptr && control->controlType == kControlEditableText;
}

void ShowControl(SControl* control, int flag) {
  if (control != nullptr) control->SetVisible(flag);
}

}  // namespace

SControlContainer::SControlContainer(KNScene* owner)
    : root(new SControl(0, 0, 0, 0)), scene(owner), cursor(NewCursor()) {
  g_SCursor = cursor;
}

SControlContainer::~SControlContainer() {
  // The tree goes first, while the pointers that Forget clears are still alive. The null root then
  // makes FindControl and BuildDrawLayers return early.
  delete root;
  root = nullptr;
  // A newer container may have put its own cursor here, and that one must stay.
  if (g_SCursor == cursor) g_SCursor = nullptr;
  delete cursor;
}

SControl* SControlContainer::GetTopControl() {
  // The lowest slot index wins when several modal controls are shown. A hidden one may stay in its
  // slot without blocking anything.
  for (SControl* slot : modalSlots)
    if (slot != nullptr && slot->visible == 1 && slot->modal == 1) return slot;
  return root;
}

bool SControlContainer::CutOffFromMouse(const SControl* control) {
  const SControl* top = GetTopControl();
  bool shown = true, underTop = false;
  for (const TreeNode* node = control; node != nullptr; node = node->Parent) {
    shown = shown && IsShownControl(node);
    underTop = underTop || node == top;
    // The verdict waits until the climb reaches the root, so both flags cover the whole path. With
    // a modal box shown, a button inside it has met top on the way and is not cut off; a button
    // beside the box is.
    if (node == root) return !shown || !underTop;
  }
  return false;
}

namespace {

// One mouse event over a subtree, with the integer origin of the control's parent.
struct MouseWalk {
  SControlContainer& container;
  uint32_t message;
  uintptr_t wParam;
  int x, y;
  int taken = 0;

  void Visit(SControl* control, int ox, int oy) {
    // Remembered so that only an edit line that gained focus during this very event is passed to
    // SetFocus, which then takes the focus from the previous holder.
    const int wasFocused = control->focused;
    const int answer = control->OnMouseEvent(message, wParam, x - ox, y - oy);
    if (answer == 1) {
      taken = 1;
      if (wasFocused == 0 && control->focused != 0 && IsEditLine(control))
        container.SetFocus(control);
    }
    // The position is read after the handler has run, so children follow a control that the event
    // moved. For the same reason a handler must not delete its own control: its position, children
    // and next sibling are still read afterwards. Fractions are cut at each level, so offsets 10.7
    // and 5.6 add up to 15.
    const int cx = ox + static_cast<int>(control->x), cy = oy + static_cast<int>(control->y);
    for (TreeNode* child = control->FirstChild; child != nullptr; child = child->NextSibling)
      if (IsShownControl(child)) Visit(static_cast<SControl*>(child), cx, cy);
  }
};

}  // namespace

int SControlContainer::OnMouseEvent(uint32_t message, uintptr_t wParam, int px, int py) {
  if (cursor != nullptr && cursor->visible != 0) cursor->OnMouseEvent(message, wParam, px, py);
  SControl* top = GetTopControl();
  if (top == nullptr) return 1;
  // Cleared before the walk, so a control has to set it again during this move for the tooltip to
  // stay. Other messages leave the flag alone, and a taken click keeps the tooltip.
  if (message == 512) g_TooltipKeepAlive = 0;
  MouseWalk walk{*this, message, wParam, px, py};
  if (IsShownControl(top)) walk.Visit(top, 0, 0);
  // A tooltip stays only while a control takes the event and, for a move, keeps it alive.
  if (walk.taken == 0 || (message == 512 && g_TooltipKeepAlive == 0))
    ShowControl(scene != nullptr ? scene->TooltipPanel : nullptr, 0);
  return walk.taken;
}

int SControlContainer::OnKeyDownEvent(int key) {
  // The search condition itself delivers the key, so a found control is the one that took it. The
  // search starts at the root and not at GetTopControl, so a shown modal control does not by
  // itself hold keys back from the rest.
  return FindInShownTree(root, [key](SControl* c) { return c->OnKeyDownEvent(key) != 0; }) !=
                 nullptr
             ? 1
             : 0;
}

int SControlContainer::OnKeyUpEvent(int key) {
  return FindInShownTree(root, [key](SControl* c) { return c->OnKeyUpEvent(key) != 0; }) !=
                 nullptr
             ? 1
             : 0;
}

int SControlContainer::OnCharEvent(int character, intptr_t lParam) {
  return focused != nullptr ? focused->OnCharEvent(character, lParam) : 0;
}

int SControlContainer::FrameMove(uint32_t) {
  BuildDrawLayers();
  return 1;
}

int SControlContainer::WantsImeOff() { return focused != nullptr ? focused->WantsImeOff() : 0; }

int SControlContainer::OnFocusEvent(int value) {
  return focused != nullptr ? focused->OnFocusEvent(value) : 0;
}

void SControlContainer::SetFocus(SControl* control) {
  // In this mode null is refused too, so the focus cannot be cleared, only moved to another edit
  // line.
  if (g_FocusEditOnly == 1 && !IsEditLine(control)) return;
  // The old control is told before the new one, so focusing the same control again leaves it
  // focused.
  if (focused != nullptr) focused->SetFocus(0);
  focused = control;
  if (focused != nullptr) focused->SetFocus(1);
  UpdateImeLabels(control);
  if (g_EventTranslator != nullptr) g_EventTranslator->ForceImeAlphanumeric();
}

void SControlContainer::UpdateImeLabels(SControl* control) {
  if (scene == nullptr) return;
  const bool field = scene->Kind == kFieldSceneKind;
  if (IsEditLine(control)) {
    ShowControl(scene->ImeModeText, 1);
    // FindControl also returns hidden controls, hence the separate test of visible before the
    // indicator is shown.
    SControl* chatLine = field ? FindControl(kChatLine) : nullptr;
    if (chatLine != nullptr && chatLine->visible != 0) ShowControl(FindControl(kChatIndicator), 1);
    return;
  }
  ShowControl(scene->ImeModeText, 0);
  // These chat ids are looked up only in the field scene. kChatControl and the description text
  // are hidden here but not shown again by the edit-line branch.
  if (field) {
    ShowControl(FindControl(kChatIndicator), 0);
    ShowControl(FindControl(kChatControl), 0);
  }
  ShowControl(scene->ImeDescriptionText, 0);
}

void SControlContainer::AddControl(SControl* control) { root->AddChild(control); }

namespace {

SControl* FindById(SControl* control, uint32_t id) {
  if (control->Removed != 0) return nullptr;
  // A parent is tested before its children, and siblings in list order. As AddControl links at the
  // front, the root child added last wins when siblings share an id.
  if (control->GetControlID() == id) return control;
  for (TreeNode* child = control->FirstChild; child != nullptr; child = child->NextSibling) {
    auto* inner = dynamic_cast<SControl*>(child);
    if (inner == nullptr) continue;
    if (SControl* found = FindById(inner, id)) return found;
  }
  return nullptr;
}

}  // namespace

SControl* SControlContainer::FindControl(uint32_t id) {
  return root != nullptr ? FindById(root, id) : nullptr;
}

// Called from the SControl destructor, so it may only compare the address and must not call into
// the control.
void SControlContainer::Forget(const SControl* control) {
  if (scene != nullptr && scene->TooltipPanel == control) scene->TooltipPanel = nullptr;
  if (captured == control) captured = nullptr;
  if (focused == control) focused = nullptr;
  for (SControl*& slot : modalSlots)
    if (slot == control) slot = nullptr;
}

namespace {

// One frame's fill of the layers. The running layer grows with every descent and never
// falls back; a control with its own drawLayer holds its subtree on that layer (nested
// overrides up to eight deep, the innermost wins).
struct DrawWalk {
  UISpriteLayer* layers;
  int running = 0;
  int overrides[kOverrideDepth] = {};
  int overrideCount = 0;

  int Layer() const { return overrideCount > 0 ? overrides[overrideCount - 1] : running; }

  void Visit(SControl* control, float ox, float oy) {
    bool pushed = false;
    // Past eight nested overrides a drawLayer is ignored and the eighth stays in force; pushed
    // makes sure that only a stored override is popped.
    if (control->drawLayer >= 0 && overrideCount < kOverrideDepth) {
      overrides[overrideCount++] = control->drawLayer;
      pushed = true;
    }
    control->AddToDrawList(layers, ox, oy, Layer(), 0);
    if (control->FirstChild != nullptr) {
      // The root draws on 0 and its first child A on 1. If A has a child, that draws on 2, and so
      // does A's next sibling B, because running is not lowered on the way back. It also grows
      // beneath an override.
      ++running;
      for (TreeNode* child = control->FirstChild; child != nullptr; child = child->NextSibling)
        if (IsShownControl(child))
          Visit(static_cast<SControl*>(child), ox + control->x, oy + control->y);
    }
    if (pushed) --overrideCount;
  }
};

}  // namespace

void SControlContainer::BuildDrawLayers() {
  if (root == nullptr) return;
  // The drawing pass empties the layers; without one in between the old lists are stale.
  for (UISpriteLayer& layer : layers) layer = UISpriteLayer{};
  DrawWalk walk{layers};
  if (IsShownControl(root)) walk.Visit(root, 0, 0);
  if (cursor != nullptr && cursor->visible != 0) cursor->AddToDrawList(layers, 0, 0, 29, 0);
}

int SControlContainer::OnControlEvent(uint32_t controlId, int code) {
  return scene != nullptr ? scene->OnControlEvent(controlId, code) : 0;
}
