/*
 * Handles a rectangle that can be drawn, hovered and dragged, and a control that shows a spinning
 * model. Mouse messages refresh the hover state first; a press in the title band then takes the
 * container's capture, moves shift the panel, and a release, hiding or destruction gives the
 * capture back. Drawing adds the parent's origin to the control's position, fills in its own
 * record and appends that record to a layer, so the record must be unlinked before the control
 * goes away.
 */
#include "game/ui/controls/SPanel.h"

#include <algorithm>

#include "game/ui/SControlContainer.h"
#include "game/ui/UIContext.h"

namespace {

constexpr uint32_t kMove = 512, kLeftPress = 513, kLeftRelease = 514, kDoubleClick = 515;
constexpr float kTitleBand = 24;

// Two panels of the field interface that never take the mouse.
bool IgnoresMouse(uint32_t id) { return id == 65943 || id == 65947; }

}  // namespace

bool RectOnScreen(float left, float top, float width, float height) {
  return left + width >= 0 && top + height >= 0 && left <= ScreenWidth() &&
         top <= ScreenHeight();
}

SPanel::SPanel(int32_t textureIndex, float px, float py, float w, float h, uint32_t color,
               int32_t kind)
    : SControl(px, py, w, h) {
  sprite.Set(kind, textureIndex, 0, 0, width, height, color);
  controlType = kControlPanel;
}

SPanel::~SPanel() {
  // Capture is cleared only when this panel holds it; left alone, the container would keep a
  // pointer to a destroyed panel.
  if (SControlContainer* container = CurrentContainer(); container && container->captured == this)
    container->captured = nullptr;
  UnlinkFromCurrentLayers(sprite);
}

int SPanel::OnMouseEvent(uint32_t message, uintptr_t wParam, int px, int py) {
  if (acceptsMouse == 0 || IgnoresMouse(controlID)) return 0;
  mouseInside = HoverTest(px, py);
  if (hovered == 0 && hoverTip != nullptr) hoverTip->SetVisible(0);
  const bool inTitle = hovered != 0 && static_cast<float>(py) < y + kTitleBand * g_UIScale;
  SControlContainer* container = CurrentContainer();
  switch (message) {
    case kMove:
      // The drag comes before the hover check, so a fast pointer that has left the panel still
      // pulls it along.
      if (draggable != 0 && dragging != 0) DragTo(px, py);
      if (hovered == 0) return 0;
      // Bit 0 of wParam is the left button: the tip appears only while it is up.
      if ((wParam & 1) == 0 && hoverTip != nullptr) hoverTip->SetVisible(1);
      return 1;
    case kLeftPress:
      // An existing capture blocks a new drag, so overlapping panels in one container do not move
      // together.
      if (draggable != 0 && inTitle && container != nullptr && container->captured == nullptr) {
        container->captured = this;
        dragging = 1;
        dragLastX = px, dragLastY = py;
      }
      break;
    case kLeftRelease:
      if (container != nullptr && container->captured == this) container->captured = nullptr;
      if (draggable != 0) dragging = 0;
      break;
    case kDoubleClick:
      if (modal != 0 && hovered != 0) return 1;
      HoverTest(px, py);
      Update();
      return 0;
    default:
      break;
  }
  return hovered != 0 ? 1 : 0;
}

void SPanel::DragTo(int px, int py) {
  // The minimum is applied first, so a panel wider than the client area ends at 0. With a client
  // width of 800, width 300 and x 450, a move of 100 gives 500, not 550.
  x = std::max(0.0f, std::min(x + static_cast<float>(px - dragLastX), ClientWidth() - width));
  y = std::max(0.0f, std::min(y + static_cast<float>(py - dragLastY), ClientHeight() - height));
  dragLastX = px, dragLastY = py;
}

void SPanel::StopDrag() {
  SControlContainer* container = CurrentContainer();
  if (container != nullptr && container->captured == this) container->captured = nullptr;
  dragging = 0;
}

void SPanel::SetVisible(int flag) {
  visible = flag;
  if (flag == 0) StopDrag();
}

bool SPanel::AppendOnScreen(UISpriteLayer* layers, UISpriteRecord& record, float left,
                            float top, int layer) {
  record.x = left, record.y = top;
  record.width = width, record.height = height;
  record.linkedLayer = layer;
  if (!RectOnScreen(left, top, width, height) || layer >= kDrawLayerCount) return false;
  AppendSpriteToLayer(layers, &record, layer);
  return true;
}

void SPanel::AddToDrawList(UISpriteLayer* layers, float parentX, float parentY, int layer, int) {
  // A negative texture index with zero alpha in the colour's top byte has nothing to show.
  if (sprite.textureIndex < 0 && (sprite.color >> 24) == 0) return;
  AppendOnScreen(layers, sprite, parentX + x, parentY + y, layer);
}

float SpinAngle() { return static_cast<float>(UINow() % 3000) * 6.28f / 3000.0f; }

S3DObj::S3DObj(float px, float py, float w, float h, int32_t meshIndex) : SControl(px, py, w, h) {
  sprite.Set(5, 0, 0, 0, width, height, 0xFFFFFFFF);
  sprite.meshIndex = meshIndex;
  controlType = kControl3DObj;
}

int S3DObj::OnMouseEvent(uint32_t message, uintptr_t, int px, int py) {
  if (acceptsMouse == 0 || message == kMove) return 0;
  HoverTest(px, py);
  Update();
  return 0;
}

void S3DObj::AddToDrawList(UISpriteLayer* layers, float parentX, float parentY, int layer, int) {
  // hovered is as the last button message left it, because OnMouseEvent ignores moves.
  sprite.rotation = hovered == 1 ? SpinAngle() : 0.0f;
  sprite.x = parentX + x, sprite.y = parentY + y;
  sprite.width = width, sprite.height = height;
  sprite.linkedLayer = layer;
  if (layer < kDrawLayerCount) AppendSpriteToLayer(layers, &sprite, layer);
}

SReelPanel::SReelPanel(float px, float py) : SPanel(-2, px, py, 186, 180, 0x01010101, 4) {}
