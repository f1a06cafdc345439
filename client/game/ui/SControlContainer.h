#pragma once
// A scene's UI root: the root control under which the scene's controls hang, the mouse
// cursor, eight modal slots, the focused and the dragged control, and the 30 draw layers.
// The scene forwards its input here; controls that have the container as listener report
// through it to the scene.
#include "game/ui/SControl.h"

class KNScene;
class SCursor;

class SControlContainer : public TreeNode, public IEventListener {
public:
  explicit SControlContainer(KNScene* scene);
  // Deletes the whole control tree and the cursor; g_SCursor forgets a cursor that goes.
  ~SControlContainer() override;

  int OnPacketEvent(int, const uint8_t*) override { return 0; }
  // Offers the event to the cursor, then to every shown control of the top control's
  // subtree (none stops the walk); 1 when any of them took it.
  int OnMouseEvent(uint32_t message, uintptr_t wParam, int x, int y) override;
  // Offers the key to the whole tree until a control takes it.
  int OnKeyDownEvent(int key) override;
  int OnKeyUpEvent(int key) override;
  int OnCharEvent(int character, intptr_t lParam) override;
  int FrameMove(uint32_t time) override;
  int Render() override { return 1; }

  int WantsImeOff();
  int OnFocusEvent(int value);
  // Moves the focus (null clears it) and shows or hides the scene's input-method labels.
  void SetFocus(SControl* control);
  // Links the control as the first child of the root.
  void AddControl(SControl* control);
  // The first control with that id, hidden ones included, removed subtrees skipped.
  SControl* FindControl(uint32_t id);
  // The first shown modal control of the slots, else the root.
  SControl* GetTopControl();
  // Whether a control of this tree no longer gets mouse events: it or a parent hidden, or a
  // shown modal control that is not its parent standing over it. False for a control that
  // does not hang under the root.
  bool CutOffFromMouse(const SControl* control);
  // Drops every pointer the container keeps to a control that goes away.
  void Forget(const SControl* control);
  // Refills the draw layers from the shown controls, the cursor last on layer 29.
  void BuildDrawLayers();

  int OnControlEvent(uint32_t controlId, int code) override;

  SControl* root;
  KNScene* scene;
  SCursor* cursor;
  UISpriteLayer layers[kDrawLayerCount];
  SControl* focused = nullptr;
  SControl* captured = nullptr;
  SControl* modalSlots[8] = {};

private:
  void UpdateImeLabels(SControl* control);
};

// Cleared before every mouse move the container dispatches; the item tooltip sets it
// while it shows a tooltip for the pointer.
extern int32_t g_TooltipKeepAlive;
