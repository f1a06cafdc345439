/*
 * Flies a blade along the line from the caster's point through the target and beyond. The
 * constructor fixes the travel time and creates the glow and, for two kinds, three billboards.
 * FrameMove turns age into progress, lets the target point follow its object, then places the
 * blade and its pieces, so Render draws from the values of the last update. The pieces are held
 * through links that can be empty, hence the null tests before use.
 */
#include "game/effects/skills/KNSkillDoubleSwing.h"

#include <cmath>

#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/decals/KNShade.h"
#include "game/effects/meshes/EffectMeshVertices.h"
#include "game/effects/skills/KNSkillFire.h"
#include "game/effects/skills/SkillPieces.h"
#include "game/render/RenderDevice.h"
#include "game/render/mesh/KNMesh.h"
#include "platform/Random.h"

namespace {

constexpr int kSound = 160, kBladeTexture = 91;
constexpr uint32_t kMsPerUnit = 300, kReachTime = 125;

struct Look {
  int32_t decalGrid;
  uint32_t decalColour;
  int32_t mesh;
  uint32_t firstColour, thirdColour;  // the billboards of kinds 2 and 3
  uint32_t meshColour, trailColour;
  float scaleXZ, scaleY;  // 0: the mesh's own
};
constexpr Look kLooks[5] = {
    {3, 0x00005533, 702, 0, 0, 0xFFAAAAAA, 0xFFAAFFEE, 1.5f, 1.5f},
    {5, 0x00770000, 702, 0, 0, 0xFFFF0000, 0xFFFF9999, 5.0f, 2.0f},
    {3, 0x00003355, 12, 0xFF55EEFF, 0x33003344, 0xFFAAAAAA, 0xFFFFFFFF, 0, 0},
    {3, 0x00553355, 702, 0xFFFF55EE, 0x33440033, 0xFFAAAAAA, 0xFFFFFFFF, 0, 0},
    {0, 0x00770000, 702, 0, 0, 0xFFDD4400, 0xFFFFFFFF, 5.8f, 3.0f},
};

bool HasBillboards(int32_t kind) {
  return kind == 2 || kind == 3;
}

}  // namespace

// An unknown kind becomes 0 here, which keeps the later kLooks[kind] lookups inside the table.
KNSkillDoubleSwing::KNSkillDoubleSwing(const float from_[3], const float to[3], int32_t kind_,
                                       TreeNode* followed)
    : start(EffectClock()),
      from{from_[0], from_[1], from_[2]},
      target{to[0], to[1], to[2]},
      kind(kind_ >= 0 && kind_ < 5 ? kind_ : 0) {
  x = from[0], height = from[1], z = from[2];
  PlayEffectSound(kSound);
  travelTime = FlightTime(WholeUnits(PointDistance(from, target)) * kMsPerUnit, true);
  const Look& look = kLooks[kind];
  meshIndex = look.mesh;
  decal = AddSkillDecal(look.decalGrid, look.decalColour);
  Target = followed;
  if (!HasBillboards(kind)) return;
  const struct {
    int32_t texture;
    PieceSize size;
    uint32_t argb;
  } boards[3] = {{56, 1.0f, look.firstColour},
                 {2, 0.5f, 0xFFFFFFFF},
                 {60, {2.5f, 2.0f, 2.5f}, look.thirdColour}};
  // The boards start half a unit below the target; FrameMove moves them onto the blade.
  for (int i = 0; i < 3; ++i) {
    KNEffectBillBoard* b = AddSkillBillboard(boards[i].texture, 0, boards[i].size, 0, target[0],
                                             target[1] - 0.5f, target[2]);
    if (b == nullptr) continue;
    b->colourCurve = 0;
    b->SetColor(boards[i].argb);
    billboards[i] = b;
  }
}

KNSkillDoubleSwing::~KNSkillDoubleSwing() {
  if (kind == 4 && FollowUpsAllowed())
    CreateEffect<KNSkillFire>(target, 0, static_cast<TreeNode*>(nullptr), 0xFFFFFFFFu, 0x22331100u);
  for (auto& b : billboards) EndEffect(b.get());
  EndEffect(decal.get());
}

KNMesh* KNSkillDoubleSwing::Mesh() const {
  return SkillMesh(meshIndex, kSkillEffectTextures);
}

