// Building a model's body parts: names from the look, geometry from the part cache, each
// part hung on the bone its file names, the weapon slots on the hands.
#include <algorithm>

#include "game/core/Log.h"
#include "game/render/MeshManager.h"
#include "game/render/mesh/ListedTexture.h"
#include "game/render/skin/CMesh.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/render/skin/SkinLogOnce.h"
#include "game/render/skin/SkinPartNames.h"

namespace {

constexpr int kRightWeaponPart = 6, kLeftWeaponPart = 7;
constexpr int kLastSkinWithWeapons = 18;

// The equipment textures that live at fixed places of the model list.
int FixedModelTexture(const std::string& texture) {
  if (texture == "mesh\\LB010101.rnt" || texture == "mesh\\LB010201.rnt") return 1840;
  if (texture == "mesh\\LB010301.rnt") return 1841;
  if (texture == "mesh\\LK010101.rnt" || texture == "mesh\\LK010201.rnt") return 1842;
  if (texture == "mesh\\LK010301.rnt") return 1843;
  return -1;
}

bool HasLetterFlag(uint16_t model) { return model == '_' || model == 'a' || model == 'N' || model == 'L'; }

}  // namespace

CMesh* KNSkinMesh::NewPart(int p, const std::string& texture) {
  auto* part = new CMesh;
  part->owner = this;
  part->glowLevel = std::min<int16_t>(partLevels[p], 15);
  part->glowKind = std::min<int16_t>(partLevels[p + 8], 15);
  if (partMarks[p] >= 't' && partMarks[p] <= '}') part->glowKind = partMarks[p];
  const int fixed = FixedModelTexture(texture);
  part->textureIndex = fixed >= 0 ? fixed : FindListedModelTexture(texture);
  part->costumeFlag = (p == 1 && look[1][0] == 40) || costume != 0 ? 1 : 0;
  part->partFlag = partFlag != 0 ? 1 : 0;
  part->letterFlag = HasLetterFlag(look[p][0]) ? 1 : 0;
  return part;
}

void KNSkinMesh::HangPart(CMesh* part, const std::string& meshName) {
  SkinFrame* node = FindNode(part->boneId);
  if (node == nullptr) {
    LogPrintf("Can't Find Parent Node in ID : %d, MshName : %s\r\n", part->boneId, meshName.c_str());
    delete part;
    return;
  }
  delete node->mesh;  // a second part on one bone replaces the first
  node->mesh = part;
}

void KNSkinMesh::BuildParts(const SkinRecord& skin) {
  // The look holds eight parts; a skin listed with more has nothing to wear on the rest.
  const int partCount = static_cast<int>(std::min<uint32_t>(skin.partCount, kLookPairs));
  for (int p = 0; p < partCount; ++p) {
    if (look[0][0] >= 90 && p > 0 && look[p][0] == 0) continue;
    const PartNameRequest request{skinType, skin.prefix, p, look[p][0], look[p][1], look[0][1], textureVariant, costume};
    const std::optional<PartNames> names = BuildPartNames(request, partCounter);
    if (!names) {
      LogOncePrintf("Part name too long: %s part %d\r\n", skin.prefix, p + 1);
      continue;
    }
    CMesh* part = NewPart(p, names->texture);
    if (skinType <= kLastSkinWithWeapons && (p == kRightWeaponPart || p == kLeftWeaponPart)) {
      part->boneId = p == kRightWeaponPart ? RightHandBone(skinType) : LeftHandBone(skinType);
      if (FindNode(part->boneId) == nullptr) {
        LogOncePrintf("Weapon slot without its hand bone %d: %s\r\n", part->boneId, skin.prefix);
        delete part;
        continue;
      }
      HangPart(part, names->mesh);
      part->AttachSwingTrails();
      continue;
    }
    if (part->LoadMesh(names->mesh) == 0) {
      delete part;
      continue;
    }
    HangPart(part, names->mesh);
  }
  root->LinkParents(root);
}
