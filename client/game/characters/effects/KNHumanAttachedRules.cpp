// The state rules of the attached-effect pass, in the order they run: the shield pulse,
// the slash pulses, the orbiting meshes, the halo and the fire and frost auras, the
// stealth marker, the head marks, the hover model, the head mesh, the orbiting effects
// and the after-images of moving and dashing. Persistent effects are made once, then
// moved; timed ones are made at fixed intervals and end by themselves.
#include <cmath>

#include "game/characters/KNHuman.h"
#include "game/characters/drawing/HumanAfterimage.h"
#include "game/characters/drawing/HumanSizeTable.h"
#include "game/characters/effects/AttachedEffects.h"
#include "game/core/net/PlaySoundIndex.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/effects/meshes/KNEffectMesh.h"
#include "game/effects/meshes/KNEffectMeshRotate.h"
#include "game/effects/meshes/KNEffectSkinMesh.h"
#include "game/effects/skills/KNSkillMagicShield.h"
#include "game/effects/skills/KNSkillSlowSlash.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/windows/options/OptionGlobals.h"
#include "platform/Random.h"

namespace {

constexpr float kTwoPi = 6.28318530717959f;

// True (and the stamp set to now) once more than `period` ms passed since the stamp.
bool Every(uint32_t now, uint32_t& stamp, uint32_t period) {
  // Unsigned subtraction keeps this right when the clock wraps. The period must be exceeded: with
  // 1000, a gap of 1000 ms gives false and 1001 true. The stamp moves to now and not by one
  // period, so a long pause is followed by one event, not a burst.
  if (now - stamp <= period) return false;
  stamp = now;
  return true;
}

// A flat ring of the auras: endless, additive, faded by curve `curve`, placed at a point.
KNEffectBillBoard2* Ring(int texture, float sx, float sy, float sz, float growth, int spinPeriod, int curve,
                         uint32_t colour, float px, float py, float pz) {
  auto* ring = CreateEffect<KNEffectBillBoard2>(texture, 0, sx, sy, sz, growth, spinPeriod);
  if (ring == nullptr) return nullptr;
  ring->colourCurve = curve;
  ring->additiveBlend = 1;
  ring->SetColor(colour);
  PlaceEffect(*ring, px, py, pz);
  return ring;
}

// Moves the kept ring to a point, or makes it there with `make`.
template <class Make>
void KeepRing(EffectLink<KNEffectBillBoard2>& link, float px, float py, float pz, Make make) {
  // The maker runs while the link is empty, so size, colour and texture are fixed when the ring is
  // made. If making it fails, the link stays empty and the next frame tries again.
  if (KNEffectBillBoard2* ring = link.get())
    PlaceEffect(*ring, px, py, pz);
  else
    link = make(px, py, pz);
}

}  // namespace

void KNHuman::StepPulses(uint32_t now) {
  const bool slow = ClassCode == 56 && LookParts[0].Mesh == 0;
  KNSkillMagicShield* shield = ShieldEffects[4].get();
  // Without the shield nothing happens and the stamp stays.
  if (AffectFlag32 != 0 && shield != nullptr && now - ShieldPulseTime > (slow ? 3000u : 1000u)) {
    // rand() % 50 gives 0 to 49, so the offset lies between 0 and -0.49.
    if (slow) shield->heightOffset = -static_cast<float>(platform::rand() % 50) / 100.0f;
    shield->Trigger(static_cast<int32_t>(now));
    shield->shieldScale = SkinSizeOf(skinType).Radius * scale;
    ShieldPulseTime = now;
  }
  // Every comes last in these tests because it moves the stamp: put first, it would use up the
  // interval while the affect is off.
  if (AffectFlag10 != 0 && Every(now, SlashPulseTime10, 1000)) {
    const float at[3] = {x, height, z};
    CreateEffect<KNSkillSlowSlash>(at, at, 1, static_cast<TreeNode*>(PendingSkillTarget));
  }
}

