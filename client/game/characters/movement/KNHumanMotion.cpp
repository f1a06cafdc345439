// Motions: a motion number becomes animations of the body, mount and cape with frame times
// from the motion tables, the move speed and the attack interval; attacks start the
// weapon trails. The two attack tests split an attack at its hit point.
#include <initializer_list>

#include "game/characters/KNHuman.h"
#include "game/characters/movement/MotionTables.h"
#include "game/core/data/ItemRules.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/KNEffect.h"
#include "game/effects/weapons/KNEffectSWSwing.h"
#include "game/field/KNFieldScene.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/render/skin/SkinLogOnce.h"
#include "game/world/KNCamera.h"

namespace {

// Motions 4 to 9 count as attacks, so skin 31's shift of 4 to 6 up by three still passes this
// test.
bool IsAttack(int motion) { return motion >= 4 && motion <= 9; }
bool IsStep(int motion) { return motion == 2 || motion == 3; }

// "(v) / 2": the float truncated, then halved toward zero.
int Half(float v) { return static_cast<int>(v) / 2; }

bool OneOf(int value, std::initializer_list<int> list) {
  for (int v : list)
    if (v == value) return true;
  return false;
}

// The tier of a player's face item, -1 for a face without one.
int FaceTier(int16_t face) {
  // Two numberings lead to tiers 0 to 3. Below 40, a last digit of 1 takes the tens, so 21 gives
  // 2. A last digit of 6 to 9 counts from 6 whatever the tens are, so 47 gives 1. A negative face
  // matches neither and stays -1.
  int tier = -1;
  if (face < 40 && face % 10 == 1) tier = face / 10;
  if (face % 10 >= 6 && face % 10 <= 9) tier = face % 10 - 6;
  return tier > 3 ? 0 : tier;
}

// The frame time base of a monster's walk and run.
int MonsterStepBase(int skinType, int motion) {
  // A larger base means a longer frame time and a slower step. The caller takes off three times
  // the move speed and halves the rest: skin 22 at speed 2 gives (26 - 6) / 2 = 10 before scaling.
  switch (skinType) {
    case 31: case 38: return 38;
    case 39: case 30: return 40;
    case 21: return motion == 2 ? 24 : 28;
    case 35: return 28;
    case 24: return motion == 2 ? 20 : 30;
    case 22: return 26;
    case 29: return motion == 3 ? 36 : 30;
    case 7: return 34;
    case 28: return 31;
    case 11: case 44: return 50;
    default: return 30;
  }
}

void PlaySound(int index) { PlayEffectSound(index); }

// Null in any scene that is not a field scene, and also when there is no scene, since dynamic_cast
// passes null through. Callers use that as the test for being in a field.
KNFieldScene* CurrentField() { return dynamic_cast<KNFieldScene*>(g_CurrentScene); }

}  // namespace

// The field scene holds the interval of its own player; every other character uses its own
// AttackInterval.
int KNHuman::AttackIntervalOf() const {
  KNFieldScene* field = CurrentField();
  if (field == nullptr || field->Player != this) return AttackInterval;
  return static_cast<int>(field->AttackInterval());
}

// Measured from the mesh's current motion and frame time, so it describes an attack only after
// SetAnimation has set both.
int KNHuman::AttackDuration() const {
  if (skinMesh == nullptr) return 0;
  return static_cast<int>(MotionLengthMs(MotionFrames(skinMesh->skinType, skinMesh->currentMotion), skinMesh->frameTime));
}

void KNHuman::SetAnimation(int motion, int flag) { SetAnimation(motion, flag, EffectClock()); }

