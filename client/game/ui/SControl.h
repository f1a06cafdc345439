#pragma once
// Stand-in for the UI toolkit's control base until the toolkit lands: the members and
// operations that the scene base, the layout reader and the common packets use, with the
// toolkit's names. Controls are scene-tree nodes; a control's children are its TreeNode
// children.
#include <cstdint>
#include <string>

#include "game/core/scene/TreeNode.h"

class KNFont2;

// The draw record a drawable control links into one of its container's 30 draw layers.
struct UISpriteRecord {
  int32_t kind = 2;
  float x = 0, y = 0, width = 0, height = 0;
  float rotation = 0, scale = 1.0f;
  uint32_t color = 0xFFAAAAAA;
  int32_t visible = 1;
  int32_t meshIndex = 0;
  int32_t textureIndex = -1;
  int32_t setEntry = 0;
  UISpriteRecord* next = nullptr;

  void Set(int32_t kind, int32_t textureIndex, float x, float y, float width, float height,
           uint32_t color);
};

// Control type codes.
enum UIControlType : int32_t {
  kControlPanel = 1, kControlButton = 2, kControlCheckBox = 3, kControlListBox = 6,
  kControlListBoxItem = 7, kControlMessageBox = 8, kControlMessagePanel = 9,
  kControlProgressBar = 10, kControlText = 12, kControlEditableText = 13, kControl3DObj = 15,
};

class IEventListener {
public:
  virtual ~IEventListener() = default;
  virtual int OnControlEvent(uint32_t controlId, int code) = 0;
};

class SControl : public TreeNode {
public:
  SControl(float x, float y, float width, float height);

  virtual void SetControlID(int32_t id) { controlID = id; }
  virtual void SetVisible(int flag) { visible = static_cast<uint8_t>(flag); }
  virtual void SetSize(float w, float h) { width = w, height = h; }
  virtual void SetEventListener(IEventListener* l) { listener = l; }
  virtual void SetEnabled(int flag) { enabled = static_cast<uint8_t>(flag); }
  virtual void ApplyLayoutPlacement(int32_t id, float x, float y, float width, float height);
  virtual int WantsImeOff() { return 0; }
  virtual int OnFocusEvent(int) { return 0; }

  // The first control with that id in this control's subtree (itself included).
  SControl* FindById(int32_t id);
  // Whether (px, py), relative to this control's parent, lies inside it.
  bool Contains(float px, float py) const;

  int32_t controlID = 0;
  int32_t controlType = 0;
  uint8_t visible = 1;
  uint8_t acceptsMouse = 1;
  uint8_t modal = 0;
  uint8_t enabled = 1;
  uint8_t placedByScene = 0;  // the layout pass leaves it where the scene put it
  int32_t drawLayer = -1;     // -1: the container's default layer
  float x, y, width, height;
  IEventListener* listener = nullptr;
  int32_t serial = 0;
};

// UI scales and margins, written when the client size changes.
extern float g_UIScale, g_UIScaleX, g_UIScaleY, g_UIOffsetX, g_UIOffsetY;
// Numbers the controls; every scene constructor resets it.
extern int32_t g_ControlSerialCounter;
