/*
 * Runs the options window from opening to destruction, including how it is drawn and how it hears
 * the mouse. Opening copies the stored settings into both the saved and the edited record; the
 * preview applies the edited one, and leaving without saving applies the saved one again. The
 * controls hang under a separate content panel, so drawing, mouse events and rescaling are passed
 * to it by hand. A display prompt left in the globals is picked up on opening or at the next draw
 * of the visible window.
 */
#include "game/windows/options/SettingsPanel.h"

#include "game/core/app/NewApp.h"
#include "game/ui/ControlWalk.h"
#include "game/ui/layout/UILayout.h"
#include "platform/Clock.h"

SettingsPanel* g_SettingsPanel = nullptr;

namespace {

constexpr uint32_t kPromptValidMs = 5000;
// The window's place and size in reference units; a dim backdrop under the skin, so the
// window stays readable where the skin has no picture.
constexpr float kLeft = 236.5f, kTop = 90, kWidth = 492, kHeight = 420;
constexpr uint32_t kBackdrop = 0xF0201C18;
constexpr int kWindowLayer = 20;  // the window; its controls from 21 by depth

bool ShuttingDown() { return g_App == nullptr || g_App->CleanedUp != 0; }

// Children are placed relative to their parent and drawn one layer above it. A hidden child hides
// its whole subtree, but the root is not tested here, so the caller checks it.
void DrawTree(SControl* control, UISpriteLayer* layers, float ox, float oy, int layer) {
  control->AddToDrawList(layers, ox, oy, layer, 0);
  for (TreeNode* child = control->FirstChild; child != nullptr; child = child->NextSibling)
    if (IsShownControl(child))
      DrawTree(static_cast<SControl*>(child), layers, ox + control->x, oy + control->y, layer + 1);
}

// Every shown control hears the event, whatever the others answer; positions are relative
// to each control's parent.
void OfferMouse(SControl* control, uint32_t message, uintptr_t wParam, int px, int py) {
  control->OnMouseEvent(message, wParam, px, py);
  const int cx = px - static_cast<int>(control->x), cy = py - static_cast<int>(control->y);
  for (TreeNode* child = control->FirstChild; child != nullptr; child = child->NextSibling)
    if (IsShownControl(child)) OfferMouse(static_cast<SControl*>(child), message, wParam, cx, cy);
}

}  // namespace

SettingsPanel::SettingsPanel() : SPanel(-1, kLeft, kTop, kWidth, kHeight, kBackdrop, 4) {
  SPanel::SetVisible(0);
  content = new SPanel(-2, 0, 0, kWidth, kHeight, 0, 4);
  BuildFrame();
  // The pages and the prompt box must exist by now, so BuildFrame comes first.
  SelectTab(0);
  promptBox->SetVisible(0);
  g_SettingsPanel = this;
}

SettingsPanel::~SettingsPanel() {
  if (g_SettingsPanel == this) g_SettingsPanel = nullptr;
  // Both values are read before the prompt is settled, because RevertDisplay hides the window and
  // would make the test below miss the preview.
  const bool wasVisible = visible != 0;
  const int kind = promptKind;
  promptKind = kNoPrompt;
  if (kind == kKeepOrRevert) RevertDisplay();
  else if (kind == kSwitchFailed) RestorePreviousDisplay();
  if (wasVisible && !ShuttingDown()) saved.Apply();  // the preview is undone
  delete content;
}

void SettingsPanel::Open() {
  EnsureClientSettingsLoaded();
  saved = edited = g_Settings;
  RefreshControls();
  ClosePrompt();
  SelectTab(0);
  SetVisible(1);
  TakeHandedOverPrompt();
}

void SettingsPanel::TakeHandedOverPrompt() {
  if (g_DisplayPromptCode == 0) return;
  const int code = g_DisplayPromptCode;
  // Cleared before the age test, so a stale prompt is dropped for good instead of being tested
  // again at each draw.
  g_DisplayPromptCode = 0;
  if (platform::timeGetTime() - g_DisplayPromptTime > kPromptValidMs) return;
  previousDisplay = g_DisplayPromptSettings;
  ShowPrompt(code);
}

void SettingsPanel::Close() {
  if (promptKind != kNoPrompt) {
    // The argument runs first: the prompt is taken down, and the kind it returns decides what
    // happens next. The preview is not cancelled on this path.
    SettlePromptDeclined(ClosePrompt());
    return;
  }
  CancelPreview();
  Hide();
}

void SettingsPanel::CancelPreview() {
  edited = saved;
  saved.Apply();
}

void SettingsPanel::PreviewEdited() { edited.Apply(); }

void SettingsPanel::AddToDrawList(UISpriteLayer* layers, float parentX, float parentY, int,
                                  int selected) {
  if (g_DisplayPromptCode != 0 && visible != 0) TakeHandedOverPrompt();
  // Comes before the visibility test, since a countdown that runs out can revert the display and
  // hide the window.
  UpdateRevertCountdown();
  if (visible == 0) return;
  SPanel::AddToDrawList(layers, parentX, parentY, kWindowLayer, selected);
  if (content->visible != 0) DrawTree(content, layers, parentX + x, parentY + y, kWindowLayer + 1);
}

int SettingsPanel::OnMouseEvent(uint32_t message, uintptr_t wParam, int px, int py) {
  if (visible == 0) return 0;
  // The content's children expect positions relative to the window, whose fractional place is cut
  // to whole pixels: with x at 236.5, a pointer at 300 becomes 64.
  if (content->visible != 0)
    OfferMouse(content, message, wParam, px - static_cast<int>(x), py - static_cast<int>(y));
  return 1;  // nothing behind the window hears the mouse
}

void SettingsPanel::Rescale(float factor) { RescaleControlList(content, factor); }
