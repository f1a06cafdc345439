// Playing motions: the key frames of the current motion interpolated in quarter steps on
// the server clock, the cross-fade from the previous motion, the weapon trails' hand
// matrices, and the placement of the root.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "game/core/TimerManager.h"
#include "game/effects/weapons/KNEffectSWSwing.h"
#include "game/render/MeshManager.h"
#include "game/render/RenderDevice.h"
#include "game/render/ShadowCasterPass.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/world/KNObject.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;
// A step is a quarter of a key frame, so the cross-fade spans two and a half key frames: 300 clock
// units at the default frame time of 30.
constexpr uint32_t kCrossFadeSteps = 10;
constexpr uint32_t kMaxBonesPerFrame = 100;
constexpr float kLowFrameRate = 10.0f;
constexpr int32_t kDefaultFrameTime = 30;
constexpr int kHeldSkin = 49;  // plays two frames less than its table says

uint32_t ServerTime() { return g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0; }

// Element-wise a x wa + b x wb.
D3DXMATRIX Blend(const D3DXMATRIX& a, float wa, const D3DXMATRIX& b, float wb) {
  D3DXMATRIX m;
  for (int e = 0; e < 16; ++e) m.Data()[e] = a.Data()[e] * wa + b.Data()[e] * wb;
  return m;
}

// Rotation by spherical interpolation from the current key's quaternion towards the
// previous one, translation blended linearly.
D3DXMATRIX BlendRotation(const D3DXMATRIX& current, const D3DXQUATERNION& qc, const D3DXMATRIX& previous,
                         const D3DXQUATERNION& qp, float towardsPrevious) {
  D3DXQUATERNION q;
  // Slerp at 0 gives the current rotation and at 1 the previous one. The matrix built from it has
  // no translation, so the fourth row is filled in separately.
  D3DXQuaternionSlerp(&q, &qc, &qp, towardsPrevious);
  D3DXMATRIX m;
  D3DXMatrixRotationQuaternion(&m, &q);
  const float wc = 1.0f - towardsPrevious;
  m._41 = current._41 * wc + previous._41 * towardsPrevious;
  m._42 = current._42 * wc + previous._42 * towardsPrevious;
  m._43 = current._43 * wc + previous._43 * towardsPrevious;
  m._44 = current._44;
  return m;
}

bool LowFrameRate() { return g_RenderDevice != nullptr && g_RenderDevice->measuredFrameRate < kLowFrameRate; }

}  // namespace

const D3DXMATRIX* KNSkinMesh::Key(const SkinRecord& skin, uint64_t key) const {
  // Keys are 64-bit so that a large offset cannot wrap back into the table. A key past the end
  // gives null, and callers must handle that.
  return key < skin.keyMatrices.size() ? &skin.keyMatrices[key] : nullptr;
}

