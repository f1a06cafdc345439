/*
 * Plays a character's change of form from a single clock ratio. The constructor makes the ground
 * mark and, for kind 0, the figures, which then run on their own timing. FrameMove recolours the
 * mark and triggers the bursts until the ratio passes 1. The mark is held through a link because
 * it has to be ended together with this effect.
 */
#include "game/effects/skills/KNSkillSpChange.h"

#include <cmath>
#include <cstdint>

#include "game/characters/KNHuman.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/EffectDraw.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/bursts/KNEffectParticle.h"
#include "game/effects/decals/KNShade.h"
#include "game/effects/meshes/KNEffectSkinMesh.h"
#include "game/effects/skills/SkillPieces.h"
#include "game/render/skin/KNSkinMesh.h"

namespace {

constexpr int32_t kFigureSkin = 86, kFigureKind = 3, kSwellMovement = 10, kGlowBlend = 2;
constexpr int32_t kBurstKind = 5, kBurstTexture = 231;

}  // namespace

KNSkillSpChange::KNSkillSpChange(const float position[3], int32_t kind_, KNHuman* owner)
    : start(EffectClock()), life(kind_ == 1 ? 1500 : 2000), facing(owner != nullptr ? owner->angle : 0), kind(kind_) {
  x = position[0], height = position[1], z = position[2];
  Target = owner;
  if (kind == 0) MakeFigures();
  if (kind != 0 && kind != 1) return;
  KNShade* mark = kind == 0 ? AddSkillDecal(6, 0xFFFF0000u) : AddSkillDecal(3, 0x33555555u);
  if (mark == nullptr) return;
  mark->SetPosition(x, z);
  mark->life = 0;  // it ends with the transformation
  decal = mark;
}

// The mark has no life of its own, so without this call nothing here would end it.
KNSkillSpChange::~KNSkillSpChange() { EndEffect(decal.get()); }

void KNSkillSpChange::MakeFigures() const {
  const float at[3] = {x, height, z};
  for (int i = 0; i < 3; ++i) {
    auto* figure = new KNEffectSkinMesh(kFigureSkin, at, at, kFigureKind, Target);
    figure->movementType = kSwellMovement;
    figure->CreateModels(0);
    // Starts are 0, 400 and 800 ms after the effect's own, and travel times are 2000, 1800 and
    // 1600 ms. The figures therefore finish at 2000, 2200 and 2400 ms, the last two after this
    // effect's life.
    figure->startTime = start + 400u * static_cast<uint32_t>(i);
    if (KNSkinMesh* model = figure->skinMesh) {
      model->motionStartTime = figure->startTime;
      model->scaleX = model->scaleY = model->scaleZ = 1.0f;
    }
    figure->travelTime = life - 200u * static_cast<uint32_t>(i);
    figure->blendMode = kGlowBlend;
    figure->colourMode = 2;
    // Brightness rises from figure to figure: 0.2, 0.6, then 1.0 in all three channels.
    const float s = 0.2f + 0.4f * static_cast<float>(i);
    for (int c = 0; c < 3; ++c) figure->colourA[c] = figure->colourB[c] = s;
    figure->yaw = facing;
    // Ownership passes on only if linking succeeds; otherwise the figure must be deleted here.
    if (!LinkEffect(figure)) delete figure;
  }
}

int KNSkillSpChange::FrameMove(uint32_t) {
  const uint32_t now = EffectClock();
  if (g_CurrentScene != nullptr && g_CurrentScene->Kind == kKindSelectServer) Target = nullptr;
  if (IsVisible() != 1) return 0;
  const float t = AgeRatio(now, start, life);
  if (t > 1) {
    EndEffect(this);
    return 1;
  }
  ColourDecal(t);
  Burst(t);
  return 1;
}

// Blue at the start, red at the end, fading out over the last 30 % of the life.
void KNSkillSpChange::ColourDecal(float t) const {
  KNShade* mark = decal.get();
  if (mark == nullptr) return;
  int a = 255, r = static_cast<int>(255 * t), b = static_cast<int>(255 * (1 - t));
  if (t > 0.7f) {
    const float u = t - 0.7f;
    // At t = 0.85 half the fade has passed, so alpha is about 128 and red and blue are about half
    // their unfaded values.
    a = 255 - static_cast<int>(255 * u / 0.3f);
    r -= static_cast<int>(static_cast<float>(r) * u / 0.3f);
    b -= static_cast<int>(static_cast<float>(b) * u / 0.3f);
  }
  mark->SetColor(PackArgb(a, r, 0, b));
}

void KNSkillSpChange::Burst(float t) {
  // The link doubles as the flag that a burst was made. If creation fails it stays empty, and the
  // next frame tries again.
  if (kind == 0 && t > 0.5f && !particle) {
    float at[3] = {x, height, z};
    // The burst is raised 2 units only when the followed node gives a position; otherwise it uses
    // the effect's own point.
    if (NodePosition(Target, &at[0], &at[1], &at[2])) at[1] += 2;
    particle = CreateEffect<KNEffectParticle>(at[0], at[1], at[2], kBurstKind, 20, 0.8f, 0x00FF7777u, 0,
                                              kBurstTexture, 1.5f, 0, std::cos(facing), 0.0f, -std::sin(facing),
                                              2400u);
  }
  if (kind == 1) {
    // The whole colour word is scaled as one number, so the channels do not fade apart.
    const auto colour = static_cast<uint32_t>(static_cast<int64_t>(t * 4286019328.0f));
    particle = CreateEffect<KNEffectParticle>(x, height, z, kBurstKind, 2, 0.3f, colour, 0, kBurstTexture, 1.1f, 0,
                                              std::cos(14 * t), 0.0f, -std::sin(14 * t), 700u);
  }
}
