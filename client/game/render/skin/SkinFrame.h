#pragma once
// One bone of a skinned model's frame tree: its local matrix (written by the model's
// animation step), its combined matrix (local times every ancestor) and at most one body
// part hung on it.
#include <cstdint>

#include "platform/d3dx/D3DXMath.h"

class CMesh;
class KNSkinMesh;

struct SkinFrame {
  int32_t id = 0;
  int32_t parentId = 0;  // from the bone file, -1 under the root
  D3DXMATRIX local;
  D3DXMATRIX combined;
  SkinFrame* nextSibling = nullptr;
  SkinFrame* firstChild = nullptr;
  CMesh* mesh = nullptr;  // owned
  KNSkinMesh* owner = nullptr;

  SkinFrame* Init(int32_t boneId);
  // This node, else the first match in the child subtree, else in the sibling subtree.
  SkinFrame* FindById(int32_t boneId);
  // Deletes the part of this node and of every node after it; the nodes stay.
  int DestroyMeshes();
  // Points every bone reference of the parts at its bone's combined matrix; a bone not in
  // the tree leaves its reference unbound.
  void LinkParents(SkinFrame* root);
  // combined = local x parent for this node and its siblings, descending into children
  // whose matrix is sane, and writes the owner object's bone anchors.
  void UpdateTransforms(const D3DXMATRIX& parent);
  // Draws the part of this node, then of the sibling subtree, then of the child subtree.
  void Render();
};
