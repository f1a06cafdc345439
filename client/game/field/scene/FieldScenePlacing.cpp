/*
 * Null-tolerant helpers that hide, show, label and place controls, with a cursor test that rests
 * on the screen origin summed up the parent chain.
 */
#include "game/field/scene/FieldScenePlacing.h"

#include "game/render/RenderDevice.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SText.h"

namespace fieldplacing {

void Hide(SControl* control) {
  if (control != nullptr) control->SetVisible(0);
}

void Show(SControl* control) {
  if (control != nullptr) control->SetVisible(1);
}

void WithoutEvents(SControl* control) {
  if (control != nullptr) control->acceptsMouse = 0;
}

void SetText(SControl* control, const char* text) {
  if (auto* label = dynamic_cast<SText*>(control)) label->SetText(text);
}

void MakeModal(SControlContainer* root, SControl* control, int slot) {
  // A slot outside 0 to 7 leaves both the control and the root untouched.
  if (root == nullptr || control == nullptr || slot < 0 || slot >= 8) return;
  control->SetVisible(0);
  control->modal = 1;
  root->modalSlots[slot] = control;
}

float ScreenWidth() { return g_RenderDevice != nullptr ? static_cast<float>(g_RenderDevice->width) : 1024.0f; }
float ScreenHeight() { return g_RenderDevice != nullptr ? static_cast<float>(g_RenderDevice->height) : 768.0f; }

std::pair<float, float> ScreenOrigin(const SControl& c) {
  float x = c.x, y = c.y;
  // Ancestors that are no SControl add nothing, but the walk goes on past them.
  for (const TreeNode* node = c.Parent; node != nullptr; node = node->Parent)
    if (const auto* parent = dynamic_cast<const SControl*>(node)) x += parent->x, y += parent->y;
  return {x, y};
}

bool CursorOn(const SControl* c, int x, int y) {
  if (c == nullptr || c->visible == 0) return false;
  const auto [left, top] = ScreenOrigin(*c);
  // The right and bottom edges are exclusive: a control at 10 with width 20 is hit from 10 to 29.
  return x >= left && y >= top && x < left + c->width && y < top + c->height;
}

}  // namespace fieldplacing
