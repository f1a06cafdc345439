/*
 * Builds ghost copies of a character in three layers. NewCharacterImage makes the models from the
 * character's look, SpawnAfterimage adds tint, lifetime and the body's current pose, and
 * SpawnTargetImage then swaps that pose for a standing one. Each layer passes on a null image, and
 * the last two also return an image whose model is missing, just without a pose.
 */
#include "game/characters/drawing/HumanAfterimage.h"

#include <initializer_list>

#include "game/characters/KNHuman.h"
#include "game/characters/movement/MotionTables.h"
#include "game/effects/KNEffect.h"
#include "game/effects/meshes/KNEffectSkinMesh.h"
#include "game/render/skin/KNSkinMesh.h"

namespace {

// Mesh and texture alternate: part 3 fills words 6 and 7. The 16 words have room for eight parts
// at most.
void CopyLook(const LookPart (&parts)[kLookParts], uint16_t (&words)[16]) {
  for (int i = 0; i < kLookParts; ++i) words[2 * i] = parts[i].Mesh, words[2 * i + 1] = parts[i].Texture;
}

bool RidesModel(const KNHuman& who) { return who.Mounted > 0 && who.MountMesh != nullptr; }

}  // namespace

KNEffectSkinMesh* NewCharacterImage(const KNHuman& who, bool withMount) {
  // Both a mounted state and a loaded mount model are needed; otherwise the body alone is copied,
  // even if a mount was asked for.
  const bool onMount = withMount && RidesModel(who);
  const float at[3] = {who.x, who.height + 0.1f, who.z};
  auto* image = CreateEffect<KNEffectSkinMesh>(onMount ? who.MountType : who.skinType, at, at, 0, nullptr);
  if (image == nullptr) return nullptr;
  // The mount takes the main model's place and the body becomes the second one, so the two looks
  // must not be swapped.
  if (onMount) {
    CopyLook(who.MountLook.Parts, image->appearance);
    image->secondSkinKind = who.skinType;
    CopyLook(who.LookParts, image->secondAppearance);
  } else {
    CopyLook(who.LookParts, image->appearance);
  }
  image->scale = who.scale;
  // Comes last, once the looks, the second skin and the scale are all in place.
  image->CreateModels(who.ClassCode == 4 || who.ClassCode == 8 ? 1 : 0);
  return image;
}

KNEffectSkinMesh* SpawnAfterimage(KNHuman& who, const float tint[3], uint32_t life, int32_t movement) {
  KNEffectSkinMesh* image = NewCharacterImage(who, true);
  if (image == nullptr) return nullptr;
  image->Target = &who;
  image->blendMode = 1;
  image->colourMode = 0;
  for (int i = 0; i < 3; ++i) image->currentColour[i] = tint[i];
  image->startTime = EffectClock();
  image->travelTime = life;
  image->movementType = movement;
  image->phase = image->yaw = who.angle;
  const KNSkinMesh* body = who.skinMesh;
  KNSkinMesh* model = image->skinMesh;
  // The image already has its tint, start and life here, so it is still handed back when there is
  // no pose to copy.
  if (model == nullptr || body == nullptr) return image;
  KNSkinMesh* rider = image->secondModel;
  if (rider != nullptr) {
    // The body's motion belongs to the rider, so the mount gets one from its own set. Both then
    // run on the body's clock, which keeps them in step.
    model->SetMotion(MotionAnim(who.MountType, 3));
    rider->SetMotion(body->currentMotion);
    rider->motionStartTime = body->motionStartTime, rider->timeOffset = body->timeOffset;
  } else {
    model->SetMotion(body->currentMotion);
  }
  model->motionStartTime = body->motionStartTime, model->timeOffset = body->timeOffset;
  return image;
}

void SetImageScale(KNEffectSkinMesh& image, float modelScale) {
  if (KNSkinMesh* model = image.skinMesh) model->scaleX = model->scaleY = model->scaleZ = modelScale;
}

KNEffectSkinMesh* SpawnTargetImage(KNHuman& target, uint32_t life, int32_t movement) {
  static constexpr float kTint[3] = {0.5f, 0.5f, 0.5f};
  KNEffectSkinMesh* image = SpawnAfterimage(target, kTint, life, movement);
  if (image == nullptr || image->skinMesh == nullptr) return image;
  // The copied clock is dropped as well, so the standing motion starts from its beginning and not
  // partway through.
  const uint32_t now = EffectClock();
  KNSkinMesh* rider = image->secondModel;
  for (KNSkinMesh* model : {image->skinMesh, rider}) {
    if (model == nullptr) continue;
    // Motions are looked up by skin type, so the rider uses the character's and the main model the
    // image's own, which is the mount's while riding. A null rider cannot match, as null models
    // were skipped.
    model->SetMotion(MotionAnim(model == rider ? target.skinType : image->skinType, 0));
    model->motionStartTime = now, model->timeOffset = 0;
  }
  return image;
}
