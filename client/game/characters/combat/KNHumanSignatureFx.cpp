// The signature visual of skill 102: as soon as a character holds it pending, a visual of
// its class (the last digit of its face item) in the variant the server gave it; about
// 1.25 s later, while affect 29 is on it, a closing burst of three rings.
#include "game/characters/KNHuman.h"
#include "game/characters/drawing/HumanAfterimage.h"
#include "game/characters/effects/AttachedEffects.h"
#include "game/characters/movement/MotionTables.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/effects/meshes/KNEffectMesh.h"
#include "game/effects/meshes/KNEffectMeshRotate.h"
#include "game/effects/meshes/KNEffectSkinMesh.h"
#include "game/effects/skills/KNSkillFreezeBlade.h"
#include "game/effects/skills/KNSkillJudgement.h"
#include "game/effects/skills/KNSkillSpChange.h"
#include "game/effects/weapons/KNArrow.h"
#include "game/render/skin/KNSkinMesh.h"

namespace {

constexpr int kSignatureSkill = 102;

// An additive billboard of the signature visuals: frames 1 of `frameMs` unless given.
KNEffectBillBoard* Board(int texture, int life, float sx, float sy, float sz, float growth, float px, float py,
                         float pz, int frames = 1, int frameMs = 80) {
  // A failed creation comes back as null, so callers that go on to set fields must test the
  // result; Moving accepts the null itself.
  auto* board = CreateEffect<KNEffectBillBoard>(texture, life, sx, sy, sz, growth, frames, frameMs);
  if (board == nullptr) return nullptr;
  board->additiveBlend = 1;
  PlaceEffect(*board, px, py, pz);
  return board;
}

// Starts the billboard's motion from where it stands.
void Moving(KNEffectBillBoard* board, int mode, float amount, uint32_t colour) {
  // Letting null through allows Moving(Board(...)) to be written as one nested call.
  if (board == nullptr) return;
  board->motionMode = mode;
  board->motionRadius = board->motionHeight = amount;
  // The motion's base is copied from the board's present position, so the board has to be placed
  // first, as Board does. Moving the board afterwards would leave the base behind.
  board->motionBase[0] = board->x, board->motionBase[1] = board->height, board->motionBase[2] = board->z;
  board->SetColor(colour);
}

// Start and end are the same point, which gives the arrow no distance to cover. The delay is added
// to the start it was created with, so a row of these appears one after another.
void StillArrow(float px, float py, float pz, int32_t subKind, int32_t kind, uint32_t delay) {
  if (auto* arrow = CreateEffect<KNArrow>(px, py, pz, px, py, pz, subKind, kind, 0, 0, 0)) arrow->start += delay;
}

}  // namespace

// Runs on polling, with SignatureFxShown as its state: 0 waits for the pending skill, 1 waits for
// the closing burst, and the burst sets it back to 0. One call can do the first stage but not
// both, because the burst needs `now` to be past the start stored in that stage.
void KNHuman::StepSignatureFx(uint32_t now) {
  if (PendingSkill == kSignatureSkill && SignatureFxShown == 0) {
    // Faces 22 to 25 and 32 go with class 8 although they end in 2 to 5: face 24 has digit 4 and
    // still reaches SpawnSignatureFx8, while face 36 has digit 6 and takes the first branch.
    const int digit = FaceItem % 10;
    if (digit == 6)
      SpawnSignatureFx6();
    else if (digit == 7)
      SpawnSignatureFx7();
    else if (digit == 8 || (FaceItem >= 22 && FaceItem <= 25) || FaceItem == 32)
      SpawnSignatureFx8();
    else if (digit == 9)
      SpawnSignatureFx9();
    // Set even when no class matched or the variant drew nothing; otherwise the choice would be
    // repeated on every call while the skill is pending.
    SignatureFxShown = 1;
    SignatureFxStart = now;
  }
  // The affect is tested on each call, so if it arrives later than 1250 after the start, the burst
  // simply comes later.
  if (SignatureFxShown != 1 || AffectFlag29 != 1 || now <= SignatureFxStart + 1250) return;
  for (int i = 0; i < 3; ++i) {
    // For i = 0, 1, 2 the x and y sizes are 3, 4.5 and 6, while the z size grows more slowly: 3,
    // 3.5 and 4.
    const float a = 1.5f * static_cast<float>(i) + 3, b = 0.5f * static_cast<float>(i) + 3;
    if (KNEffectBillBoard* ring = Board(56, 700, a, a, b, 0.001f, x, height + 2, z)) {
      ring->SetColor(0xFFFFFFFF);
      ring->colourCurve = 1;
    }
  }
  SignatureFxShown = 0;
}

