// What a character's animation sounds and throws off while it plays: footsteps and water
// splashes, the swing, hit and death sounds at fixed frames, the whoosh and swing sequence
// of an attack, a few creature marks; and the sequence helpers other passes call.
#include <algorithm>
#include <cmath>

#include "game/characters/CurrentFieldScene.h"
#include "game/characters/KNHuman.h"
#include "game/characters/drawing/HumanSizeTable.h"
#include "game/characters/effects/HumanSoundRules.h"
#include "game/characters/movement/MotionTables.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/ItemRules.h"
#include "game/core/data/MoveWindow.h"
#include "game/core/net/PlaySoundIndex.h"
#include "game/core/scene/ObjectManager.h"
#include "game/core/sound/CSound.h"
#include "game/core/sound/SoundManager.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/effects/bursts/KNEffectDust.h"
#include "game/effects/decals/KNShade.h"
#include "game/effects/sequences/FxSpawners.h"
#include "game/effects/skills/KNSkillJudgement.h"
#include "game/effects/skills/KNSkillThunderBolt.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/world/KNCamera.h"
#include "game/world/terrain/KNGround.h"

namespace {

// The sound, when it exists and either is idle or may restart; true when it started.
bool PlayHumanSound(int number, bool restartWhilePlaying) {
  if (g_SoundManager == nullptr || number <= 0) return false;
  CSound* sound = g_SoundManager->GetSound(number);
  if (sound == nullptr || (sound->IsPlaying() != 0 && !restartWhilePlaying)) return false;
  sound->Play(0);
  return true;
}

bool IsCameraTarget(const KNHuman* human) {
  const KNCamera* camera = g_ObjectManager != nullptr ? g_ObjectManager->GetCamera() : nullptr;
  return camera != nullptr && camera->GetTarget() == human;
}

KNHuman* HumanById(uint32_t id) {
  if (g_ObjectManager == nullptr || id == 0) return nullptr;
  // The cast gives null for a node that is no KNHuman, so callers need just one null check.
  return dynamic_cast<KNHuman*>(g_ObjectManager->FindNodeInGroup2(static_cast<int32_t>(id)));
}

// The requirement field of an item (its required level); 0 without a definition.
int Requirement(int item) {
  return item > 0 && item < kItemCount ? g_ItemList[static_cast<size_t>(item)].RequiredLevel : 0;
}

int HandKind(int item) {
  // Item 0 is an empty hand and counts as kind 0; other items are looked up through a bare
  // ItemData in which only the index is set here.
  if (item == 0) return 0;
  ItemData data;
  data.ItemIndex = static_cast<int16_t>(item);
  return GetItemAbility(&data, 17);
}

// Kind 1 weapons that need above level 90 swing as kind 2.
int32_t SwingKind(int32_t kind, int item) { return kind == 1 && Requirement(item) > 90 ? 2 : kind; }

// In the block of the world whose dirt and grass step like stone and sand.
bool InStoneBlock(float px, float pz) {
  const int bx = static_cast<int>(px) / 128, bz = static_cast<int>(pz) / 128;
  return bx >= 27 && bx <= 30 && bz >= 21 && bz <= 24;
}

KNEffectBillBoard* Board(int texture, int life, float sx, float sy, float sz, float growth, float px, float py,
                         float pz) {
  auto* board = CreateEffect<KNEffectBillBoard>(texture, life, sx, sy, sz, growth, 1, 80);
  if (board != nullptr) board->x = px, board->height = py, board->z = pz;
  return board;
}

}  // namespace

void KNHuman::UpdateMotionEffects(int groundKind) { UpdateMotionEffects(groundKind, EffectClock()); }

