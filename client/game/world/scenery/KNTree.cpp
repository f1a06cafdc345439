// Trees: model, lighting, side look and sparks.
#include "game/world/scenery/KNTree.h"

#include "game/core/TimerManager.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/field/KNFieldScene.h"
#include "game/render/RenderDevice.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/windows/options/OptionGlobals.h"
#include "platform/Random.h"

namespace {

constexpr int32_t kTreeFrameTime = 80;
constexpr uint32_t kSparkInterval = 1000;
constexpr int32_t kFirstSparkingType = 363, kLastSparkingType = 367;

struct SparkLook {
  float lift;
  uint32_t colour;
};
constexpr SparkLook kSparks[3] = {{1.6f, 0x00008822}, {1.4f, 0x00884400}, {1.4f, 0x00770000}};

bool IsSideTree(int32_t type) { return type == 354 || type == 377 || type == 378; }

}  // namespace

// Deletes the old model along with the old look, so the tree has none until InitObject runs again;
// FollowFieldSide makes that call itself.
void KNTree::SetTreeType(int32_t treeType) {
  type = treeType;
  delete skinMesh;
  skinMesh = nullptr;
  lastSpark = 0;
  // Neighbouring types share a skin: 331 and 332 both give 63, and 353 and 354 both give 72. Types
  // outside the two ranges keep the skin they had.
  if (treeType >= 331 && treeType <= 342) skinType = (treeType - 331) / 2 + 63;
  if (treeType >= 351 && treeType <= 400) skinType = (treeType - 351) / 2 + 71;
  look = {};
  // Tells apart the types that share a skin: 361 and 362 both have skin 76, but 361 takes the
  // second texture and 362 the second mesh.
  if (treeType == 342 || treeType == 362) look.SetPart0(1, 0);
  if (treeType == 354 || treeType == 361 || treeType == 373 || treeType == 375 || treeType == 377) look.SetPart0(0, 1);
}

int KNTree::InitObject() {
  if (skinMesh == nullptr) {
    skinMesh = NewSceneryModel(*this, look);
    skinMesh->frameTime = kTreeFrameTime;
    skinMesh->Build();
  }
  return 1;
}

void KNTree::SetPositionAlias(float px, float pheight, float pz) {
  SetPosition(px, pheight, pz);
  SetGroundColor(px + 2, pz - 2, 0);  // the tree's shade
}

void KNTree::FollowFieldSide() {
  const auto* field = dynamic_cast<const KNFieldScene*>(g_CurrentScene);
  if (field == nullptr || field->Kind != kKindField || !IsSideTree(type)) return;
  const int32_t wanted = field->FieldSideMark == 7 ? 378 : field->FieldSideMark == 8 ? 377 : 354;
  // The model is deleted and built again just when the wanted type differs, not on each drawn
  // frame.
  if (type == wanted) return;
  SetTreeType(wanted);
  InitObject();
  SetAngleAlias(0, angle, 0);
  SetPositionAlias(x, height, z);
}

int KNTree::Render() {
  if (g_HideScenery != 0 || !InNearArea(*this)) return 0;
  RenderDevice* device = g_RenderDevice;
  if (skinMesh == nullptr || visible == 0 || device == nullptr) return 1;
  device->SetRenderState(D3DRS_ALPHAREF, SceneryAlphaRef());
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  // Has to come before the draw, since it may delete the model and make another; the pointer is
  // therefore tested again below.
  FollowFieldSide();
  if (skinMesh != nullptr) DrawSceneryModel(*skinMesh);
  return 1;
}

// The type must lie within 363..367, as FrameMove checks: it indexes the look table in pairs, 363
// and 364 giving 0, 365 and 366 giving 1, and 367 giving 2.
void KNTree::ThrowSpark(uint32_t now) {
  const SparkLook& spark = kSparks[(type - kFirstSparkingType) / 2];
  auto* board = new KNEffectBillBoard(0, 1500, 0.01f, 0.1f, 0.01f, 0.001f, 1, 80);
  const int r1 = platform::rand(), r2 = platform::rand();
  // For a non-negative random number the remainder less 5 runs from -5 to 4, so the spark starts
  // between 0.25 below and 0.2 above the tree's x.
  board->x = x + static_cast<float>(r2 % 10 - 5) * 0.05f;
  board->height = height + spark.lift;
  board->z = z + static_cast<float>(r1 % 10 - 5) * 0.05f;
  board->additiveBlend = 1;
  board->motionMode = 1;
  board->motionHeight = 2.0f;
  board->SetColor(spark.colour);
  // A board that LinkEffect refuses is still owned here and is freed. The time is noted either
  // way, so a refused spark also waits out the interval.
  if (!LinkEffect(board)) delete board;
  lastSpark = now;
}

int KNTree::FrameMove(uint32_t) {
  if (!InNearArea(*this)) return 0;
  if (skinMesh == nullptr || IsInViewRange() == 0) return 1;
  const uint32_t now = g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0;
  const D3DCOLORVALUE g = GroundColourAt(x, z), s = SunColour();
  // With a sun red of 0.7 on white ground the result is 0.42 + 0.4 = 0.82. Alpha comes from the
  // ground alone.
  SetSunlitMaterial(*skinMesh, {0.6f * s.r + 0.4f * g.r, 0.6f * s.g + 0.4f * g.g, 0.6f * s.b + 0.4f * g.b, g.a});
  skinMesh->FrameMove();
  const uint32_t frame = skinMesh->currentKeyFrame;
  // Several frames can fall within key frames 7..11, so the interval keeps them from throwing a
  // spark each. The unsigned difference stays right when the clock wraps.
  if (type >= kFirstSparkingType && type <= kLastSparkingType && frame >= 7 && frame <= 11 &&
      now - lastSpark > kSparkInterval)
    ThrowSpark(now);
  return 1;
}
