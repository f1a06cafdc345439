#pragma once
// The base class of every control: a scene-tree node placed relative to its parent in
// screen pixels, with the flags that input and drawing test, an identifier, a listener
// that hears its events, and the operations every control class may refine.
#include <cstdint>

#include "game/core/scene/TreeNode.h"
#include "game/ui/IEventListener.h"
#include "game/ui/UIControlType.h"
#include "game/ui/layout/UIScale.h"
#include "game/ui/layout/UISpriteRecord.h"

class SControl : public TreeNode {
public:
  // Geometry in reference units, scaled by g_UIScaleX / g_UIScaleY.
  SControl(float x, float y, float width, float height);
  // Lets go of the current container's pointers to this control (capture, focus, modal
  // slots) before the subtree goes.
  ~SControl() override;

  // Hover test, then Update; never consumes the event.
  int OnMouseEvent(uint32_t message, uintptr_t wParam, int x, int y) override;

  virtual int WantsImeOff() { return 0; }
  virtual int OnFocusEvent(int) { return 0; }
  virtual int WantsImeNative() { return 0; }
  virtual void SetControlID(uint32_t id) { controlID = id; }
  virtual uint32_t GetControlID() { return controlID; }
  virtual int32_t GetSerial() { return serial; }
  virtual void SetEventListener(IEventListener* l) { listener = l; }
  // Recomputes the look from the flags; the base has no look.
  virtual void Update() {}
  // Appends this control's records to `layers`; the base draws nothing.
  virtual void AddToDrawList(UISpriteLayer* layers, float parentX, float parentY, int layer,
                             int selected);
  virtual void SetMarker(int flag) { marker = flag; }
  virtual void SetVisible(int flag) { visible = flag; }
  virtual void SetEnabled(int flag) { enabled = flag; }
  virtual void SetFocus(int flag) { focused = flag; }
  virtual int Reserved27() { return 0; }
  // Screen pixels, taken as they are.
  virtual void SetPos(float px, float py) { x = px, y = py; }
  virtual void SetSize(float w, float h) { width = w, height = h; }
  virtual int GetDefaultIndex() { return -1; }
  // Centres the few dialogs the layout files leave to the code; only `id` is consulted.
  virtual void ApplyLayoutPlacement(uint32_t id, float x, float y, float width, float height);
  virtual void Rescale(float) {}

  // Whether (px, py), relative to the parent, lies inside: left and top edges in, right
  // and bottom edges out.
  bool Contains(float px, float py) const;
  // Sets `hovered` from Contains and returns it.
  int HoverTest(int px, int py);
  void ScalePosByUI();
  void SetXToUIOffset();
  void SetYToUIOffset();

  int32_t marker = 0;
  int32_t visible = 1;  // hidden controls and their subtrees get no input and no drawing
  int32_t enabled = 1;
  int32_t focused = 0;
  int32_t hovered = 0;  // pointer over the control at the last mouse event
  int32_t acceptsMouse = 1;
  int32_t controlType = -1;  // UIControlType
  uint32_t controlID = 0;
  int32_t serial = 0;  // construction order
  float x = 0, y = 0, width = 0, height = 0;
  IEventListener* listener = nullptr;  // not owned
  int32_t modal = 0;  // counts in a modal slot only while 1
  int32_t mouseInside = 0;
  int32_t fixedPlacement = 0;  // 1: layout anchoring leaves this top-level control alone
  int32_t centred = 0;  // centred by ApplyLayoutPlacement; anchoring leaves x alone
  int32_t drawLayer = -1;  // 0 and more: the layer of this control and its subtree
  int32_t rescaleGeneration = 0;

protected:
  // For the destructors of drawable controls: takes a linked record out of the current
  // container's layers.
  static void UnlinkFromCurrentLayers(UISpriteRecord& record);
};

// Next construction serial; every scene constructor resets it.
extern int32_t g_ControlSerialCounter;
