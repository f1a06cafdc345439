/*
 * Draws the pointer and the item it carries, following mouse moves. PickUp and TakeCarried hand
 * over a control that the cursor does not own, and each draw copies that control's sprite record
 * into carriedSprite. The copy can then be moved and enlarged without touching the item, which
 * must stay alive while it is carried.
 */
#include "game/ui/controls/SCursor.h"

#include <algorithm>

#include "game/core/app/GameCursor.h"
#include "game/ui/layout/UILayout.h"
#include "game/ui/UIContext.h"

SCursor* g_SCursor = nullptr;

namespace {

constexpr uint32_t kColour = 0x77777777, kAttackColour = 0xFFFF2020;

UISpriteRecord* SpriteRecordOf(SControl* control) {
  if (auto* panel = dynamic_cast<SPanel*>(control)) return panel->GetSpriteRecord();
  if (auto* model = dynamic_cast<S3DObj*>(control)) return model->GetSpriteRecord();
  return nullptr;
}

}  // namespace

SCursor::SCursor(float px, float py) : SPanel(0, px, py, 32, 32, kColour, 4) {
  controlType = kControlCursor;
}

// The draw layers link to carriedSprite by address, so it must leave them before its memory goes.
SCursor::~SCursor() { UnlinkFromCurrentLayers(carriedSprite); }

int SCursor::OnMouseEvent(uint32_t message, uintptr_t, int px, int py) {
  if (message == 512) SetPos(static_cast<float>(px), static_cast<float>(py));
  HoverTest(px, py);
  Update();
  return 0;
}

int SCursor::PickUp(SControl* control) {
  if (carryState == 2 || control == nullptr) return 0;
  carried = control;
  carryState = 2;
  return 1;
}

void SCursor::SetAttackShape(bool on) {
  // Without this return a second call with on set would save the attack colour as the plain one.
  if (on == (attackShape != 0)) return;
  if (on) plainColour = sprite.color;
  sprite.color = on ? kAttackColour : plainColour;
  attackShape = on ? 1 : 0;
}

SControl* SCursor::TakeCarried() {
  SControl* control = carried;
  carried = nullptr;
  if (carryState == 2) carryState = 0;
  return control;
}

void SCursor::Rescale(float factor) {
  if (carried != nullptr) RescaleControl(carried, factor);
}

void SCursor::AddToDrawList(UISpriteLayer* layers, float, float, int layer, int) {
  const bool offScreen = g_CursorMode == 2;
  sprite.x = offScreen ? -100.0f : x;
  sprite.y = offScreen ? -100.0f : y;
  // The size follows the UI scale only between 1 and 2: at 0.5 the cursor stays 32 wide, at 1.5 it
  // is 48 and at 3 it is 64.
  const float scale = std::clamp(g_UIScale, 1.0f, 2.0f);
  sprite.width = width * scale, sprite.height = height * scale;
  sprite.linkedLayer = layer;
  if (carryState == 2) {
    UISpriteRecord* record = SpriteRecordOf(carried);
    if (record == nullptr) {
      carryState = 0;
      return;
    }
    carriedSprite = *record;
    // The copied link belongs to the item's own place in a layer and must not come along into this
    // one.
    carriedSprite.next = nullptr;
    if (carriedSprite.kind == 5) {
      carriedSprite.x += carried->x, carriedSprite.y += carried->y;
      carriedSprite.scale = 1.5f;
      carriedSprite.rotation = SpinAngle();
    } else {
      // The item sits up and left of the pointer: at scale 2 with carried x 0, a pointer at 300
      // puts it at 276.
      carriedSprite.x = carried->x + x - 12 * g_UIScale;
      carriedSprite.y = carried->y + y - 12 * g_UIScale;
    }
    if (layer < kDrawLayerCount) AppendSpriteToLayer(layers, &carriedSprite, layer);
  }
  if (layer < kDrawLayerCount) AppendSpriteToLayer(layers, &sprite, layer);
}