void KNSkinMesh::FrameMove() {
  const uint32_t now = ServerTime();
  if (frameTime == 0) frameTime = kDefaultFrameTime;
  const SkinRecord* skin = Skin();
  // This and the early returns below leave the local matrices as they were and do not set
  // animated, so a model that never had a pose stays undrawn.
  if (skin == nullptr || currentMotion < 0 || currentMotion >= kMaxMotions) return;
  uint32_t frames = skin->frameCounts[static_cast<size_t>(currentMotion)];
  // Two less than one or two frames would wrap to billions: no frames, the pose stays.
  if (skinType == kHeldSkin) frames = frames > 2 ? frames - 2 : 0;
  if (frames == 0) return;
  // With 5 key frames the loop is 20 steps. Elapsed step 47 becomes step 7: key frame 1, quarter
  // 3, which blends 0.25 of key 1 with 0.75 of key 2.
  const uint32_t loop = 4 * frames;
  const uint32_t elapsed = (now + timeOffset - motionStartTime) / static_cast<uint32_t>(frameTime);
  const uint32_t step = elapsed % loop;
  // The fade runs on the looped step the motion switched at, counted on without looping back:
  // the looped step itself until the motion loops, so a model with a time offset fades from
  // wherever its loop stood. A motion of two frames loops in 8 steps, within the fade, and would
  // otherwise blend the previous pose in again on every loop.
  const uint32_t stepsAtSwitch = timeOffset / static_cast<uint32_t>(frameTime);
  // With an offset of 900, a frame time of 30 and a loop of 8, the switch happens at step 30,
  // looped step 6. The fade then starts at 6 and has four steps left. A looped step of 10 or more
  // skips the fade.
  const uint32_t fadeStep = elapsed - stepsAtSwitch + stepsAtSwitch % loop;
  currentKeyFrame = step / 4;
  const uint32_t quarter = step % 4;
  const uint32_t bonesPerFrame = skin->bonesPerFrame;
  if (bonesPerFrame > kMaxBonesPerFrame) return;
  // Keys lie frame by frame, one matrix per bone. With offset 40, key frame 3 and 30 bones, bone 0
  // is at 1290 and bone i at 1290 + i.
  const uint64_t frameKey = (uint64_t{static_cast<uint32_t>(motionFrameOffset)} + currentKeyFrame) * bonesPerFrame;
  // The last three steps blend back to frame 0. For a loop of 20 these are 17 to 19; step 16 would
  // name a frame past the motion, but quarter 0 never reads the next key.
  const uint32_t nextFrame = step < loop - 3 ? currentKeyFrame + 1 : 0;
  const uint64_t nextKey = (uint64_t{static_cast<uint32_t>(motionFrameOffset)} + nextFrame) * bonesPerFrame;
  const bool plain = frames == 1 || LowFrameRate();
  // Zero in previousMotion means nothing to fade from, so leaving motion 0 switches at once. Plain
  // playback keeps the value, and a fade can resume if the frame rate recovers in time.
  const bool fading = !plain && previousMotion != 0 && fadeStep < kCrossFadeSteps;
  if (!plain && !fading) previousMotion = 0;
  // The quaternion table is indexed with the same keys as the matrices, so both must keep the same
  // layout. It serves the cross-fade only; quarter steps still blend matrices.
  const bool quaternions = skinType <= 1 && !skin->keyQuaternions.empty();
  for (uint32_t i = 0; i < bonesPerFrame && i < kMaxBones; ++i) {
    SkinFrame* node = bones[i];
    const D3DXMATRIX* key = Key(*skin, frameKey + i);
    if (node == nullptr || key == nullptr) continue;
    if (plain || (!fading && quarter == 0)) {
      node->local = *key;
    } else if (fading) {
      const uint64_t previousKey = static_cast<uint32_t>(previousPoseKey) + uint64_t{i};
      const D3DXMATRIX* before = Key(*skin, previousKey);
      if (before == nullptr) continue;
      // Fade step 0 shows the previous pose alone, step 3 keeps 0.7 of it and step 9 keeps 0.1.
      // The current key is taken without quarter interpolation meanwhile.
      const float towardsPrevious = static_cast<float>(kCrossFadeSteps - fadeStep) / kCrossFadeSteps;
      node->local = quaternions ? BlendRotation(*key, skin->keyQuaternions[frameKey + i], *before,
                                                skin->keyQuaternions[previousKey], towardsPrevious)
                                : Blend(*key, 1.0f - towardsPrevious, *before, towardsPrevious);
    } else {
      const D3DXMATRIX* next = Key(*skin, nextKey + i);
      if (next == nullptr) continue;
      const float b = static_cast<float>(quarter) / 4.0f;
      node->local = Blend(*key, 1.0f - b, *next, b);
    }
  }
  animated = 1;
}

