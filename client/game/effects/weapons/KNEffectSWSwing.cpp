/*
 * Builds the strip of light that a swung blade leaves behind. While a swing runs, FrameMove turns
 * its age into an animation key, stores the root matrix under that key and rebuilds the strip from
 * the last four chain keys. The world matrix supplies the hilt, the chain keys supply the blade's
 * past rotations, and swingStart, zero when idle, says whether a swing is running. Auras and
 * decorations are handled on the same path but do not need a swing.
 */
#include "game/effects/weapons/KNEffectSWSwing.h"

#include <algorithm>
#include <cstring>

#include "game/effects/FxSwitches.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/bursts/KNEffectSpark2.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/world/KNObject.h"

namespace {

constexpr uint32_t kSwingLength = 1500;  // ms from the swing start to its end
constexpr int32_t kFrostAura = 4;
constexpr int32_t kDefaultFrameTime = 30;  // ms per animation frame
constexpr int kAuraSwitch = 46;
constexpr uint32_t kRefineBoltInterval = 100;  // ms
// The high four bits of the byte are the grade and the low four the level, so 80 is grade 5 at
// level 0 and 144 is grade 9 at level 0.
constexpr uint8_t kFirstRefined = 80, kLastRefined = 144;
constexpr float kRefineBoltWidth = 0.3f, kRefineBoltJitter = 0.13f;

struct LengthFactor {
  int32_t code;
  float factor;
};
constexpr LengthFactor kLengthFactors[] = {
    {1, 1.0f},  {2, 1.0f},  {3, 1.0f},  {11, 1.0f}, {12, 1.0f},  {13, 1.0f},  {21, 1.0f},  {22, 1.0f},
    {23, 1.0f}, {31, 1.0f}, {32, 1.0f}, {33, 1.3f}, {41, 1.0f},  {51, 1.0f},  {61, 1.0f},  {62, 1.0f},
    {63, 1.0f}, {101, 1.0f}, {102, 1.0f}, {103, 1.0f}, {104, 1.0f}, {105, 1.0f}};

// Base colours of the refine grades 5..8; grade 9 comes only with level 0 and has none.
constexpr uint32_t kRefineColours[] = {0x3030FF, 0x00B6B6, 0xB600B6, 0xFF1010};

// The bolt colour of a refine byte: the grade's base colour scaled by level / 17 per
// channel; 0 for a grade without a base colour.
uint32_t RefineColour(uint8_t refine) {
  const int grade = refine / 16, level = refine % 16;
  if (grade < 5 || grade > 8) return 0;
  const uint32_t base = kRefineColours[grade - 5];
  uint32_t packed = 0;
  // Each channel is divided before it is shifted, so no remainder spills into the channel below.
  // Byte 90 is grade 5, level 10: 0x30 becomes 28 and 0xFF becomes 150, giving 0x1C1C96. Level 15
  // is the highest, so the full base colour is not reached.
  for (int shift : {16, 8, 0}) packed |= (base >> shift & 0xFF) * static_cast<uint32_t>(level) / 17 << shift;
  return packed;
}

// Identity is a valid rotation, so a key that has not been recorded yet can still be blended.
void StoreIdentity(float (&keys)[kSwingKeys][16]) {
  const D3DMATRIX identity = D3DMATRIX::Identity();
  for (auto& key : keys) std::memcpy(key, &identity, sizeof key);
}

D3DXMATRIX AsMatrix(const float (&m)[16]) {
  D3DXMATRIX out;
  std::memcpy(&out, m, sizeof m);
  return out;
}

// Takes only the rotation of the key; its translation is lost, and SampleStrip sets the place
// separately.
D3DXQUATERNION KeyRotation(const float (&key)[16]) {
  const D3DXMATRIX m = AsMatrix(key);
  D3DXQUATERNION q;
  D3DXQuaternionRotationMatrix(&q, &m);
  return q;
}

}  // namespace

float BladeLengthFactor(int32_t ownerKindCode) {
  for (const LengthFactor& f : kLengthFactors)
    if (f.code == ownerKindCode) return f.factor;
  // A code missing from the table gives a blade of length 0, which folds the strip into a single
  // point at the hilt.
  return 0;
}