// Makes a tinted image of the character in a motion picked by skin type and `column`, then hands
// it back for further changes. Callers have to allow for null.
KNEffectSkinMesh* KNHuman::SpawnBodyImage(float tint, uint32_t life, float modelScale, int32_t column) {
  KNEffectSkinMesh* image = NewCharacterImage(*this, false);
  if (image == nullptr) return nullptr;
  // A rider's image stands where the rider sits.
  image->SetPositionAlias(x, Mounted != 0 && MountMesh != nullptr ? height + 0.5f : height, z);
  image->Target = this;
  image->blendMode = 1;
  // The one tint goes into the first three colour entries; a fourth, if there is one, is not
  // touched here.
  for (int i = 0; i < 3; ++i) image->currentColour[i] = tint;
  image->startTime = EffectClock();
  image->travelTime = life;
  image->phase = 1.0f;
  image->yaw = angle;
  SetImageScale(*image, modelScale);
  // Sharing the character's motion start and time offset keeps the image's animation in step with
  // the body. Both models must exist, so an image without a model is still returned, just with no
  // motion set.
  if (KNSkinMesh* model = image->skinMesh; model != nullptr && skinMesh != nullptr) {
    model->SetMotion(MotionAnim(skinType, column));
    model->motionStartTime = skinMesh->motionStartTime, model->timeOffset = skinMesh->timeOffset;
  }
  return image;
}

void KNHuman::SpawnSignatureFx6() {
  switch (SignatureFxVariant) {
    case 1:
      // Four arrows stacked 0.5 apart, starting at delays of 0, 150, 300 and 450, so the stack
      // builds upwards.
      for (int i = 0; i < 4; ++i)
        StillArrow(x, height + 0.5f * static_cast<float>(i), z, 0, 10002, 150 * static_cast<uint32_t>(i));
      break;
    case 2: {
      const float half = HeadHeight() * 0.5f;
      for (int i = 0; i < 15; ++i) {
        auto* mesh = CreateEffect<KNEffectMesh>(2838, 0x33555555, 3, angle);
        // A failed creation ends the loop, but the meshes already made stay.
        if (mesh == nullptr) break;
        const auto u = static_cast<uint32_t>(i);
        mesh->texture = 413;
        // Over the 15 meshes the period rises from 1000 to 1420 and the life falls from 1000 to
        // 580. The life is unsigned: from i = 34 on, 30 * i exceeds 1000 and it would wrap to a
        // huge value.
        mesh->period = 1000 + 30 * u, mesh->life = 1000 - 30 * u;
        mesh->additiveBlend = 1;
        if (Mounted == 1)
          PlaceEffect(*mesh, MountSeatX, MountSeatY + half - 0.3f, MountSeatZ);
        else
          PlaceEffect(*mesh, x, height + half + 0.3f, z);
        // Scales run from 1 to 5.2 (1 + 0.3 * 14), so the larger a mesh is, the sooner its life
        // ends.
        mesh->scaleXZ = mesh->scaleY = 1 + 0.3f * static_cast<float>(i);
      }
      break;
    }
    case 3: {
      // This variant plays at the pending skill's point, not at the character; the four blades
      // differ only in how far their start is pushed back.
      const float at[3] = {PendingSkillPointX, PendingSkillPointY, PendingSkillPointZ};
      for (uint32_t delay : {1000u, 1500u, 2000u, 1500u})
        if (auto* blade = CreateEffect<KNSkillFreezeBlade>(at, 1, 0, 1)) blade->start += delay;
      break;
    }
    default: break;
  }
}

// Variant 2 draws in two places, flashes and rings at the pending point and moving boards at the
// character; variants 1 and 3 stay at the character.
void KNHuman::SpawnSignatureFx7() {
  const float px = PendingSkillPointX, py = PendingSkillPointY, pz = PendingSkillPointZ;
  switch (SignatureFxVariant) {
    case 1:
      SpawnBodyImage(0.3f, 1400, 2.0f, 14);
      Moving(Board(0, 1300, 7, 7, 7, 0.0001f, x, height + 1, z), 2, 0.05f, 0xFFFFFFFF);
      break;
    case 2:
      for (int c = 0; c < 3; ++c) {
        const auto f = static_cast<float>(c);
        // Nine frames of 110 take 990, just inside the life of 1000. The sizes are 2, 3.5 and 5.
        if (KNEffectBillBoard* flash = Board(33, 1000, 1.5f * f + 2, 1.5f * f + 2, 1.5f * f + 2, 0, px, py + 2, pz, 9, 110))
          flash->colourCurve = 0;
        Moving(Board(0, 1500, f + 4, 2 * f + 4, f + 4, 0.0001f, x, height + 2, z), 1, 0.08f, 0xFFFF5555);
        // Blend, colour and place are set by hand because Board makes only the other billboard
        // type. Each ring sits 0.1 above the last.
        if (auto* ring = CreateEffect<KNEffectBillBoard2>(8, 1500, 0.0005f, 0.0005f, 0.0005f, 0.005f, 0)) {
          ring->additiveBlend = 1;
          ring->SetColor(0xFFFF5555);
          PlaceEffect(*ring, px, py + 0.5f + 0.1f * f, pz);
        }
      }
      break;
    case 3:
      for (int c = 0; c < 8; ++c) {
        const auto f = static_cast<float>(c);
        // From c = 0 to 7 the boards go down from 5 above the character's height to 1.3 below it,
        // while their width grows from 1.5 to 5, their life from 1000 to 1700 and their motion
        // amount from 1 to 15.
        Moving(Board(56, 1000 + 100 * c, 0.5f * f + 1.5f, 0.4f * f + 1.5f, 0.5f * f + 1.5f, 0, x, height + 5 - 0.9f * f, z),
               9, 2 * f + 1, 0xFFFF3300);
      }
      Moving(Board(0, 1000, 5, 5, 5, 0.0001f, x, height + 2, z), 1, 5, 0xFFFF0000);
      break;
    default: break;
  }
}

