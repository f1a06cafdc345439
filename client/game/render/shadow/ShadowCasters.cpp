// What is drawn into the shadow mask: the characters near the focus (the local player
// always, the others nearest first up to the quality's limit, last frame's casters kept
// against slightly nearer newcomers) and, at the highest quality, the scenery.
#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "game/characters/KNHuman.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/decals/KNShade.h"
#include "game/render/MeshManager.h"
#include "game/render/RenderDevice.h"
#include "game/render/mesh/KNMesh.h"
#include "game/render/shadow/ShadowMap.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/world/objects/KNHouse.h"
#include "game/world/objects/KNObjectContainer.h"
#include "game/world/scenery/KNTree.h"

namespace {

constexpr float kGroundTolerance = 0.3f;  // higher above the ground: jumping, flying, on a roof
constexpr float kKeepBonus = 1.0f;        // last frame's casters rank this much nearer
constexpr float kTreeReach = 8.0f;        // a tree's extent beyond its root, world units
constexpr float kMaxObjectReach = 40.0f;  // a house's or plain object's, at most

void SetCasterAlphaTest(RenderDevice& device) {
  device.SetRenderState(D3DRS_ALPHATESTENABLE, 1);
  device.SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  device.SetRenderState(D3DRS_ALPHAREF, device.bitsPerPixel == 32 ? 170 : 255);
}

bool IsRemoved(const KNHuman& human) { return human.RemovedTime != 0 || human.Removed != 0; }

// Characters that never cast: out of view, concealed, invisible (unless revealed), and the
// classes and looks drawn as spirits.
bool CastsShadow(const KNHuman& human, const KNHuman* player, bool playerReveals) {
  if (IsRemoved(human) || human.skinMesh == nullptr || human.visible != 1) return false;
  if (human.Concealed == 1) return false;
  if (human.Invisible == 1 && &human != player && !playerReveals) return false;
  if (human.ClassCode == 45) return false;
  const uint16_t lookWord14 = human.LookParts[7].Mesh;
  return lookWord14 != 2888 && lookWord14 != 2889;
}

// Standing on the ground: at most 0.3 above the highest corner of its 2-unit cell.
bool OnTheGround(const KNHuman& human) {
  const float gx = std::floor(human.x / 2.0f) * 2.0f, gz = std::floor(human.z / 2.0f) * 2.0f;
  const float highest = std::max({KNShade::GroundHeightAt(gx, gz), KNShade::GroundHeightAt(gx + 2, gz),
                                  KNShade::GroundHeightAt(gx, gz + 2), KNShade::GroundHeightAt(gx + 2, gz + 2)});
  return human.height <= highest + kGroundTolerance;
}

// Whether a point with that reach lies on the light's square (light space spans -1..1).
bool OnTheMap(const ShadowProjection& p, const KNObject& object, float reach) {
  const D3DXMATRIX& m = p.ViewProj;
  const float lx = object.x * m._11 + object.height * m._21 + object.z * m._31 + m._41;
  const float ly = object.x * m._12 + object.height * m._22 + object.z * m._32 + m._42;
  const float limit = reach / p.LightRadius + 1.0f;
  return std::fabs(lx) <= limit && std::fabs(ly) <= limit;
}

}  // namespace

void DrawSkinMeshCaster(KNSkinMesh* mesh) {
  if (mesh == nullptr || mesh->animated == 0 || mesh->root == nullptr || g_RenderDevice == nullptr) return;
  mesh->root->UpdateTransforms(D3DMATRIX::Identity());
  mesh->root->Render();
  g_RenderDevice->SetTexture(1, nullptr);
}

void ShadowMap::AddCaster(KNHuman* human) {
  if (human->Mounted == 1) DrawSkinMeshCaster(human->MountMesh);
  DrawSkinMeshCaster(human->skinMesh);
  if (human->Side > 0) DrawSkinMeshCaster(human->CapeMesh);
  Casters.push_back(human);
}