// Class 44 shows the meshes without the affect. A mesh made in this frame is first turned and
// sized for its owner in the next one, since the making branch ends with continue.
void KNHuman::StepOrbitMeshes(uint32_t now) {
  if ((AffectFlag19 != 1 && ClassCode != 44) || Dying == 1 || g_HideEffects != 0) {
    ReleaseAll(OrbitMeshes);
    return;
  }
  for (int k = 0; k < 2; ++k) {
    KNEffectMesh* mesh = OrbitMeshes[k].get();
    if (mesh == nullptr) {
      mesh = CreateEffect<KNEffectMesh>(12, kOrbitColours[k], 1, 0.0f);
      if (mesh == nullptr) continue;
      mesh->texture = 0;
      PlaceEffect(*mesh, MountSeatX, MountSeatY, MountSeatZ);
      OrbitMeshes[k] = mesh;
      continue;
    }
    // One turn takes 5000 ms, and the second mesh runs a fifth of a turn ahead. With now % 5000 at
    // 2500, mesh 0 stands at 0.5 of a turn and mesh 1 at 0.7.
    const float a = (static_cast<float>(k % 5) / 5 + static_cast<float>(now % 5000) / 5000) * kTwoPi;
    if (k % 2 == 0) mesh->yaw = a;
    if (k % 3 == 1) mesh->pitch = a;
    if (Mounted == 1) {
      PlaceEffect(*mesh, MountSeatX, MountSeatY, MountSeatZ);
      mesh->scaleXZ = mesh->scaleY = 1.5f;
    } else {
      PlaceEffect(*mesh, x, height + HeadHeight() * 0.5f, z);
      mesh->scaleXZ = mesh->scaleY = 1.0f;
    }
    // Comes after the mounted test because it overrides the scale set there and adds to the
    // height: at scale 2 the mesh is lifted by 10.2. The placement above sets the height afresh
    // each frame, so the lift does not add up.
    if (ClassCode == 44) {
      mesh->texture = 45;
      mesh->scaleXZ = mesh->scaleY = scale;
      mesh->height += scale * 5.1f;
    }
  }
}