// Picks the steps for the current motion from the model's key frame: motions 2 and 3 are
// footsteps, 4 to 9 attacks, 10 a hit, 11 a death. A frame can be seen on several calls, so the
// footstep and blow sounds aren't restarted while they still play.
void KNHuman::UpdateMotionEffects(int groundKind, uint32_t now) {
  if (IsRemoved() || skinMesh == nullptr) return;
  if (KNShade* shade = shadowLink_.get(); shade != nullptr && (Concealed == 1 || Invisible == 1 || ClassCode == 45))
    shade->enabled = 0;
  if (ClassCode == 45) return;
  // A mounted character follows its mount's frames, so steps fall with the mount's legs; without a
  // MountMesh its own frames serve.
  const KNSkinMesh* model = Mounted == 1 && MountMesh != nullptr ? MountMesh : skinMesh;
  const uint32_t frame = model->currentKeyFrame;
  if (Motion == 2 || Motion == 3) StepFootsteps(groundKind, frame, now);
  if (Motion >= 4 && Motion <= 9) StepAttackSounds(frame, now);
  if ((Motion == 10 && frame <= 1) || (Motion == 11 && (frame == 5 || frame == 6)))
    StepBlowSound(static_cast<int>(Motion == 10 ? BlowMotion::Hit : BlowMotion::Death));
}

// Turns ground kind and frame into a sound number, 182 + 2 * kind for frames 0 and 1 and 183 + 2 *
// kind for 7 and 8, then may swap it for a creature's own sound. In water the kind becomes 4,
// which gives 190 and 191; kind 8 in the stone block becomes 83, which gives 348 and 349.
void KNHuman::StepFootsteps(int kind, uint32_t frame, uint32_t now) {
  float level = 0;
  if (g_CurrentScene != nullptr && g_CurrentScene->GetWaterHeight(x, z, height, &level) == 1) {
    kind = 4;
    if (now - SplashTime > (Motion == 3 ? 80u : 120u)) {
      const float growth = SkinSizeOf(skinType).Radius * scale * 0.002f;
      if (auto* splash = CreateEffect<KNEffectBillBoard2>(10, 700, 0.5f, 0.5f, 0.5f, growth, 0)) {
        splash->additiveBlend = 1;
        splash->x = x, splash->height = level + 0.25f, splash->z = z;
      }
      SplashTime = now;
    }
  }
  if (InStoneBlock(x, z)) {
    if (kind == 8) kind = 83;
    else if (kind == 9) kind = 82;
  }
  // Placed after the splash, so a concealed character still splashes but makes no step sound.
  if (Concealed != 0) return;
  const bool camera = IsCameraTarget(this);
  if (kind != 4 && (Mounted != 0 ? MountType : skinType) == 31 && camera) {
    PlayHumanSound(FourLeggedStepSound(frame, kind), false);
    return;
  }
  int step = 0;
  if (frame <= 1) step = 182 + 2 * kind;
  else if (frame == 7 || frame == 8) step = 183 + 2 * kind;
  if (step == 0 || g_SoundManager == nullptr) return;
  CSound* sound = g_SoundManager->GetSound(step);
  // The plain step sound gates its replacements as well: if it is missing or still playing, none
  // of the sounds below start.
  if (sound == nullptr || sound->IsPlaying() != 0) return;
  const int secondLook = Mounted != 0 ? MountLook.Parts[0].Mesh : LookParts[1].Mesh;
  const bool running = Motion == 3;
  int instead = 0;
  if (skinType == 20 && (secondLook == 0 || secondLook == 2) && running) instead = MotionSound(20, 3);
  else if (skinType == 39 && running) instead = MotionSound(39, 3);
  else if (ClassCode == 33) instead = 148;
  else if (skinType == 40) instead = MotionSound(40, 3);
  // Replacement sounds play whether or not the camera follows the character; the plain step needs
  // the camera on it.
  if (instead != 0) PlayHumanSound(instead, false);
  else if (camera) sound->Play(0);
}

void KNHuman::StepBlowSound(int blowMotion) {
  const BlowSubject who{skinType, ClassCode, LookParts[0].Mesh, scale};
  PlayHumanSound(BlowSound(who, static_cast<BlowMotion>(blowMotion), MotionSound(skinType, Motion)), false);
}