void KNHuman::SpawnSignatureFx8() {
  switch (SignatureFxVariant) {
    case 1:
      for (int a = 0; a < 10; ++a) {
        // The ten heights run from 2 below the character's height to 2.5 above it, and the last
        // argument rises with them from 0 to 0.9.
        const float at[3] = {x, height - 2 + 0.5f * static_cast<float>(a), z};
        CreateEffect<KNSkillJudgement>(at, 7, 0.1f * static_cast<float>(a));
      }
      break;
    case 2:
      for (int c = 0; c < 5; ++c) {
        const auto f = static_cast<float>(c);
        const float at[3] = {x, height + 0.5f - 0.1f * f, z};
        CreateEffect<KNSkillJudgement>(at, 8, 0.4f * f);
        // The boards climb from 0.5 below to 2.3 above the character's height and widen from 0.3
        // to 7.1, while the effects made beside them step down by 0.1 each.
        Moving(Board(56, 2300, 1.7f * f + 0.3f, 0.5f * f + 0.3f, 1.7f * f + 0.3f, 0, x, height - 0.5f + 0.7f * f, z), 9,
               f + 1, 0x33555555);
      }
      break;
    case 3:
      for (int c = 0; c < 6; ++c) {
        const auto f = static_cast<float>(c);
        // Tint and life grow together, from 0.3 and 100 for the first image to 4.3 and 1600 for
        // the sixth, so the dimmest goes first.
        KNEffectSkinMesh* image = SpawnBodyImage(0.8f * f + 0.3f, 100 + 300 * static_cast<uint32_t>(c), 1.9f, 4);
        if (image == nullptr) break;
        image->movementType = 12;
        image->yaw = angle + 1.5f * f;
        // Has to follow SpawnBodyImage, which copies the character's motion start. Moving that
        // start back by 0, 4, up to 20 puts each image at a slightly different point of the same
        // motion.
        if (image->skinMesh != nullptr) image->skinMesh->motionStartTime -= 4 * static_cast<uint32_t>(c);
      }
      break;
    default: break;
  }
}

void KNHuman::SpawnSignatureFx9() {
  switch (SignatureFxVariant) {
    case 1:
      for (int i = 0; i < 2; ++i) {
        auto* orbit = CreateEffect<KNEffectMeshRotate>(x, height - 3 - 1.5f * static_cast<float>(i), z, 2,
                                                       static_cast<TreeNode*>(this), 0, 0);
        if (orbit == nullptr) break;
        // A rider's effect is centred on the seat in x and z, but its height is still taken from
        // the character.
        if (Mounted == 1)
          PlaceEffect(*orbit, MountSeatX, height - 3, MountSeatZ);
        else
          PlaceEffect(*orbit, x, height - 3, z);
        orbit->additiveBlend = 1;
        orbit->size = 6.5f;
        orbit->channels[0] = 255, orbit->channels[1] = orbit->channels[2] = 85, orbit->channels[3] = 170;
        orbit->duration = 1000 - 100 * static_cast<uint32_t>(i);
      }
      break;
    case 2:
      for (int c = 0; c < 3; ++c) {
        const float at[3] = {x, height + 0.7f * static_cast<float>(c), z};
        // The three starts are pushed back by 700, 1000 and 1300, in the order of their heights,
        // lowest first.
        if (auto* change = CreateEffect<KNSkillSpChange>(at, 1, this)) change->start += 700 + 300 * static_cast<uint32_t>(c);
      }
      break;
    case 3:
      // Seven arrows rise from 0.5 to 2.3 above the character's height, each starting 100 after
      // the one below; the pending skill's parameter picks their subKind.
      for (int c = 0; c < 7; ++c)
        StillArrow(x, height + 0.5f + 0.3f * static_cast<float>(c), z, PendingSkillParam, 10003,
                   100 * static_cast<uint32_t>(c));
      break;
    default: break;
  }
}