int32_t KNSkinMesh::SetMotion(int32_t motion) {
  const SkinRecord* skin = Skin();
  // The unsigned cast also rejects negative motions. Asking for the motion already playing does
  // not restart it.
  if (skin == nullptr || static_cast<uint32_t>(motion) >= skin->motionCount || motion == currentMotion) return 0;
  previousMotion = currentMotion;
  // The key of the pose being left must be taken before motionFrameOffset moves to the new motion,
  // or the fade would start from the wrong frame.
  previousPoseKey = static_cast<int32_t>((currentKeyFrame + static_cast<uint32_t>(motionFrameOffset)) * skin->bonesPerFrame);
  motionStartTime = ServerTime();
  currentMotion = motion;
  const auto* counts = skin->frameCounts.data();
  // Motions follow each other in the shared key table, so the offset is the sum of the earlier
  // frame counts. With counts 12, 20 and 8, motion 2 starts at frame 32.
  motionFrameOffset = static_cast<int32_t>(std::accumulate(counts, counts + std::min(motion, kMaxMotions), 0u));
  // This comes last because the trail matrices are read through the new currentMotion and
  // motionFrameOffset.
  if (owner != nullptr && skinType < 19) PrepareTrailFrames();
  return 1;
}

void KNSkinMesh::FillTrail(KNEffectSWSwing* trail, int handBone, const SkinRecord& skin) {
  const D3DXMATRIX identity = D3DMATRIX::Identity();
  // Resetting every key first keeps matrices of a longer earlier motion from surviving past the
  // frames written below.
  for (auto& frame : trail->chainKeys) std::copy(identity.Data(), identity.Data() + 16, frame);
  const uint32_t frames = std::min<uint32_t>(skin.frameCounts[static_cast<size_t>(currentMotion)], kSwingKeys);
  // A bone the motion's frames do not hold reads as identity.
  auto key = [&](uint32_t frame, int32_t bone) {
    if (bone < 0 || static_cast<uint32_t>(bone) >= skin.bonesPerFrame) return identity;
    const D3DXMATRIX* m = Key(skin, (uint64_t{static_cast<uint32_t>(motionFrameOffset)} + frame) * skin.bonesPerFrame +
                                        static_cast<uint32_t>(bone));
    return m != nullptr ? *m : identity;
  };
  for (uint32_t i = 0; i < frames; ++i) {
    D3DXMATRIX m = key(i, handBone);
    // The hand's local matrix is carried up through the chain's bones in order. The last chain
    // entry is left out: a count of 4 multiplies in three bones, a count of 1 none.
    for (int j = 0; j + 1 < trail->frameChainCount; ++j) m *= key(i, trail->frameChain[j]);
    std::copy(m.Data(), m.Data() + 16, trail->chainKeys[i]);
  }
  trail->keyCount = static_cast<int32_t>(frames);
}

void KNSkinMesh::PrepareTrailFrames() {
  const SkinRecord* skin = Skin();
  if (skin == nullptr || currentMotion < 0 || currentMotion >= kMaxMotions) return;
  if (rightTrail != nullptr) FillTrail(rightTrail, RightHandBone(skinType), *skin);
  if (leftTrail != nullptr) FillTrail(leftTrail, LeftHandBone(skinType), *skin);
}

void KNSkinMesh::SetBaseRotation(int32_t pose, int32_t mountKind) {
  poseType = pose;
  float a = 0;
  switch (mountKind) {
    case 20: a = 0.5f; break;
    case 25: a = 0.1f; break;
    case 28: case 31: a = 0.15f; break;
    case 29: case 40: a = 0.18f; break;
    case 30: case 39: a = 0.25f; break;
    case 38: a = 0.26f; break;
    default: break;
  }
  float yaw = 0, pitch = 0;
  switch (pose) {
    case 1: yaw = -kPi / 2, pitch = a - kPi; break;
    case 2: yaw = -kPi / 2, pitch = a + kPi / 2; break;
    // The mount angle cancels out here, leaving a pitch of -2/3 pi for every mount kind. Only
    // poses 1 and 2 depend on it.
    case 3: yaw = kPi / 2, pitch = (a - kPi / 2) - (a + kPi / 6); break;
    case 4: yaw = kPi / 2, pitch = -1.3707963f; break;
    case 5: yaw = -kPi / 2, pitch = 1.9707963f; break;
    default: return;
  }
  D3DXMatrixRotationYawPitchRoll(&baseRotation, yaw, pitch, 0.0f);
}

