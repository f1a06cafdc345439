#pragma once
// The panel family's base: a textured (or plain coloured) rectangle with an optional hover
// tip that can be dragged by its title band; and the control that shows a 3-D model
// through its draw record, spinning while hovered.
#include "game/ui/SControl.h"

class SPanel : public SControl {
public:
  SPanel(int32_t textureIndex, float x, float y, float width, float height, uint32_t color,
         int32_t kind);
  // Lets go of the container's capture and unlinks the record.
  ~SPanel() override;

  int OnMouseEvent(uint32_t message, uintptr_t wParam, int x, int y) override;
  void AddToDrawList(UISpriteLayer* layers, float parentX, float parentY, int layer,
                     int selected) override;
  // Hiding also ends a drag of this panel.
  void SetVisible(int flag) override;
  virtual void SetTextureIndex(int32_t index) { sprite.textureIndex = index; }
  virtual UISpriteRecord* GetSpriteRecord() { return &sprite; }

  UISpriteRecord sprite;
  SControl* hoverTip = nullptr;  // shown while hovered; not owned
  int32_t dragLastX = 0, dragLastY = 0;
  int32_t draggable = 0;
  int32_t dragging = 0;

protected:
  // Places `record` at the panel's screen rectangle and appends it unless it lies off
  // the back buffer or the layer is 30 or beyond; false when it was not appended.
  bool AppendOnScreen(UISpriteLayer* layers, UISpriteRecord& record, float left, float top,
                      int layer);
  void StopDrag();

private:
  void DragTo(int px, int py);
};

// Whether a rectangle lies at least partly on the back buffer (right and bottom edges
// of 0 still count).
bool RectOnScreen(float left, float top, float width, float height);

class S3DObj : public SControl {
public:
  S3DObj(float x, float y, float width, float height, int32_t meshIndex);
  ~S3DObj() override { UnlinkFromCurrentLayers(sprite); }

  // Hover changes only on button messages, so a pressed model keeps spinning.
  int OnMouseEvent(uint32_t message, uintptr_t wParam, int x, int y) override;
  void AddToDrawList(UISpriteLayer* layers, float parentX, float parentY, int layer,
                     int selected) override;
  virtual void SetMeshIndex(int32_t index) { sprite.meshIndex = index; }
  virtual UISpriteRecord* GetSpriteRecord() { return &sprite; }

  UISpriteRecord sprite;
};

// One turn every 3000 ms of server time, in radians.
float SpinAngle();

// An invisible panel that stays shown and draws nothing; the field scene keeps its own
// state in it.
class SReelPanel : public SPanel {
public:
  SReelPanel(float x, float y);
  void AddToDrawList(UISpriteLayer*, float, float, int, int) override {}
  void SetVisible(int) override {}

  int32_t state[8] = {};
  int32_t stake = 0;  // the gold the last spin put on this reel
};
