#pragma once
// The node of the client's scene tree. Everything that is stepped, drawn or offered input
// (scenes, groups, world objects, characters, effects, UI roots, the camera) is one. A
// node owns its children; new children go to the head of the list, so the newest child
// is visited first by every walk.
#include <cstdint>

class TreeNode {
public:
  explicit TreeNode(int unused = 0);
  virtual ~TreeNode();
  TreeNode(const TreeNode&) = delete;
  TreeNode& operator=(const TreeNode&) = delete;

  // 1 = consumed; the walks stop at the first node that answers 1.
  virtual int OnPacketEvent(int type, const uint8_t* packet);
  virtual int OnMouseEvent(uint32_t message, uintptr_t wParam, int x, int y);
  virtual int OnKeyDownEvent(int key);
  virtual int OnKeyUpEvent(int key);
  virtual int OnCharEvent(int character, intptr_t lParam);
  virtual int OnEvent6(int a, int b);
  virtual int OnEvent7(int a, int b);
  // Non-zero: step (or draw) my children too.
  virtual int FrameMove(uint32_t time);
  virtual int Render();
  virtual void RestoreDeviceObjects() {}
  virtual void InvalidateDeviceObjects() {}
  virtual void OnEvent12(int, int) {}
  virtual void OnEvent13() {}

  void AddChild(TreeNode* child);
  // Links this unlinked node into the list of `sibling`'s parent, directly before or
  // directly after `sibling`.
  void LinkBefore(TreeNode* sibling);
  void LinkAfter(TreeNode* sibling);
  // Takes this node out of its parent's list of children (its own children stay).
  void Unlink();

  TreeNode* Parent = nullptr;
  TreeNode* PrevSibling = nullptr;
  TreeNode* NextSibling = nullptr;
  TreeNode* FirstChild = nullptr;
  uint8_t Removed = 0;
  int32_t Tag = -1;            // for derived classes; the tree never reads it
  TreeNode* Target = nullptr;  // a node this one follows; cleared when that node goes away
  int32_t Id = 0;              // search key of ObjectManager::FindNode; 0 never matches
};

// The next node of a pre-order walk below `root` after `node` when its children are not
// entered: the next sibling, or the next sibling of the nearest ancestor that has one.
// Null when the climb reaches `root` or a node without parent.
TreeNode* NextSkippingChildren(TreeNode* node, const TreeNode* root);
