#include "game/ui/SControlContainer.h"

#include "game/core/scene/KNScene.h"
#include "game/ui/SCursor.h"

SControlContainer::SControlContainer(KNScene* owner)
    : root(new SControl(0, 0, 0, 0)), scene(owner), cursor(new SCursor) {
  g_SCursor = cursor;
}

SControlContainer::~SControlContainer() {
  delete root;
  if (g_SCursor == cursor) g_SCursor = nullptr;
  delete cursor;
}

namespace {

// The deepest visible, mouse-taking control under the point, or null.
SControl* HitTest(SControl* parent, float px, float py) {
  for (TreeNode* node = parent->FirstChild; node != nullptr; node = node->NextSibling) {
    auto* control = dynamic_cast<SControl*>(node);
    if (control == nullptr || node->Removed || control->visible != 1) continue;
    if (!control->Contains(px, py)) continue;
    if (SControl* inner = HitTest(control, px - control->x, py - control->y)) return inner;
    if (control->acceptsMouse) return control;
  }
  return nullptr;
}

}  // namespace

int SControlContainer::OnMouseEvent(uint32_t, uintptr_t, int px, int py) {
  return HitTest(root, static_cast<float>(px), static_cast<float>(py)) != nullptr ? 1 : 0;
}

int SControlContainer::OnKeyDownEvent(int key) {
  return focused != nullptr ? focused->OnKeyDownEvent(key) : 0;
}

int SControlContainer::OnKeyUpEvent(int key) {
  return focused != nullptr ? focused->OnKeyUpEvent(key) : 0;
}

int SControlContainer::OnCharEvent(int character, intptr_t lParam) {
  return focused != nullptr ? focused->OnCharEvent(character, lParam) : 0;
}

int SControlContainer::FrameMove(uint32_t time) {
  BuildDrawLayers(time);
  return 1;
}

int SControlContainer::WantsImeOff() { return focused != nullptr ? focused->WantsImeOff() : 0; }

int SControlContainer::OnFocusEvent(int value) {
  return focused != nullptr ? focused->OnFocusEvent(value) : 0;
}

void SControlContainer::AddControl(SControl* control) { root->AddChild(control); }

namespace {

// The first control with that id in the subtree of `control`, itself included.
SControl* FindById(SControl* control, uint32_t id) {
  if (control->controlID == id) return control;
  for (TreeNode* child = control->FirstChild; child != nullptr; child = child->NextSibling) {
    auto* inner = dynamic_cast<SControl*>(child);
    if (inner == nullptr) continue;
    if (SControl* found = FindById(inner, id)) return found;
  }
  return nullptr;
}

}  // namespace

SControl* SControlContainer::FindControl(uint32_t id) {
  for (TreeNode* node = root->FirstChild; node != nullptr; node = node->NextSibling) {
    auto* control = dynamic_cast<SControl*>(node);
    if (control == nullptr) continue;
    if (SControl* found = FindById(control, id)) return found;
  }
  return nullptr;
}

void SControlContainer::Forget(const SControl* control) {
  if (captured == control) captured = nullptr;
  if (focused == control) focused = nullptr;
  for (SControl*& slot : modalSlots)
    if (slot == control) slot = nullptr;
}

void SControlContainer::BuildDrawLayers(uint32_t) {}

int SControlContainer::OnControlEvent(uint32_t controlId, int code) {
  return scene != nullptr ? scene->OnControlEvent(controlId, code) : 0;
}

void UILayout(SControlContainer* container) { ++container->layoutPasses; }

void RelayoutForResolution(SControlContainer* container, int, int, float, float, int, int, float) {
  if (container == nullptr) return;
  ++container->relayoutPasses;
  if (container->scene != nullptr) container->scene->OnResize();
}