// Runs on each call of an attack motion. Frames 6 and 7 carry the first swing or the blow sound,
// 13 and 14 the second swing. The first hand's whoosh and swing sequence have no frame window and
// are paced by WhooshTime and SwingTime instead.
void KNHuman::StepAttackSounds(uint32_t frame, uint32_t now) {
  if (frame == 6 || frame == 7) {
    if (skinType == 0 || skinType == 1) {
      if (ClassCode == 60) PlayHumanSound(363, false);
      else PlaySwingSound(Motion, 0);
    } else {
      if (skinType == 2 || skinType == 4) PlaySwingSound(Motion, 0);
      StepBlowSound(static_cast<int>(BlowMotion::Attack));
    }
  }
  if ((frame == 13 || frame == 14) && skinType >= 0 && skinType <= 4) PlaySwingSound(Motion, 1);
  if ((Motion == 5 || Motion == 8) && frame >= 8 && frame <= 10 && ClassCode == 68) {
    // Twelve boards per call in two mirrored rows: i = -3 puts one at x - 1.5 and its partner at x
    // + 1.5, and i = 0 puts both on the character.
    for (int i = -3; i <= 2; ++i) {
      for (const float side : {1.0f, -1.0f}) {
        // The variant word (i mod 2) has no counterpart in the billboard.
        Board(193, 700, 0.5f, 1.0f, 0.5f, 0.005f, x + side * 0.5f * i, height, z + side * 0.02f * i);
      }
    }
  }
  // Motions 7 to 9 get no whoosh or swing sequence unless the class is 2.
  const bool swings = ClassCode == 2 || Motion < 7;
  if (swings) {
    const int32_t kind = SwingKind(LeftWeaponClass, LeftItem);
    PlayWhooshSound(kind, 0);
    StepSwing(0, kind, now);
  }
  const int rightHand = HandKind(RightItem);
  // The second hand swings when the right item has a kind other than 0 and 128, or when both hands
  // are kind 0, as when both are empty. A left item of some other kind with an empty right hand
  // gives no second swing.
  const bool secondHand = (rightHand != 0 && rightHand != 128) || (HandKind(LeftItem) == 0 && rightHand == 0);
  if (swings && (frame == 15 || frame == 16) && secondHand) {
    const int32_t kind = SwingKind(RightWeaponClass, RightItem);
    PlayWhooshSound(kind, 1);
    StepSwing(1, kind, now);
  }
  const int secondLook = Mounted != 0 ? MountLook.Parts[0].Mesh : LookParts[1].Mesh;
  if (skinType == 20 && (secondLook == 0 || secondLook == 2) && Motion == 5 && frame % 5 == 0) {
    const WorldPoint& hit = BodyPoints[0];
    // Frame 0, 5 or 10 can last several calls; comparing with the last marked point keeps a second
    // board off the same spot.
    if (hit.x != LastMarkPoint[0] || hit.y != LastMarkPoint[1] || hit.z != LastMarkPoint[2]) {
      if (auto* mark = Board(44, 2000, 0.5f, 0.5f, 0.5f, 0.0005f, hit.x, hit.y, hit.z)) mark->additiveBlend = 1;
      LastMarkPoint[0] = hit.x, LastMarkPoint[1] = hit.y, LastMarkPoint[2] = hit.z;
    }
  }
}

// One hand's swing sequence: far from the player and for kinds 101..103 nothing; else the
// first frame more than 100 ms after the last swing frame shows it (the first swing after
// creation only arms the stamp), and the first hand flashes its target.
void KNHuman::StepSwing(int hand, int32_t kind, uint32_t now) {
  const KNHuman* local = g_CurrentScene != nullptr ? g_CurrentScene->Player : nullptr;
  if (local != nullptr &&
      CellDistance(static_cast<int>(local->x), static_cast<int>(local->z), static_cast<int>(LungePointX),
                   static_cast<int>(LungePointZ)) > 20)
    return;
  if (kind >= 101 && kind <= 103) return;
  // SwingTime is renewed on each call that gets this far, so a gap above 100 ms is taken as a new
  // swing rather than the next frame of the same one.
  if (SwingTime != 0 && now - SwingTime > 100) {
    // The arc rises with level up to 300: level 150 gives 1.05, level 300 and above 1.2, which is
    // the amount SpawnSwingFx takes off again.
    const float lift = 0.9f + 0.3f * std::min(1.0f, Status.Level / 300.0f);
    const D3DXVECTOR3 arc(LungePointX, height + lift, LungePointZ);
    SpawnSwingFx(hand, &arc);
    if (hand == 0 && g_HideEffects == 0) {
      if (KNHuman* target = HumanById(LastTargetId)) target->HitFlash = 1, target->HitFlashTime = now;
    }
  }
  SwingTime = now;
}

