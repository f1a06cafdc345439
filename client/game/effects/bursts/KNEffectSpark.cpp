/*
 * Builds a lightning bolt from separate billboard effects and then moves those pieces instead of
 * drawing. The constructor creates the ribbons, and the decals when a character is followed; after
 * that each FrameMove reads the end point again, has JaggedPoints shake the line and hands the
 * points to SetRibbons. The pieces are held through links that can turn null, so they are tested
 * at each use.
 */
#include "game/effects/bursts/KNEffectSpark.h"

#include "game/core/net/PlaySoundIndex.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/billboards/KNEffectBillBoard3.h"
#include "game/effects/decals/KNShade.h"
#include "platform/Random.h"

namespace {

constexpr int kRibbonTexture = 128, kDecalTexture = 7, kCrackleSound = 178;
constexpr uint32_t kPieceLife = 1000;  // ms: ribbons and decals outlive the bolt a little

void Lerp(const float a[3], const float b[3], float t, float out[3]) {
  for (int c = 0; c < 3; ++c) out[c] = a[c] + (b[c] - a[c]) * t;
}

}  // namespace

void JaggedPoints(const float from[3], const float to[3], float jitter, float points[kSparkSegments + 1][3]) {
  // Amplitudes (5 - i) x 0.15 above 0.3 count as 0.5: 0.5, 0.5, 0.5, then 0.3.
  static constexpr float kAmplitudes[kSparkSegments - 1] = {0.5f, 0.5f, 0.5f, 0.3f};
  points[0][0] = from[0], points[0][1] = from[1], points[0][2] = from[2];
  for (int i = 0; i < kSparkSegments - 1; ++i) {
    float* q = points[i + 1];
    Lerp(from, to, static_cast<float>(i + 1) / kSparkSegments, q);
    // rand() % 9 - 5 gives -5..3, so at amplitude 0.5 and jitter 1 a coordinate moves by -2.5 to
    // 1.5 units, and at 0.3 by -1.5 to 0.9.
    for (int c = 0; c < 3; ++c) q[c] += static_cast<float>(platform::rand() % 9 - 5) * kAmplitudes[i] * jitter;
  }
  float* last = points[kSparkSegments];
  last[0] = to[0], last[1] = to[1], last[2] = to[2];
}

void SetRibbons(SparkRibbons& ribbons, const float points[kSparkSegments + 1][3]) {
  for (int i = 0; i < kSparkSegments; ++i) {
    KNEffectBillBoard3* ribbon = ribbons[i].get();
    if (ribbon == nullptr) continue;
    const float* a = points[i];
    const float* b = points[i + 1];
    ribbon->SetEndpoints(a[0], a[1], a[2], b[0], b[1], b[2]);
  }
}

KNEffectSpark::KNEffectSpark(const float start_[3], TreeNode* followed, const float end[3], uint32_t ribbonColour_,
                             uint32_t decalColour_, int32_t, float width_, int32_t, float firstFraction)
    : width(width_), ribbonColour(ribbonColour_), decalColour(decalColour_), start(EffectClock()),
      startPoint{start_[0], start_[1], start_[2]}, endPoint{end[0], end[1], end[2]} {
  Target = followed;
  x = start_[0], height = start_[1], z = start_[2];
  // Has to run before the ribbons are made, since it replaces endPoint with the character's
  // position.
  FollowEnd();
  const float size = width * 0.8f;
  float from[3] = {startPoint[0], startPoint[1], startPoint[2]};
  for (int i = 0; i < kSparkSegments; ++i) {
    float to[3];
    // With the default 0.2 the pieces end at 0.2, 0.2, 0.4, 0.6 and 0.8 of the way; the first
    // FrameMove spreads them over the whole line.
    Lerp(startPoint, endPoint, i == 0 ? firstFraction : static_cast<float>(i) / kSparkSegments, to);
    ribbons[i] = CreateEffect<KNEffectBillBoard3>(from[0], from[1], from[2], to[0], to[1], to[2], kRibbonTexture,
                                                  ribbonColour, kPieceLife, size, size);
    if (KNEffectBillBoard3* ribbon = ribbons[i].get()) ribbon->additiveBlend = 1;
    if (followed != nullptr) {
      auto* decal = new KNShade(3, kDecalTexture, 1.0f);
      decal->additiveBlend = 1;
      decal->SetColor(decalColour);
      decal->SetPosition(to[0], to[2]);
      decal->life = static_cast<int32_t>(kPieceLife);
      // A decal that could not be linked still belongs to this constructor, which frees it;
      // decals[i] then stays null.
      if (LinkEffect(decal))
        decals[i] = decal;
      else
        delete decal;
    }
    from[0] = to[0], from[1] = to[1], from[2] = to[2];
  }
  if (followed != nullptr) PlaySoundIndexIfIdle(kCrackleSound);
}

// Without a target, or when its position can't be read, endPoint keeps its last value and the bolt
// goes on striking there.
void KNEffectSpark::FollowEnd() {
  float fx = 0, fh = 0, fz = 0;
  if (Target == nullptr || !NodePosition(Target, &fx, &fh, &fz)) return;
  endPoint[0] = fx, endPoint[1] = fh + 1.0f, endPoint[2] = fz;
}

int KNEffectSpark::FrameMove(uint32_t) {
  const uint32_t now = EffectClock();
  KNEffect::IsVisible();
  // The unsigned difference stays right when the clock wraps past zero.
  if (life != 0 && now - start > life) {
    EndEffect(this);
    return 1;
  }
  FollowEnd();
  float points[kSparkSegments + 1][3];
  JaggedPoints(startPoint, endPoint, jitter, points);
  SetRibbons(ribbons, points);
  if (Target == nullptr) return 1;
  // Each decal sits under the middle of its ribbon; only x and z are passed because SetPosition
  // takes the height from the ground.
  for (int i = 0; i < kSparkSegments; ++i)
    if (KNShade* decal = decals[i].get())
      decal->SetPosition((points[i][0] + points[i + 1][0]) / 2, (points[i][2] + points[i + 1][2]) / 2);
  return 1;
}