// Substitutes the motion number first, then sets the body, mount and cape, and last fits an
// attack's frame time to its interval. The value of now must come from the clock that is later
// passed to the two attack tests, because they compare it with MotionStartTime.
void KNHuman::SetAnimation(int motion, int flag, uint32_t now) {
  if (IsRemoved() || motion == -1 || skinMesh == nullptr) return;
  // The tables hold a rider's rows at 28 + motion, so a motion of 28 would read a rider's row
  // instead of failing.
  if (motion < 0 || motion > 27) {
    LogOncePrintf("Motion %d has no row\r\n", motion);  // motion records carry any byte
    return;
  }
  // These substitutions run in order and feed each other. A 14 turned into 1 here can still become
  // 0 below, while a 19 or 23 turned into 14 on the next line is past this test and stays 14.
  if (motion == 14 && (ClassCode == 34 || ClassCode == 38)) motion = 1;
  if ((motion == 19 || motion == 23) && OneOf(skinType, {3, 7, 25, 28})) motion = 14;
  if (skinType == 8 && motion == 23) motion = 4, flag = 0;
  if (motion == 1 && WeaponMotionType == 0 && GetCellBit0() == 1) motion = 0;
  if (motion == 0 || motion == 1) {
    DashMove = 0;
    if (CapeMesh != nullptr && Side > 0) CapeMesh->SetMotion(Mounted != 0 ? 3 : 0);
  }

  // Starting from the running frame time lets a monster's repeated motion that no rule below
  // touches write the same value back at the early return.
  int f = skinMesh->frameTime;
  bool speedSet = false;  // a skin rule fixed the step's frame time
  const uint16_t head = LookParts[0].Mesh;
  if (skinType == 31 && motion >= 4 && motion <= 6) motion += 3;
  if (motion == 2 && ((skinType == 21 && head > 1) || (skinType == 24 && PartyMember == 1))) motion = 3;
  if (skinType == 20 && head != 0) {
    // Must come before the head 4 rule, so that a run turned into a walk gets the walk's frame
    // time too. At speed 4 and scale 1 that is (34 - 4) / 2 = 15.
    if (motion == 3 && LookParts[1].Mesh != 2) motion = 2;
    if (head == 4 && motion == 2) f = static_cast<int>(static_cast<float>(Half(34 - MoveSpeed)) * scale), speedSet = true;
  }
  if (skinType == 20 && IsStep(motion) && head == 7) f = 6, speedSet = true;

  const bool rider = Mounted == 1;
  auto scaled = [this](int v) { return static_cast<int>(static_cast<float>(v) * scale); };
  auto capeMotion = [this](int onFoot) {
    if (CapeMesh != nullptr) CapeMesh->SetMotion(Mounted != 0 ? 3 : onFoot);
  };

  // Skins 0 to 5 take weapon type and face tier into account when choosing an animation; the other
  // skins read their motion row directly.
  if (skinType >= 0 && skinType <= 5) {
    if (rider && MountMesh != nullptr && HasMotionRows(MountType)) {
      int animation = MotionAnim(MountType, motion);
      // This mount look uses the walk row for both steps. In an attack the mount plays its row for
      // motion 1 while only the rider swings.
      if (MountType == 20 && IsStep(motion) && MountLook.Parts[0].Mesh == 7) animation = MotionAnim(20, 2);
      else if (IsAttack(motion)) animation = MotionAnim(MountType, 1);
      MountMesh->SetMotion(animation);
    }
    const int tier = FaceTier(FaceItem);
    const int row = rider ? 28 + motion : motion;
    const int animRow = tier >= 0 ? TierAnim(tier, skinType, row) : MotionAnim(skinType, row);
    // AnimIndex works the weapon type into the animation number. A mounted skin 3 skips it and
    // uses the row's number as it is.
    const int animation = rider && skinType == 3 ? animRow : AnimIndex(skinType, WeaponMotionType, animRow);
    const int started = skinMesh->SetMotion(animation);
    Motion = motion;
    // On foot, when SetMotion returns 0 for animation row 0, only Motion is updated; the flag,
    // start time and frame time keep their values.
    if (!rider && started == 0 && animRow == 0) return;
    if (motion == 3) {
      // Faster movement shortens the frame time: speed 5 gives 22 / 2 = 11, which is then scaled
      // by body size. Some mounts have a fixed time instead, and mount 40 keeps the one it has.
      f = scaled(Half(27 - MoveSpeed));
      capeMotion(2);
      if (MountMesh != nullptr && MountType != 40) {
        int m = Half(27 - MoveSpeed);
        if (MountType == 20 || MountType == 39) m = 20;
        else if (MountType == 48) m = 3;
        else if (OneOf(MountType, {49, 50, 52})) m = 6;
        MountMesh->frameTime = m;
      }
    } else if (motion == 2) {
      capeMotion(1);
      f = scaled(Half(static_cast<float>(skinType == 2 ? 40 : 36) - 3 * MoveSpeed));
      if (MountMesh != nullptr)
        MountMesh->frameTime = static_cast<int>(static_cast<float>(Half(32 - 3 * MoveSpeed)) * MountScale);
    } else {
      capeMotion(1);
      f = tier >= 0 ? TierFrameTime(tier, skinType, motion) : MotionFrameTime(skinType, motion);
      if (MountMesh != nullptr) MountMesh->frameTime = MotionFrameTime(MountType, motion);
    }
    if (IsAttack(motion)) {
      StartTrails(rider ? 1.2f : 1.0f, now);
      // Both factors truncate, one after the other: 30 becomes 34 and then 28. In a field scene
      // the attack interval further down normally replaces the result, so they count mainly
      // elsewhere.
      if (AffectFlag1 == 1 || AffectFlag61 == 1) f = static_cast<int>(static_cast<float>(f) * 1.15f);
      if (SkillMotionCount > 1) f = static_cast<int>(static_cast<float>(f) / 1.2f);
    }
    if (IsStep(motion)) ClearTrailFlags();
    // Cleared only after the attack branch has read it, so the count lasts through consecutive
    // attacks and ends with the first other motion.
    if (!IsAttack(motion)) SkillMotionCount = 0;
    if (motion == 14) {
      if (skinType == 2 && WeaponMotionType == 4) f = static_cast<int>(static_cast<float>(f) * 1.6f);
      PlayMotionSound();
    }
  } else {
    if (IsAttack(motion)) StartTrails(1.0f, now);
    if (skinType == 37 && motion == 14) {
      PlaySound(294);
    } else if (IsStep(motion) && !speedSet) {
      f = Half(static_cast<float>(MonsterStepBase(skinType, motion)) - 3 * MoveSpeed);
      // The fixed 20 replaces the speed-based value but is still scaled by body size on the next
      // line.
      if (skinType == 40 || ((skinType == 20 || skinType == 39) && motion == 3)) f = 20;
      f = scaled(f);
    }
    if (rider) {
      if (MountMesh != nullptr && HasMotionRows(MountType)) {
        MountMesh->frameTime = f;
        MountMesh->SetMotion(MotionAnim(MountType, motion));
      }
      // A rider does not take the repeated-motion return below, so its start time and flag are
      // renewed on every call.
      skinMesh->SetMotion(MotionAnim(skinType, 28 + motion));
    } else {
      const int animation = MotionAnim(skinType, motion);
      if (HasMotionRows(skinType) && skinMesh->SetMotion(animation) == 0) {
        // A repeated walk or run only changes its speed.
        if (animation == 0) Motion = motion;
        skinMesh->frameTime = f;
        return;
      }
    }
    Motion = motion;
    // A newly started motion takes the table's time here; the speed-based value reaches the body
    // only through the repeated-motion return above.
    f = MotionFrameTime(skinType, motion);
    if (MountMesh != nullptr) MountMesh->frameTime = MotionFrameTime(MountType, motion);
  }

  MotionFlag = flag;
  MotionStartTime = now;
  if (IsAttack(motion) && CurrentField() != nullptr) {
    // An attack lasts exactly one attack interval.
    const int frames = MotionFrames(skinMesh->skinType, skinMesh->currentMotion);
    // Two frames are left out of the count unless the motion has no more than two. With 12 frames
    // and an interval of 1000, n is 10 and f is 1000 / 40 = 25.
    const int n = frames > 2 ? frames - 2 : frames;
    const int interval = AttackIntervalOf();
    if (n != 0 && interval != 0) {
      f = static_cast<int>(interval / (int64_t{4} * n));
      // The division truncates, so a very short interval could give 0; the frame time is kept at 1
      // or more.
      if (f < 1) f = 1;
      if (MountMesh != nullptr) MountMesh->frameTime = f;
    }
  }
  if (DashActive == 1) DashImageTime = now;
  skinMesh->frameTime = f;
}

