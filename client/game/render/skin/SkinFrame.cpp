/*
 * Searches, links and updates a bone tree stored as first-child and next-sibling pointers. The
 * walks loop along siblings and recurse into children, so stack use grows with depth only.
 * LinkParents hands the parts pointers to the combined matrices that UpdateTransforms rewrites, so
 * nodes must stay at their addresses and linking must be repeated once new parts are hung.
 */
#include "game/render/skin/SkinFrame.h"

#include "game/render/skin/BoneAnchors.h"
#include "game/render/skin/CMesh.h"
#include "game/render/skin/KNSkinMesh.h"

namespace {

// The search of LinkParents and Build: the root, then its children, then its siblings.
SkinFrame* FindFromRoot(SkinFrame* root, int32_t boneId) {
  if (root->id == boneId) return root;
  SkinFrame* found = root->firstChild != nullptr ? root->firstChild->FindById(boneId) : nullptr;
  if (found == nullptr && root->nextSibling != nullptr) found = root->nextSibling->FindById(boneId);
  return found;
}

// A subtree under a matrix that has run away (or is not a number) keeps last frame's
// matrices.
bool IsSane(const D3DXMATRIX& m) { return m._11 >= -1000.0f && m._11 <= 1000.0f; }

}  // namespace

SkinFrame* SkinFrame::Init(int32_t boneId) {
  id = boneId;
  local = combined = D3DXMATRIX(D3DMATRIX::Identity());
  nextSibling = firstChild = nullptr;
  // The pointer is cleared without a delete, so a node must not hold a part when it is
  // initialised.
  mesh = nullptr;
  owner = nullptr;
  return this;
}

SkinFrame* SkinFrame::FindById(int32_t boneId) {
  for (SkinFrame* node = this; node != nullptr; node = node->nextSibling) {
    if (node->id == boneId) return node;
    if (node->firstChild != nullptr)
      if (SkinFrame* found = node->firstChild->FindById(boneId)) return found;
  }
  return nullptr;
}

int SkinFrame::DestroyMeshes() {
  for (SkinFrame* node = this; node != nullptr; node = node->nextSibling) {
    delete node->mesh;
    node->mesh = nullptr;
    if (node->firstChild != nullptr) node->firstChild->DestroyMeshes();
  }
  return 0;
}

void SkinFrame::LinkParents(SkinFrame* root) {
  for (SkinFrame* node = this; node != nullptr; node = node->nextSibling) {
    if (CMesh* part = node->mesh; part != nullptr && part->boneIdList != nullptr) {
      // The reference array bounds the loop, so bones listed beyond kMaxBoneRefs stay unbound.
      for (uint32_t i = 0; i < part->boneCount && i < kMaxBoneRefs; ++i)
        if (SkinFrame* bone = FindFromRoot(root, part->boneIdList[i])) part->boneMatrixRefs[i] = &bone->combined;
    }
    if (node->firstChild != nullptr) node->firstChild->LinkParents(root);
  }
}

void SkinFrame::UpdateTransforms(const D3DXMATRIX& parent) {
  for (SkinFrame* node = this; node != nullptr; node = node->nextSibling) {
    D3DXMatrixMultiply(&node->combined, &node->local, &parent);
    if (node->owner != nullptr && node->owner->owner != nullptr) WriteBoneAnchors(*node->owner, *node);
    // A NaN fails both comparisons in IsSane, so it stops the descent just as a value of 1500
    // does. Siblings are still updated.
    if (node->firstChild != nullptr && IsSane(node->combined)) node->firstChild->UpdateTransforms(node->combined);
  }
}

SkinFrame* FindFrameFromRoot(SkinFrame* root, int32_t boneId) { return FindFromRoot(root, boneId); }
