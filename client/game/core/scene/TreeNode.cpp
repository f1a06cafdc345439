/*
 * Keeps the links of the scene tree and gives the default answers of a node. A parent points only
 * to its first child; the others are reached along the sibling links, so each change at the head
 * must also move FirstChild. The event defaults answer 0, which lets a walk go on, while FrameMove
 * and Render answer 1, which lets it enter the children.
 */
#include "game/core/scene/TreeNode.h"

TreeNode::TreeNode(int) {}

TreeNode::~TreeNode() {
  // Each child unlinks itself from this list in its own destructor.
  for (TreeNode* child = FirstChild; child != nullptr;) {
    // Read before the delete, because the child's destructor clears its links and frees it.
    TreeNode* next = child->NextSibling;
    delete child;
    child = next;
  }
  Unlink();
}

// Does nothing on a node without links, so a second call is harmless.
void TreeNode::Unlink() {
  if (PrevSibling != nullptr) PrevSibling->NextSibling = NextSibling;
  if (NextSibling != nullptr) NextSibling->PrevSibling = PrevSibling;
  if (Parent != nullptr && Parent->FirstChild == this) {
    Parent->FirstChild = NextSibling;
    if (NextSibling != nullptr) NextSibling->Parent = Parent;
  }
  Parent = PrevSibling = NextSibling = nullptr;
}

// The child must be unlinked first: its old neighbours are not updated and its PrevSibling is not
// cleared.
void TreeNode::AddChild(TreeNode* child) {
  child->Parent = this;
  child->NextSibling = FirstChild;
  FirstChild = child;
  if (child->NextSibling != nullptr) child->NextSibling->PrevSibling = child;
}

void TreeNode::LinkBefore(TreeNode* sibling) {
  Parent = sibling->Parent;
  PrevSibling = sibling->PrevSibling;
  NextSibling = sibling;
  if (PrevSibling != nullptr)
    PrevSibling->NextSibling = this;
  else if (Parent != nullptr)
    Parent->FirstChild = this;
  sibling->PrevSibling = this;
}

// FirstChild needs no change, since the sibling stays ahead of this node.
void TreeNode::LinkAfter(TreeNode* sibling) {
  Parent = sibling->Parent;
  PrevSibling = sibling;
  NextSibling = sibling->NextSibling;
  if (NextSibling != nullptr) NextSibling->PrevSibling = this;
  sibling->NextSibling = this;
}

int TreeNode::OnPacketEvent(int, const uint8_t*) { return 0; }
int TreeNode::OnMouseEvent(uint32_t, uintptr_t, int, int) { return 0; }
int TreeNode::OnKeyDownEvent(int) { return 0; }
int TreeNode::OnKeyUpEvent(int) { return 0; }
int TreeNode::OnCharEvent(int, intptr_t) { return 0; }
int TreeNode::OnEvent6(int, int) { return 0; }
int TreeNode::OnEvent7(int, int) { return 0; }
int TreeNode::FrameMove(uint32_t) { return 1; }
int TreeNode::Render() { return 1; }

TreeNode* NextSkippingChildren(TreeNode* node, const TreeNode* root) {
  // Stopping at the root keeps the walk inside its subtree, even when the root has siblings.
  while (node != nullptr && node != root) {
    if (node->NextSibling != nullptr) return node->NextSibling;
    node = node->Parent;
  }
  return nullptr;
}