void KNHuman::PlaySwingSound(int motion, int hand) {
  if (IsRemoved()) return;
  const bool heavy = Requirement(LeftItem) > 90 || Requirement(RightItem) > 90;
  const int32_t sound = SwingSound(hand, motion, skinType == 3 || ClassCode == 40,
                                   hand == 0 ? LeftWeaponClass : RightWeaponClass, LeftWeaponClass, heavy,
                                   HandKind(RightItem));
  // This result leaves SwingSoundHand untouched, while a sound of 0 is silent but still records
  // the hand.
  if (sound == kKeepSwingHand) return;
  // A change of hand may cut off the sound still playing; the same hand waits for it to end.
  if (sound != 0) PlayHumanSound(sound, hand != SwingSoundHand);
  SwingSoundHand = static_cast<int16_t>(hand);
}

void KNHuman::PlayWhooshSound(int weaponKind, int hand) {
  const int32_t sound = WhooshSound(skinType == 3 || ClassCode == 40, weaponKind);
  const uint32_t now = EffectClock();
  // WhooshTime moves only when a sound starts, so the same hand can restart a playing whoosh once
  // 400 ms have passed, and the other hand at once.
  if (PlayHumanSound(sound, hand != WhooshHand || now - WhooshTime > 400)) WhooshTime = now;
  WhooshHand = static_cast<int16_t>(hand);
}

bool KNHuman::SpawnSwingFx(int phase, const D3DXVECTOR3* point) {
  D3DXVECTOR3 place(point->x, point->y - 1.2f, point->z);
  // A target found by LastTargetId takes the place of the given point, so the sequence stands on
  // the target and its direction runs from this character to it.
  if (const KNHuman* target = HumanById(LastTargetId)) place = D3DXVECTOR3(target->x, target->height, target->z);
  FxSpawnSequence(SwingAccent != 0 ? 1 : 0, phase, place, place.x - x, place.z - z);
  return true;
}

void KNHuman::SpawnFxToward(int fxId, const D3DXVECTOR3* from, const D3DXVECTOR3* to) {
  FxSpawnSequence(fxId, -1, *to, to->x - from->x, to->z - from->z);
}

void KNHuman::SpawnFxAtObject(int fxId, KNObject* object) {
  if (object == nullptr) return;
  // (-cos, sin) is the way the object faces, the same convention SpawnStrikeLine uses for its
  // fallback line.
  FxSpawnSequence(fxId, -1, D3DXVECTOR3(object->x, object->height, object->z), -std::cos(object->angle),
                  std::sin(object->angle));
}

// The last argument is the delay of a hit at the far end of the line; nearer hits get a share of
// it.
void KNHuman::SpawnStrikeLineA(D3DXVECTOR3 point) { SpawnStrikeLine(point, 50, 51, 150.0f); }
void KNHuman::SpawnStrikeLineB(D3DXVECTOR3 point) { SpawnStrikeLine(point, 69, 70, 280.0f); }