void KNSkinMesh::PlaceRoot(float lift, float scale, float shift) {
  D3DXMATRIX t, s;
  if (poseType >= 1 && poseType <= 5) {
    D3DXMatrixTranslation(&t, shift, lift, 0.0f);
    D3DXMatrixScaling(&s, scale, scale, scale);
    // Row vectors apply the factors left to right, so the scale also acts on the offset: a lift of
    // 2 at scale 1.5 raises the model by 3 before poseMatrix places it.
    root->local = baseRotation * t * s * poseMatrix;
    return;
  }
  D3DXMatrixTranslation(&t, x, y, z);
  D3DXMATRIX r = D3DMATRIX::Identity();
  if (skinType < 45 || skinType > 57) {
    D3DXMatrixRotationYawPitchRoll(&r, angles[1] - kPi / 2, angles[0] - kPi / 2, angles[2]);
  } else {
    if (skinType == 47) scaleX = scaleY = scaleZ = 1.5f;
    // Skin type 45 keeps the identity rotation during motions 7 to 9, so its angles have no effect
    // then.
    if (!(skinType == 45 && currentMotion >= 7 && currentMotion <= 9))
      D3DXMatrixRotationYawPitchRoll(&r, angles[1] + kPi / 2, angles[0], angles[2]);
  }
  // A negative z scale mirrors the model. It is applied after the rotation, so it flips along the
  // z axis of the space the model is placed in, not its own.
  D3DXMatrixScaling(&s, scaleX, scaleY, owner != nullptr && mirrorFlag == 1 ? -scaleZ : scaleZ);
  root->local = r * s * t;
}

void KNSkinMesh::UpdatePose() {
  if (root != nullptr) root->UpdateTransforms(D3DMATRIX::Identity());
}

// Skin type 44 glows in a slow pulse of its emissive light.
void KNSkinMesh::Pulse() {
  const uint32_t now = ServerTime();
  if (pulseStart == 0) pulseStart = now;
  // The unsigned difference falls as the clock advances, so the phase runs from pi down to 0. The
  // sine is never negative there, which keeps v between 0.4 and 0.9.
  const float t = static_cast<float>((pulseStart - now) % 3000) / 3000.0f * kPi;
  const float v = std::sin(t) * 0.5f + 0.4f;
  // Specular has to copy the diffuse colour before the next line overwrites it.
  material.Specular = material.Diffuse;
  material.Diffuse = {1, 1, 1, 0};
  material.Ambient = {0, 0, 0, 0};
  material.Emissive = {v, v, v, 0};
  material.Power = 0;
}

int32_t KNSkinMesh::Render(float lift, float scale, float shift) {
  if (animated == 0 || root == nullptr) return 0;
  PlaceRoot(lift, scale, shift);
  if (skinType == 44 && g_ShadowCasterPass == 0) Pulse();
  if (g_RenderDevice != nullptr)
    g_RenderDevice->SetRenderState(D3DRS_FOGENABLE, static_cast<uint32_t>(g_RenderDevice->fogEnabled));
  // The root must be placed before this call and the tree drawn after it, since drawing and the
  // sparkles read what it writes.
  UpdatePose();
  if (g_RenderDevice != nullptr) {
    root->Render();
    g_RenderDevice->SetTexture(1, nullptr);
  }
  if (skinType == 31 && sparkleFlag != 0 && g_ShadowCasterPass == 0) ThrowSparkles();
  return 1;
}
