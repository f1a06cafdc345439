/*
 * Builds and tears down the bone tree of a skinned model and manages its two weapon trails. The
 * constructor only records the look and material; Build then makes the nodes from the skin record,
 * has the parts attached and drops those with an unbound bone. The nodes belong to nodes_, while
 * root, bones and the links between nodes are plain pointers to them that the next Build makes
 * invalid. Trails are not deleted here but marked for removal, since the scene's effect group
 * holds them as well.
 */
#include "game/render/skin/KNSkinMesh.h"

#include <algorithm>
#include <cstring>

#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/weapons/KNEffectSWSwing.h"
#include "game/render/MeshManager.h"
#include "game/render/skin/CMesh.h"
#include "game/render/skin/SkinLogOnce.h"
#include "platform/Random.h"

namespace {

struct HandBones {
  int right, left;
};
// Indexed by skin types 0 to 11; types 12 to 18 share bones 34 and 44, and any other type has no
// hand bones and gets -1.
constexpr HandBones kHands[] = {{19, 25}, {18, 24}, {15, 21}, {15, 21}, {12, 18}, {22, 28}, {23, 29},
                                {20, 26}, {24, 30}, {23, 31}, {32, 17}, {22, 35}};

}  // namespace

int RightHandBone(int32_t skinType) {
  if (skinType < 0 || skinType > 18) return -1;
  return skinType >= 12 ? 34 : kHands[skinType].right;
}
int LeftHandBone(int32_t skinType) {
  if (skinType < 0 || skinType > 18) return -1;
  return skinType >= 12 ? 44 : kHands[skinType].left;
}

KNSkinMesh::KNSkinMesh(const uint16_t* lookPairs, const uint8_t* levels, int32_t skin, int32_t variant,
                       const uint8_t* marks, uint16_t mirror, uint16_t costumeNumber, int32_t parts, int32_t klass)
    : skinType(skin), textureVariant(variant), classFlag(klass), mirrorFlag(mirror), costume(costumeNumber),
      partFlag(parts) {
  // A null array leaves the member as it was initialised.
  if (lookPairs != nullptr) std::memcpy(look, lookPairs, sizeof look);
  if (levels != nullptr) std::memcpy(partLevels, levels, sizeof partLevels);
  if (marks != nullptr) std::memcpy(partMarks, marks, sizeof partMarks);
  material.Diffuse = {1, 1, 1, 0};
  material.Specular = {1, 1, 1, 0};
  material.Emissive = {0.3f, 0.3f, 0.3f, 0};
  gripOffset = skinType == 1 ? 0.07f : 0.1f;
  // Models of one kind made at the same moment should not move in step.
  if (skinType >= 60) timeOffset = static_cast<uint32_t>(platform::rand() % 5 + (skinType / 2) % 5) * 500;
}

KNSkinMesh::~KNSkinMesh() {
  ReleaseMeshes();
  DropTrail(rightTrail);
  DropTrail(leftTrail);
}

const SkinRecord* KNSkinMesh::Skin() const {
  if (g_MeshManager == nullptr || skinType < 0 || skinType >= kSkinTypeCount) return nullptr;
  return &g_MeshManager->skins[static_cast<size_t>(skinType)];
}

void KNSkinMesh::DropTrail(KNEffectSWSwing*& trail) {
  if (trail == nullptr) return;
  trail->Removed = 1;
  if (g_ObjectManager != nullptr) g_ObjectManager->PendingPurge = 1;
  // A child of the scene may still target the trail, and its pointer would dangle once the trail
  // is purged.
  if (g_CurrentScene != nullptr)
    for (TreeNode* child = g_CurrentScene->FirstChild; child != nullptr; child = child->NextSibling)
      if (child->Target == trail) child->Target = nullptr;
  trail = nullptr;
}

void KNSkinMesh::ReplaceTrail(KNEffectSWSwing*& slot, KNEffectSWSwing* trail) {
  // The old trail has to be dropped first; once the slot is overwritten the model could no longer
  // mark it for removal.
  DropTrail(slot);
  slot = trail;
}

void KNSkinMesh::ReleaseMeshes() {
  for (auto& node : nodes_) {
    delete node->mesh;
    // Cleared so that a later call, from Build or the destructor, does not delete the part twice.
    node->mesh = nullptr;
  }
}

int32_t KNSkinMesh::Build() {
  animated = 0;
  partCounter = 1;
  const SkinRecord* skin = Skin();
  if (skin == nullptr) return E_FAIL;
  // Parts go before the nodes, because a node holds its part by a raw pointer that clearing nodes_
  // would lose.
  ReleaseMeshes();
  nodes_.clear();
  std::fill(std::begin(bones), std::end(bones), nullptr);
  BuildTree(*skin);
  BuildParts(*skin);
  for (auto& node : nodes_) {
    CMesh* part = node->mesh;
    if (part == nullptr || part->AllBonesBound()) continue;
    LogOncePrintf("Part without its bones dropped: skin %d bone %d\r\n", skinType, part->boneId);
    delete part;
    node->mesh = nullptr;
  }
  return 0;
}

SkinFrame* KNSkinMesh::NewNode(int32_t boneId) {
  // Each node is allocated on its own, so its address stays the same when the vector grows, which
  // bones and the tree links depend on.
  nodes_.push_back(std::make_unique<SkinFrame>());
  SkinFrame* node = nodes_.back()->Init(boneId);
  node->owner = this;
  return node;
}

void KNSkinMesh::BuildTree(const SkinRecord& skin) {
  root = bones[0] = NewNode(0);
  for (const BonePair& pair : skin.bones) {
    // An id past the bone table would write beyond it.
    if (pair.id < 0 || pair.id >= kMaxBones) {
      LogOncePrintf("Bone %d of %s outside the bone table, skipped\r\n", pair.id, skin.prefix);
      continue;
    }
    SkinFrame* node = NewNode(pair.id);
    node->parentId = pair.parent;
    bones[pair.id] = node;
    // The search sees only nodes linked so far, so a parent has to come before its children in
    // skin.bones.
    SkinFrame* parent = pair.parent == -1 || pair.parent == 0 ? root : FindFrameFromRoot(root, pair.parent);
    if (parent == nullptr) continue;  // left unlinked, still animated through the table
    if (parent->firstChild == nullptr) {
      parent->firstChild = node;
    } else {
      // A further child goes in right behind the first: adding A, B and C gives the order A, C, B.
      node->nextSibling = parent->firstChild->nextSibling;
      parent->firstChild->nextSibling = node;
    }
  }
}

SkinFrame* KNSkinMesh::FindNode(int32_t boneId) { return root != nullptr ? FindFrameFromRoot(root, boneId) : nullptr; }