// A bolt along the strike line, and a hit on each struck character as the bolt reaches it.
void KNHuman::SpawnStrikeLine(D3DXVECTOR3 point, int projectileFx, int hitFx, float delayScale) {
  const D3DXVECTOR3 start(x, height, z);
  D3DXVECTOR3 end = StrikePointSet != 0 ? D3DXVECTOR3(StrikePoint[0], StrikePoint[1], StrikePoint[2]) : point;
  float length = std::hypot(end.x - start.x, end.z - start.z);
  // The length is horizontal. A very short line has no dependable direction and a length of 0
  // would be divided by below, so the line runs 4 units ahead of the character instead.
  if (length < 1.0f) {
    end = D3DXVECTOR3(x - 4 * std::cos(angle), end.y, z + 4 * std::sin(angle));
    length = 4.0f;
  }
  const float dirX = (end.x - start.x) / length, dirZ = (end.z - start.z) / length;
  PlaySoundIndexIfIdle(160);
  FxSpawnProjectile(projectileFx, start, end);
  const int count = std::clamp(StrikeTargetCount, 0, 13);
  for (int i = 0; i < count; ++i) {
    const KNHuman* target = HumanById(StrikeTargets[i]);
    if (target == nullptr || target == this) continue;
    float f = 0;
    if (length > 0.6f) {
      const float along = (target->x - start.x) * dirX + (target->z - start.z) * dirZ;
      // Share of the line at which the target lies, clamped to 0 for one behind the start and 1
      // for one past the end. With length 10.5 and a target 5.5 units along, f is 0.5, a delay of
      // 75 for line A and 140 for line B.
      f = std::clamp((along - 0.5f) / (length - 0.5f), 0.0f, 1.0f);
    }
    FxSpawnSequenceAt(hitFx, static_cast<int32_t>(f * delayScale), D3DXVECTOR3(target->x, target->height, target->z),
                      dirX, dirZ);
  }
  // Both are used up here, so a later strike doesn't repeat these targets or this point.
  StrikeTargetCount = 0;
  StrikePointSet = 0;
}

// Returns 0 and does nothing without a field scene or its marker billboard, otherwise 1.
int KNHuman::SpawnLargeBodyDeath() {
  KNFieldScene* field = CurrentFieldScene();
  if (field == nullptr || field->groundMarkerBillboard == nullptr) return 0;
  // The marker's mode word has no counterpart in the flat billboard: it stays as it is.
  const KNEffectBillBoard2& marker = *field->groundMarkerBillboard;
  const float plates[3][3] = {{marker.x - 0.8f, -4.73f, marker.z - 0.3f},
                              {marker.x + 0.8f, -4.73f, marker.z + 0.3f},
                              {marker.x, -3.93f, marker.z}};
  for (const auto& p : plates) {
    KNEffectBillBoard* smoke = Board(423, 3800, 4.0f, 4.0f, 2.7f, 0.0f, p[0], p[1], p[2]);
    if (smoke == nullptr) continue;
    smoke->colourCurve = 1;
    smoke->SetColor(0x88FFFFFF);
    smoke->additiveBlend = 1;
    smoke->SetLifeTime(3800);
  }
  const float burst[3] = {x, height + 1.5f, z};
  CreateEffect<KNSkillThunderBolt>(burst, 5);  // kind 5 looks like kind 0
  for (const float d : {0.0f, 0.3f, -0.3f}) {
    const float puff[3] = {burst[0] + d, burst[1], burst[2] + d};
    CreateEffect<KNEffectDust>(puff, 0, 50.0f);
  }
  const uint32_t now = EffectClock();
  const KNHuman* local = field->Player;
  // The ripple starts only while the local player is in this 128-unit square. Its start is set 100
  // ms back, so it counts as already under way.
  if (local != nullptr && field->Ground != nullptr && local->x >= 2304 && local->x < 2432 && local->z >= 3840 &&
      local->z < 3968) {
    field->Ground->rippleX = x, field->Ground->rippleZ = z;
    field->Ground->rippleStart = now - 100;
  }
  const float ground[3] = {x, height - 2.0f, z};
  CreateEffect<KNSkillJudgement>(ground, 5, 0.1f);
  field->LargeBodyDeathTime = now;
  field->LargeBodyDeathFlag = 1;
  return 1;
}
