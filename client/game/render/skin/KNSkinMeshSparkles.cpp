// Skin type 31 glitters while its owner asks for it: every drawn frame four tiny sparks,
// now and then a red one, flare up at the first four bone anchors of the body.
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/world/KNObject.h"
#include "platform/Random.h"

namespace {

constexpr int kSparkleAnchors = 4;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kRed = 0xFFFF1111;

float Jitter() { return static_cast<float>(platform::rand() % 5 - 2) * 0.05f; }

}  // namespace

void KNSkinMesh::ThrowSparkles() {
  if (owner == nullptr) return;
  for (int k = 0; k < kSparkleAnchors; ++k) {
    const int r = platform::rand() % 5;
    auto* spark = new KNEffectBillBoard(0, 500 + r, 0, 0, 0, 0.001f, 0, 80);
    const WorldPoint& anchor = owner->BodyPoints[k];
    spark->x = spark->motionBase[0] = anchor.x + Jitter();
    spark->height = spark->motionBase[1] = anchor.y;
    spark->z = spark->motionBase[2] = anchor.z + Jitter();
    // Additive, rising slowly from where it flares up.
    spark->additiveBlend = 1;
    spark->motionMode = 1;
    spark->motionHeight = 0.05f;
    spark->SetColor(r == 4 ? kRed : kWhite);
    if (!LinkEffect(spark)) delete spark;
  }
}