void ShadowMap::CollectHumanCasters(float focusX, float focusZ, float radius, int32_t maxCasters) {
  KNScene* scene = g_CurrentScene;
  if (scene == nullptr || scene->CharacterGroup == nullptr) return;
  KNHuman* player = scene->Player;
  const bool playerReveals = player != nullptr && player->AffectFlag8 != 0;
  SetCasterAlphaTest(*g_RenderDevice);

  Candidates.clear();
  bool playerSeen = false;
  for (TreeNode* node = scene->CharacterGroup->FirstChild; node != nullptr; node = node->NextSibling) {
    auto* human = dynamic_cast<KNHuman*>(node);
    if (human == nullptr || !CastsShadow(*human, player, playerReveals)) continue;
    const float dx = human->x - focusX, dz = human->z - focusZ;
    const float distanceSq = dx * dx + dz * dz;
    if (distanceSq > radius * radius || !OnTheGround(*human)) continue;
    if (human == player)
      playerSeen = true;  // always casts, outside the limit
    else
      Candidates.push_back({human, distanceSq, 0.0f});
  }
  if (maxCasters >= 0 && Candidates.size() > static_cast<size_t>(maxCasters)) {
    for (Candidate& c : Candidates) {
      const bool keptFromLastFrame =
          std::find(PreviousCasters.begin(), PreviousCasters.end(), c.human) != PreviousCasters.end();
      c.ranking = std::sqrt(c.distanceSq) - (keptFromLastFrame ? kKeepBonus : 0.0f);
    }
    std::nth_element(Candidates.begin(), Candidates.begin() + maxCasters, Candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.ranking < b.ranking; });
    Candidates.resize(static_cast<size_t>(maxCasters));
  }
  if (playerSeen) AddCaster(player);
  for (const Candidate& c : Candidates) AddCaster(c.human);
}

void StaticCasterCache::Reset() {
  Container = nullptr;
  ObjectArray = nullptr;
  ContainerSerial = 0;
  ObjectCount = -1;
  List.clear();
}

void StaticCasterCache::Refresh(KNObjectContainer* container) {
  if (container == nullptr) {
    Reset();
    return;
  }
  const int32_t count = std::min(container->recordCount, kStaticCasterLimit);
  if (container == Container && container->serial == ContainerSerial && container->objects == ObjectArray &&
      count == ObjectCount)
    return;
  List.clear();
  Container = container;
  ContainerSerial = container->serial;
  ObjectArray = container->objects;
  ObjectCount = count;
  for (int32_t i = 0; i < count; ++i) {
    KNObject* object = container->objects[i];
    if (object == nullptr) continue;
    if (auto* tree = dynamic_cast<KNTree*>(object))
      List.push_back({object, tree});
    else if (typeid(*object) == typeid(KNHouse) || typeid(*object) == typeid(KNObject))
      List.push_back({object, nullptr});
  }
}

void ShadowMap::DrawStaticCasters() {
  if (g_HideScenery == 1 || g_MeshManager == nullptr || g_CurrentScene == nullptr) return;
  RenderDevice& device = *g_RenderDevice;
  for (size_t slot = 0; slot < StaticCaches.size(); ++slot) {
    StaticCasterCache& cache = StaticCaches[slot];
    cache.Refresh(g_CurrentScene->FieldObjects[slot]);
    for (const StaticCasterCache::Entry& entry : cache.List) {
      KNObject& object = *entry.object;
      if (object.Removed != 0 || object.hidden == 1 || object.specialArea == 1 || object.type == -1) continue;
      if (object.IsInActiveArea() == 0) continue;
      if (entry.tree != nullptr) {
        if (object.skinMesh == nullptr || !OnTheMap(Projection, object, kTreeReach)) continue;
        SetCasterAlphaTest(device);
        object.skinMesh->Render(0.0f, 1.0f, 0.0f);
        device.device->SetVertexShader(nullptr);
        continue;
      }
      // Far objects are culled at the largest reach before their mesh is fetched.
      if (!OnTheMap(Projection, object, kMaxObjectReach)) continue;
      KNMesh* mesh = g_MeshManager->GetMesh(static_cast<uint32_t>(object.type), 0, kObjectMeshLife);
      if (mesh == nullptr || !OnTheMap(Projection, object, std::clamp(mesh->radius, 2.0f, kMaxObjectReach)))
        continue;
      device.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
      device.SetRenderState(D3DRS_ALPHATESTENABLE, 1);
      mesh->RenderAt(object.x, object.height, object.z, object.angle, 0, 0, 0, 0);
    }
  }
}