KNEffectSWSwing::KNEffectSWSwing() {
  additiveBlend = 1;
  StoreIdentity(rootKeys);
  StoreIdentity(chainKeys);
  for (int k = 0; k < kSwingStripVertices / 2; ++k) {
    const float f = static_cast<float>(k) / 30.0f;
    // With additive blending black adds nothing, so the strip fades out towards its first, oldest
    // pair.
    const auto grey = static_cast<uint32_t>(f * 255.0f);
    const uint32_t shade = grey << 16 | grey << 8 | grey;
    strip[2 * k] = {0, 0, 0, shade, 1 - f, 1.0f};
    strip[2 * k + 1] = {0, 0, 0, shade, 1 - f, 0.0f};
  }
}

KNEffectSWSwing::~KNEffectSWSwing() { EndEffect(endlessGlow.get()); }

void KNEffectSWSwing::SetColor(uint32_t rgb) {
  colour[0] = static_cast<int32_t>(rgb >> 16 & 0xFF);
  colour[1] = static_cast<int32_t>(rgb >> 8 & 0xFF);
  colour[2] = static_cast<int32_t>(rgb & 0xFF);
}

// SampleSwing and RefineBolt use the model without a check of their own; they rely on FrameMove
// returning early when this is false.
bool KNEffectSWSwing::HasVisibleOwner() const {
  return model != nullptr && model->owner != nullptr && model->owner->visible != 0;
}

// The blade lies along the local z axis with the hilt at 0.
D3DXVECTOR3 KNEffectSWSwing::BladePoint(float along) const {
  const D3DXVECTOR3 local(0, 0, along);
  const D3DXMATRIX m(world);
  D3DXVECTOR3 out;
  D3DXVec3TransformCoord(&out, &local, &m);
  return out;
}

int KNEffectSWSwing::FrameMove(uint32_t) {
  const uint32_t now = EffectClock();
  if (!HasVisibleOwner()) return 0;
  const D3DXVECTOR3 hilt = BladePoint(0);
  x = hilt.x, height = hilt.y, z = hilt.z;
  strip[0].x = hilt.x, strip[0].y = hilt.y, strip[0].z = hilt.z;
  // Fire wins over frost when both are set, and with the switch off there is neither.
  const int32_t mode = FxIsEffectEnabled(kAuraSwitch) == 0 ? 0 : fireAuraFlag == 1 ? 1 : auraKind == kFrostAura ? 2 : 0;
  if (mode != 0 && g_HideEffects == 0) {
    EmitBladeAura(mode, now);
  } else {
    auraMode = 0;
    auraGlow = nullptr;
  }
  Decorate(now);
  if (swingStart == 0) {
    // The frost aura belongs to a swing, so it is dropped when none is running; the fire flag is
    // left alone.
    if (auraKind == kFrostAura) auraKind = 0;
    return 1;
  }
  if (suppressFlag == 1) return 1;
  SampleSwing(now);
  return 1;
}

void KNEffectSWSwing::SampleSwing(uint32_t now) {
  // The unsigned difference makes a clock that reads earlier than the start look far too old,
  // which ends the swing.
  const uint32_t elapsed = now - swingStart;
  if (elapsed > kSwingLength) {
    swingStart = 0;
    if (auraKind == kFrostAura) auraKind = 0;
    glowMode = 0;
    return;
  }
  // Frame times come from the motion table file: none, or a negative one, counts as the
  // default (a negative tick would index the keys before their start).
  const int32_t frameTime = model->frameTime > 0 ? model->frameTime : kDefaultFrameTime;
  // There are 100 ticks to a key. At the default 30 ms per frame a tick is one millisecond; at 60
  // ms per frame an age of 1000 gives tick 500 and key 5.
  const auto tick = static_cast<int32_t>(static_cast<float>(elapsed) * (30.0f / static_cast<float>(frameTime)));
  const int32_t key = tick / 100;
  const int32_t lastDrawn = keyCount - 6;
  // Stored before the sampling, which reads the root matrix of this same key. The bound matters
  // because a short frame time can push the key far beyond the array.
  if (key < kSwingKeys - 1) std::memcpy(rootKeys[key], rootMatrix, sizeof rootMatrix);
  // The strip looks back three keys, so sampling at a lower key would come too close to the start
  // of the array or before it.
  if (key > 3 && key < 24) {
    drawFlag = 1;
    SampleStrip(tick, key);
    RefineBolt(now);
  }
  // Key 4 is sampled but not shown. With 20 keys the strip shows from key 5 to 14, and from key 16
  // on the recorded keys are wiped.
  if (key < 5 || key > lastDrawn) drawFlag = 0;
  if (key > lastDrawn + 1) ResetKeys();
}

