#include "game/ui/SControl.h"

float g_UIScale = 1.0f, g_UIScaleX = 1.0f, g_UIScaleY = 1.0f;
float g_UIOffsetX = 0.0f, g_UIOffsetY = 0.0f;
int32_t g_ControlSerialCounter = 0;

void UISpriteRecord::Set(int32_t k, int32_t texture, float px, float py, float w, float h,
                         uint32_t c) {
  kind = k;
  textureIndex = texture;
  x = px, y = py, width = w, height = h;
  color = c;
}

SControl::SControl(float px, float py, float w, float h)
    : x(px * g_UIScaleX), y(py * g_UIScaleY), width(w * g_UIScaleX), height(h * g_UIScaleY) {
  serial = g_ControlSerialCounter++;
}

void SControl::ApplyLayoutPlacement(int32_t id, float px, float py, float w, float h) {
  controlID = id;
  x = px * g_UIScaleX, y = py * g_UIScaleY;
  width = w * g_UIScaleX, height = h * g_UIScaleY;
}

SControl* SControl::FindById(int32_t id) {
  if (controlID == id) return this;
  for (TreeNode* child = FirstChild; child != nullptr; child = child->NextSibling) {
    auto* control = dynamic_cast<SControl*>(child);
    if (control == nullptr) continue;
    if (SControl* found = control->FindById(id)) return found;
  }
  return nullptr;
}

bool SControl::Contains(float px, float py) const {
  return px >= x && py >= y && px < x + width && py < y + height;
}