void KNHuman::StepAuras(uint32_t now) {
  const float at[3] = {x, height, z};
  // The hide switch is tested ahead of Every, so hidden frames leave the stamp alone and the slash
  // can come at once when effects are shown again.
  if (AffectFlag23 != 0 && g_HideSkillEffects2 == 0 && Every(now, SlashPulseTime23, 250)) {
    CreateEffect<KNSkillSlowSlash>(at, at, 2, static_cast<TreeNode*>(this));
    if (KNSkillMagicShield* shield = ShieldEffects[0].get()) shield->Trigger(static_cast<int32_t>(now));
  }
  if (AffectFlag17 != 0)
    KeepRing(HaloEffect, x, height + 0.3f, z, [](float px, float py, float pz) {
      return Ring(94, 1.5f, 1.5f, 1.5f, 0.0f, 3000, 2, 0x33333333, px, py, pz);
    });
  else
    ReleaseKept(HaloEffect);
  if (AffectFlag57 != 0) {
    KeepRing(Affect57AuraA, x, height + 0.4f, z, [](float px, float py, float pz) {
      return Ring(33, 2.4f, 2.4f, 2.4f, 0.003f, 0, 2, 0xFFFF4400, px, py, pz);
    });
    // The inner ring turns by 0.08 per pass, so its speed follows the frame rate and not the
    // clock.
    if (KNEffectBillBoard2* inner = Affect57AuraB.get()) inner->spinAngle += 0.08f;
    KeepRing(Affect57AuraB, x, height + 0.55f, z, [](float px, float py, float pz) {
      return Ring(56, 1.3f, 1.3f, 1.3f, 0.004f, 0, 2, 0xFFFFAA00, px, py, pz);
    });
    // A spark lives 400 ms and the next can come after 351 ms, so at a high frame rate each one
    // overlaps the next and the fire shows no gap.
    if (g_HideSkillEffects2 == 0 && Every(now, FireSparkTime, 350)) {
      if (auto* spark = CreateEffect<KNEffectBillBoard>(33, 400, 0.5f, 0.5f, 0.5f, 0.001f, 1, 80)) {
        spark->SetColor(0xFFFF6600);
        spark->additiveBlend = 1;
        PlaceEffect(*spark, x, height + 0.4f, z);
      }
    }
  } else {
    ReleaseKept(Affect57AuraA);
    ReleaseKept(Affect57AuraB);
    ReleaseSwitchPair();
  }
  if (AffectFlag58 != 0) {
    KeepRing(Affect58Aura, x, height + 0.55f, z, [](float px, float py, float pz) {
      return Ring(94, 2.6f, 2.6f, 1.4f, 0.001f, 0, 2, 0xFFAAEEFF, px, py, pz);
    });
  } else {
    ReleaseKept(Affect58Aura);
    ReleaseSwitchPair();
  }
  if (AffectFlag61 != 0 && g_HideSkillEffects2 == 0 && Every(now, SlashPulseTime61, 500))
    CreateEffect<KNSkillSlowSlash>(at, at, 2, static_cast<TreeNode*>(this));
  if (AffectFlag26 != 0 && g_HideSkillEffects == 0 && (Motion == 2 || Motion == 3) &&
      Every(now, TrailImageTime, 80)) {
    static constexpr float kTint[3] = {0.3f, 0.3f, 0.3f};
    // A second model is taken as the sign that the character rides, and MountMesh is read on the
    // strength of it.
    if (KNEffectSkinMesh* image = SpawnAfterimage(*this, kTint, 200, 0); image != nullptr && image->secondModel)
      image->x = MountMesh->x, image->z = MountMesh->z;  // a rider's images stand where its mount is drawn
  }
}

// UpdateAttachedEffects returns early for an invisible stranger, so of the invisible characters
// this rule reaches the local player alone. It drops the marker when the player is visible again.
void KNHuman::StepStealthMarker() {
  if (Invisible == 1 && IsLocalPlayer())
    KeepRing(StealthMarker, x, height + 0.5f, z, [](float px, float py, float pz) {
      return Ring(94, 1.2f, 1.2f, 1.2f, 0.0f, 5000, 4, 0xAAAA0000, px, py, pz);
    });
  else
    ReleaseKept(StealthMarker);
}

void KNHuman::StepHeadMarks() {
  // The three cases exclude each other, so at most one mark shows. With 30 and 39 both on, the
  // result is false, false, true: marks 0 and 1 are released and mark 2 is made with texture 440.
  const bool shown[3] = {AffectFlag30 == 1 && AffectFlag39 == 0, AffectFlag39 == 1 && AffectFlag30 == 0,
                         AffectFlag30 == 1 && AffectFlag39 == 1};
  const float head = HeadHeight();
  const bool seated = Mounted == 1;
  const float px = seated ? MountSeatX : x, pz = seated ? MountSeatZ : z;
  const float py = seated ? MountSeatY + head - 0.3f : height + head;
  for (int i = 0; i < 3; ++i) {
    if (!shown[i]) {
      ReleaseKept(HeadMarks[i]);
      continue;
    }
    KNEffectBillBoard* mark = HeadMarks[i].get();
    if (mark == nullptr) {
      mark = CreateEffect<KNEffectBillBoard>(438 + i, 0, 0.4f, 0.4f, 0.4f, 0.0f, 1, 80);
      if (mark == nullptr) continue;
      mark->additiveBlend = 1;
      mark->colourCurve = 2;
      mark->motionMode = 10;
      mark->motionRadius = 0.1f, mark->motionHeight = 0.1f;
      HeadMarks[i] = mark;
    }
    PlaceEffect(*mark, px, py, pz);
  }
}

