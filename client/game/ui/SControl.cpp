/*
 * Gives controls their shared base behaviour: scaled geometry, hover state, centring of a few
 * dialogs and the release of pointers on destruction. The constructor turns reference units into
 * screen pixels, and the hover test and centring then work in pixels without the scale.
 */
#include "game/ui/SControl.h"

#include "game/render/RenderDevice.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/UIContext.h"

int32_t g_ControlSerialCounter = 0;

namespace {

// The dialogs whose layout records leave the horizontal place to the code.
bool IsCentredDialog(uint32_t id) {
  return id == 769 || id == 4617 || id == 4622 || id == 5638 || id == 65870;
}

}  // namespace

SControl::SControl(float px, float py, float w, float h)
    : serial(g_ControlSerialCounter++),
      x(px * g_UIScaleX),
      y(py * g_UIScaleY),
      width(w * g_UIScaleX),
      height(h * g_UIScaleY) {}

SControl::~SControl() {
  if (SControlContainer* container = CurrentContainer()) container->Forget(this);
}

int SControl::OnMouseEvent(uint32_t, uintptr_t, int px, int py) {
  // The hover flag is set first so that an overriding Update picks the look from the current
  // pointer position.
  HoverTest(px, py);
  Update();
  return 0;
}

int SControl::HoverTest(int px, int py) {
  hovered = Contains(static_cast<float>(px), static_cast<float>(py)) ? 1 : 0;
  return hovered;
}

void SControl::AddToDrawList(UISpriteLayer*, float, float, int, int) {}

void SControl::ApplyLayoutPlacement(uint32_t id, float, float, float, float) {
  if (!IsCentredDialog(id) || g_RenderDevice == nullptr) return;
  // Both widths are in screen pixels: a 256 wide dialog on a 1024 wide screen gets x = 384.
  x = (static_cast<float>(g_RenderDevice->width) - width) / 2;
  centred = 1;
}

bool SControl::Contains(float px, float py) const {
  return px >= x && py >= y && px < x + width && py < y + height;
}

// Meant for a position still in reference units; a second call would scale it again.
void SControl::ScalePosByUI() {
  x *= g_UIScaleX;
  y *= g_UIScaleY;
}

void SControl::SetXToUIOffset() { x = g_UIOffsetX; }
void SControl::SetYToUIOffset() { y = g_UIOffsetY; }

void SControl::UnlinkFromCurrentLayers(UISpriteRecord& record) {
  SControlContainer* container = CurrentContainer();
  // A negative linkedLayer means the record is in no layer. Unlinking keeps a layer from pointing
  // at a record that is being destroyed.
  if (container != nullptr && record.linkedLayer >= 0)
    UnlinkSpriteFromLayer(container->layers, &record, record.linkedLayer);
}