// Reads skinMesh without a check, so the caller must have made sure it exists. The swing starts at
// the same now as the motion, which keeps trail and body in step.
void KNHuman::StartTrails(float factor, uint32_t now) {
  KNEffectSWSwing* right = skinMesh->rightTrail;
  KNEffectSWSwing* left = skinMesh->leftTrail;
  if (RightTrail == 1 && right != nullptr) {
    // With left weapon class 41 and a left trail present, the right blade takes the left trail's
    // length.
    const bool twoHanded = LeftWeaponClass == 41 && left != nullptr;
    right->bladeLength = factor * (twoHanded ? LeftTrailLength : RightTrailLength);
    right->swingStart = now;
  }
  if (LeftTrail == 1 && left != nullptr) {
    left->bladeLength = factor * LeftTrailLength;
    left->swingStart = now;
  }
}

void KNHuman::ClearTrailFlags() {
  for (KNEffectSWSwing* trail : {skinMesh->rightTrail, skinMesh->leftTrail})
    if (trail != nullptr) trail->fireAuraFlag = trail->sparkleFlag = 0;
}

// The sound depends on whom the camera follows. Without a target nothing plays, any other
// character gets the common sound 158, and the followed one gets its own sound, after an extra one
// if it rides mount 31.
void KNHuman::PlayMotionSound() {
  const KNObject* followed = g_ObjectManager != nullptr && g_ObjectManager->GetCamera() != nullptr
                                 ? g_ObjectManager->GetCamera()->GetTarget()
                                 : nullptr;
  if (followed == nullptr) return;
  if (followed != this) {
    PlaySound(158);
    return;
  }
  if (Mounted != 0 && MountType == 31) PlaySound(279);
  const bool lowVoice = skinType == 2 && (LookParts[0].Mesh == 5 || LookParts[0].Mesh == 6);
  PlaySound(lowVoice ? 225 : MotionSound(skinType, 14));
}