int KNSkillDoubleSwing::IsVisible() {
  const KNMesh* mesh = Mesh();
  scale = mesh != nullptr ? mesh->extent : 1.0f;
  return KNEffect::IsVisible();
}

float KNSkillDoubleSwing::Progress(uint32_t now) const {
  // The target lies at a third (kind 4) or a quarter of the travel; past 125 ms of a long
  // throw the time is warped so the swing reaches it at 125 ms and flies on at its speed.
  const uint64_t onTarget = kind == 4 ? travelTime / 3 : travelTime / 4;
  // 64 bits keep age * onTarget from wrapping. With a travel time of 2400 and kind 0, onTarget is
  // 600: an age of 50 becomes 240 (progress 0.1), and 125 becomes 600 (progress 0.25, the target).
  uint64_t age = now - start;
  if (onTarget > kReachTime)
    age = age < kReachTime ? age * onTarget / kReachTime : age + onTarget - kReachTime;
  return static_cast<float>(static_cast<double>(age) / travelTime);
}

// Past half way the object is let go and the target point keeps its last place. Until then a
// moving object swings the whole line, since the start point stays fixed.
void KNSkillDoubleSwing::Follow() {
  if (progress > 0.5f) Target = nullptr;
  if (Target != nullptr) FollowedTarget(Target, target);
}

int KNSkillDoubleSwing::FrameMove(uint32_t) {
  const uint32_t now = EffectClock();
  KNMesh* mesh = Mesh();
  if (mesh == nullptr || IsVisible() != 1) return 0;
  RecolourEffectMesh(*mesh, kLooks[kind].meshColour);
  mesh->textureIndices[0] = kBladeTexture;
  progress = Progress(now);
  Follow();
  yaw = std::atan2(target[0] - from[0], target[2] - from[2]) - kEffectPi / 2;
  // The remainder keeps the float small and wraps after exactly one turn.
  if (kind == 2) spin = 2 * kEffectPi * static_cast<float>(now % 1000) / 1000;
  if ((kind == 4 && progress > 0.5f) || progress >= 1) {
    EndEffect(this);
    return 1;
  }
  // The swing passes the target and flies on.
  const float beyond = kind == 4 ? 2.0f : 3.0f, p = progress;
  // The end point lies beyond the target: for kind 0 the sum is from + 4p(target - from), which
  // meets the target at p = 0.25; for kind 4 it is from + 3p(target - from), which meets it at a
  // third.
  float* at[3] = {&x, &height, &z};
  for (int c = 0; c < 3; ++c)
    *at[c] = from[c] * (1 - p) + (target[c] + beyond * (target[c] - from[c])) * p;
  for (auto& link : billboards)
    if (KNEffectBillBoard* b = link.get()) b->x = x, b->height = height, b->z = z;
  if (KNShade* d = decal.get()) d->SetPosition(x, z);
  SpawnTrail(now);
  return 1;
}

void KNSkillDoubleSwing::SpawnTrail(uint32_t now) {
  if (kind == 3 || trailOff != 0 || now - lastTrailTime <= 100) return;
  const float size = 0.3f + 0.2f * static_cast<float>(platform::rand() % 5);
  if (KNEffectBillBoard* b = AddSkillBillboard(0, 1000, size, 0.001f, x, height - 0.5f, z)) {
    b->anchorBottom = 1;
    b->SetColor(kLooks[kind].trailColour);
  }
  lastTrailTime = now;
}

int KNSkillDoubleSwing::Render() {
  RenderDevice* device = g_RenderDevice;
  // Progress is 0 until the first full update, so nothing is drawn before FrameMove has coloured
  // the mesh.
  if (progress < 0.05f || device == nullptr) return 1;
  KNMesh* mesh = Mesh();
  if (mesh == nullptr) return 1;
  SetEffectBlendStates(*device, true, D3DCULL_NONE, false);
  const Look& look = kLooks[kind];
  if (look.scaleXZ != 0) mesh->scaleXZ = look.scaleXZ, mesh->scaleY = look.scaleY;
  // Kind 3 shows its billboards in place of a blade, yet still needs the mesh, without which
  // FrameMove returns early.
  if (kind != 3) mesh->RenderAt(x, height, z, yaw, spin, kEffectPi / 2, 0, 0);
  if (KNShade* d = decal.get()) d->RenderDecal();
  RestoreQuadStates(*device, true);
  return 1;
}