void KNEffectSWSwing::SampleStrip(int32_t tick, int32_t key) {
  const D3DXQUATERNION q[4] = {KeyRotation(chainKeys[key - 3]), KeyRotation(chainKeys[key - 2]),
                               KeyRotation(chainKeys[key - 1]), KeyRotation(chainKeys[key])};
  const float blade = BladeLengthFactor(ownerKindCode) * bladeLength;
  const D3DXMATRIX weapon = AsMatrix(weaponMatrix), root = AsMatrix(rootKeys[key]), place(world);
  const int32_t base = 100 * key;
  for (int k = 0; k < kSwingStripVertices / 2; ++k) {
    // The pairs run from 2.5 keys to 1.3 keys behind the tick, between the last four keys.
    const int32_t a = tick - 250 + 8 * k;
    // Picks the two keys around the pair's time. At tick 570 the first pair lies at 320, so span
    // is 1 and t is 0.2, a fifth of the way from key 3 to key 4.
    const int span = a < base - 200 ? 0 : a < base - 100 ? 1 : 2;
    const float t = static_cast<float>(a - (base - 300 + 100 * span)) / 100.0f;
    D3DXQUATERNION r;
    D3DXQuaternionSlerp(&r, &q[span], &q[span + 1], t);
    D3DXMATRIX rotation;
    D3DXMatrixRotationQuaternion(&rotation, &r);
    D3DXMATRIX m = weapon * rotation * root;
    // The translation is replaced by the current one, so every hilt vertex lands on the same point
    // and only the tips fan out along the past swing.
    m(3, 0) = place(3, 0), m(3, 1) = place(3, 1), m(3, 2) = place(3, 2);
    const D3DXVECTOR3 hilt(0, 0, 0), tip(0, 0, blade);
    D3DXVECTOR3 h, e;
    D3DXVec3TransformCoord(&h, &hilt, &m);
    D3DXVec3TransformCoord(&e, &tip, &m);
    // Grey rises from 0 at the oldest pair to at most 180, and the texture coordinate runs the
    // opposite way.
    const float f = std::min(1.0f, static_cast<float>(2 * k) / 30.0f);
    const auto grey = static_cast<uint32_t>(f * 180.0f);
    const uint32_t shade = grey << 16 | grey << 8 | grey;
    strip[2 * k] = {h.x, h.y, h.z, shade, 1 - f, 1.0f};
    strip[2 * k + 1] = {e.x, e.y, e.z, shade, 1 - f, 0.2f};
  }
}

void KNEffectSWSwing::RefineBolt(uint32_t now) {
  if (refineByte < kFirstRefined || refineByte > kLastRefined || g_HideEffects != 0) return;
  if (now - lastRefineBolt <= kRefineBoltInterval) return;
  const uint32_t boltColour = RefineColour(refineByte);
  if (TreeNode* owner = model->owner) {
    const float reachA = glowMode == 2 || glowMode == 4 ? bladeLength : 0.0f;
    if (auto* bolt = CreateEffect<KNEffectSpark2>(owner, boneId, bladeLength, boltColour,
                                                  static_cast<int32_t>(boltColour), kRefineBoltWidth, reachA))
      bolt->jitter = kRefineBoltJitter;
  }
  // Noted even when no bolt could be made, so the next attempt waits out the interval as well.
  lastRefineBolt = now;
}

// Keeps the rotations of this swing from being blended into the first strips of the next one.
void KNEffectSWSwing::ResetKeys() {
  StoreIdentity(rootKeys);
  StoreIdentity(chainKeys);
}