bool KNHuman::IsInAttackWindup(uint32_t now) {
  if (!IsAttack(Motion)) return false;
  KNFieldScene* field = CurrentField();
  if (field != nullptr && field->Player == this) {
    const CharacterRecord* own = OwnCharacterRecord();
    const int kind = own != nullptr ? GetItemAbility(&own->Equipment[6], 21) : 0;
    // The hit point is a share of the interval: an attack started at 5000 with an interval of 1000
    // hits at 5300, or at 5400 for kinds 101 to 104. Without an own record the kind is 0 and 30
    // percent applies.
    const uint32_t percent = kind >= 101 && kind <= 104 ? 40 : 30;
    const uint32_t hit = MotionStartTime + static_cast<uint32_t>(AttackIntervalOf()) * percent / 100;
    return hit != 0 && now < hit;
  }
  if (skinMesh == nullptr) return false;
  const uint32_t duration = static_cast<uint32_t>(AttackDuration());
  // Other characters are timed by their animation's length, and the product is taken in 64 bits so
  // that it cannot overflow.
  const uint32_t hit = MotionStartTime + static_cast<uint32_t>(uint64_t{30} * duration / 100);
  const uint32_t end = MotionStartTime + duration;
  if (hit == 0 || end == 0 || now >= end) return false;
  const KNSkinMesh* timing = Mounted != 0 && MountMesh != nullptr ? MountMesh : skinMesh;
  // Reaching key frame 5 ends the windup even before the 30 percent mark. A mounted character is
  // judged by its mount's frames.
  if (timing->currentKeyFrame >= 5) return false;
  return now < hit;
}

bool KNHuman::IsInAttackMotion(uint32_t now) {
  // Asking the windup test first keeps the two phases apart: they are never both true for the same
  // moment, and both are false once the attack is over.
  if (!IsAttack(Motion) || IsInAttackWindup(now)) return false;
  KNFieldScene* field = CurrentField();
  if (field != nullptr && field->Player == this)
    return now < MotionStartTime + static_cast<uint32_t>(AttackIntervalOf());
  if (skinMesh == nullptr) return false;
  const uint32_t end = MotionStartTime + static_cast<uint32_t>(AttackDuration());
  return end != 0 && now < end;
}