// Once made, the model is not placed again here; it is handed this character and movement type 5
// instead. The release test stands before the hide test, so an ended affect drops the link even
// while effects are hidden.
void KNHuman::StepHoverModel() {
  if (AffectFlag25 == 0) {
    ReleaseKept(HoverModelEffect);
    return;
  }
  if (g_HideSkillEffects2 != 0 || HoverModelEffect) return;
  const float at[3] = {x, height + 2.5f, z};
  auto* model = CreateEffect<KNEffectSkinMesh>(32, at, at, 3, static_cast<TreeNode*>(this));
  if (model == nullptr) return;
  model->CreateModels(0);
  model->travelTime = 0;
  SetImageScale(*model, 0.3f);
  model->blendMode = 1;
  model->yaw = angle;
  model->movementType = 5;
  HoverModelEffect = model;
}

void KNHuman::StepHeadMesh() {
  if (AffectFlag24 == 0) {
    ReleaseKept(HeadMeshEffect);
    return;
  }
  if (g_HideSkillEffects != 0) return;
  const float head = HeadHeight();
  const bool seated = Mounted == 1;
  const float px = seated ? MountSeatX : x, pz = seated ? MountSeatZ : z;
  const float base = (seated ? MountSeatY : height) + head;
  if (KNEffectMesh* mesh = HeadMeshEffect.get()) {
    PlaceEffect(*mesh, px, base + (seated ? 0.7f : 0.3f), pz);
    mesh->yaw = angle;
    return;
  }
  // It lives 1.5 s; while the affect holds, the next frame after it ends makes a new one.
  auto* mesh = CreateEffect<KNEffectMesh>(2838, 0xFF999999, 0, angle);
  if (mesh == nullptr) return;
  mesh->texture = 413;
  mesh->life = 1500;
  PlaceEffect(*mesh, px, base + (seated ? 1.7f : 1.3f), pz);
  mesh->scaleXZ = 0.0f, mesh->scaleY = 0.5f;
  mesh->additiveBlend = 1;
  HeadMeshEffect = mesh;
}

void KNHuman::StepOrbitEffects(uint32_t now) {
  if (AffectFlag37 != 1 || Dying == 1 || Invisible != 0) {
    ReleaseAll(OrbitEffects);
    return;
  }
  const float head = HeadHeight();
  for (int k = 0; k < 2; ++k) {
    if (OrbitEffects[k]) continue;  // present ones follow their owner
    const auto f = static_cast<float>(k);
    auto* orbit = CreateEffect<KNEffectMeshRotate>(x, height + 0.8f + 0.2f * f, z, 1, static_cast<TreeNode*>(this), 0, 0);
    if (orbit == nullptr) continue;
    if (Mounted == 1)
      PlaceEffect(*orbit, MountSeatX, MountSeatY + head - 0.3f, MountSeatZ);
    else
      PlaceEffect(*orbit, x, height + head, z);
    // Backdating the second start makes that mesh a second older than the first: with now at 10000
    // the starts are 10000 and 9000.
    orbit->start = now - 1000 * static_cast<uint32_t>(k);
    orbit->meshIndex = 2839;
    orbit->additiveBlend = 1;
    orbit->size = 1.4f;
    orbit->channels[0] = 255, orbit->channels[1] = orbit->channels[2] = orbit->channels[3] = 153;
    OrbitEffects[k] = orbit;
  }
}

void KNHuman::StepAfterimages(uint32_t now) {
  // The dash ends here after 1500 ms. Images come more than 300 ms apart, so even with the first
  // at once there are at most five: at 0, 301, 602, 903 and 1204 ms.
  if (DashActive == 1 && now - DashStartTime > 1500) DashActive = 0;
  if (DashActive != 1 || !Every(now, DashImageTime, 300)) return;
  static constexpr float kTint[3] = {0.5f, 0.5f, 0.5f};
  SpawnAfterimage(*this, kTint, 700, 0);
  PlaySoundIndexIfIdle(160);
}
