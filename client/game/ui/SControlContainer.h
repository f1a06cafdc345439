#pragma once
// Stand-in for a scene's UI root until the toolkit lands: the root control, the cursor,
// focus, the modal slots and the draw layers, and event delivery to the owning scene.
#include "game/ui/SControl.h"

class KNScene;
class SCursor;

class SControlContainer : public TreeNode, public IEventListener {
public:
  explicit SControlContainer(KNScene* scene);
  ~SControlContainer() override;

  int OnPacketEvent(int, const uint8_t*) override { return 0; }
  // A press or release over a visible control that takes the mouse is consumed.
  int OnMouseEvent(uint32_t message, uintptr_t wParam, int x, int y) override;
  int OnKeyDownEvent(int key) override;
  int OnKeyUpEvent(int key) override;
  int OnCharEvent(int character, intptr_t lParam) override;
  int FrameMove(uint32_t time) override;

  int WantsImeOff();
  int OnFocusEvent(int value);
  void SetFocus(SControl* control) { focused = control; }
  void AddControl(SControl* control);
  SControl* FindControl(uint32_t id);
  // Drops every pointer the container keeps to a control that goes away.
  void Forget(const SControl* control);
  void BuildDrawLayers(uint32_t time);

  int OnControlEvent(uint32_t controlId, int code) override;

  SControl* root;
  KNScene* scene;
  SCursor* cursor;
  UISpriteLayer layers[kDrawLayerCount];
  SControl* focused = nullptr;
  SControl* captured = nullptr;
  SControl* modalSlots[8] = {};
  int32_t layoutPasses = 0;  // how often UILayout ran on this container
  int32_t relayoutPasses = 0;  // how often RelayoutForResolution ran on it
};

// The layout pass after a layout file: re-anchors the top-level controls.
void UILayout(SControlContainer* container);
// After a display or UI-scale change: re-anchors and rescales the top-level controls from
// the old size and margins to the new ones, then lets the scene react (OnResize). Until
// the layout code lands it only counts the pass and lets the scene react.
void RelayoutForResolution(SControlContainer* container, int oldWidth, int oldHeight,
                           float oldOffsetX, float oldOffsetY, int newWidth, int newHeight,
                           float factor);
