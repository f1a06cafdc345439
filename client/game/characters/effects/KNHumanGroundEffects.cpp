// The marks a character leaves on the ground and the air around it: the ground kind under
// it (and the shadow it allows), running dust, footprints, the glow of skin type 20 and the
// landing of a slam.
#include <cmath>

#include "game/characters/CurrentFieldScene.h"
#include "game/characters/KNHuman.h"
#include "game/characters/drawing/HumanSizeTable.h"
#include "game/characters/effects/HumanDecalTables.h"
#include "game/core/data/Weather.h"
#include "game/core/net/PlaySoundIndex.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/decals/KNShade.h"
#include "game/render/RenderDevice.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/world/KNCamera.h"
#include "game/world/terrain/KNGround.h"
#include "platform/Random.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// The block of the world where neither dust nor footprints are left.
bool InExemptBlock(float px, float pz) {
  // Blocks are 128 units wide, so this covers x from 3456 up to 3968 and z from 2688 up to 3200,
  // upper ends excluded.
  const int bx = static_cast<int>(px) >> 7, bz = static_cast<int>(pz) >> 7;
  return bx >= 27 && bx <= 30 && bz >= 21 && bz <= 24;
}

KNEffectBillBoard* GroundBillboard(int texture, int life, float size, float growth, uint32_t colour, float px,
                                   float py, float pz) {
  auto* board = CreateEffect<KNEffectBillBoard>(texture, life, size, size, size, growth, 1, 80);
  if (board == nullptr) return nullptr;
  board->anchorBottom = 1;
  board->additiveBlend = 1;
  board->SetColor(colour);
  board->x = px, board->height = py, board->z = pz;
  return board;
}

bool LowEffects() { return g_RenderDevice != nullptr && g_RenderDevice->lowEffectsOption != 0; }

}  // namespace

// Gives the tile value under the character, changed in two cases: it drops to 0 when the
// character's height and the terrain's differ in whole units, and 11 comes back as 1. Kind 8 skips
// the height test, and outside a field scene the tile counts at any height.
int KNHuman::StepGroundKind() {
  int kind = KNScene::GetTileValue(x, z);
  const KNScene* current = g_CurrentScene;
  // The tile only counts while the character stands on the terrain, not above it.
  if (CurrentFieldScene() != nullptr && kind != 0 && kind != 8 && current->Ground != nullptr &&
      static_cast<int>(height) != static_cast<int>(current->Ground->GetHeight(x, z)))
    kind = 0;
  if (shadowLink_.get() == nullptr && Dying == 0 && LeaveKind < 0 && g_ShadowLevel >= 1) UpdateShadow();
  // The link is read again because UpdateShadow may just have set it. The test uses the kind
  // before 11 becomes 1, so ground 1 switches the shadow off while ground 11 keeps it.
  if (KNShade* shade = shadowLink_.get(); shade != nullptr && Concealed == 0) shade->enabled = kind != 1;
  return kind == 11 ? 1 : kind;
}

void KNHuman::StepDust(uint32_t now, int groundKind) {
  if ((ClassCode == 45 && Concealed != 0) || Invisible != 0) return;
  if (skinType == 40 || (Mounted != 0 && MountType == 40)) return;
  const float radius = SkinSizeOf(skinType).Radius * scale;
  // With this flag set a puff comes on each call that gets here, with no interval and no look at
  // weather, block or options. Stamping DustTime also holds back ordinary dust just after the flag
  // clears.
  if (AffectFlag29 != 0 && Dying == 0) {
    GroundBillboard(10, 450, 0.1f, radius * 0.0392f, 0x30101010, x, height - 0.9f, z);
    DustTime = now;
    return;
  }
  const bool allowed = CurrentFieldScene() == nullptr || (g_WeatherType != 1 && !InExemptBlock(x, z));
  const bool runs = Motion == 3 && Concealed == 0 && !LowEffects();
  // Classes 22 and 20 raise dust in motion 2 as well, and that branch ignores concealment and the
  // low effects option.
  const bool raises = runs || (Motion == 2 && (ClassCode == 22 || ClassCode == 20));
  // MoveSpeed must be above 0 before the next line divides by it. A speed of 4 allows a puff once
  // more than 250 ms have passed.
  if (!allowed || !raises || MoveSpeed <= 0) return;
  if (now - DustTime <= static_cast<uint32_t>(1000.0f / MoveSpeed)) return;
  GroundBillboard(groundKind == 8 ? 193 : 0, 2000, 0.5f, radius * 0.0012f, 0xFFFFFFFF, x, height, z);
  DustTime = now;
}

void KNHuman::StepFootprints(uint32_t now, int groundKind) {
  if (ClassCode == 45 || Concealed != 0 || FootprintKind <= 0 || (Motion != 2 && Motion != 3)) return;
  const bool takesPrints = groundKind == 9 || (groundKind == 8 && !InExemptBlock(x, z));
  const int interval = FootprintInterval(scale, MoveSpeed, FootprintKind, skinType);
  if (!takesPrints || now - FootprintDecalTime <= static_cast<uint32_t>(interval)) return;
  const FootprintLook look = FootprintOf(FootprintKind, Mounted != 0, scale, skinType, groundKind);
  // Texture 0 means this look leaves no print. This return and the next leave FootprintDecalTime
  // alone, so the following call tries again at once instead of waiting an interval.
  if (look.texture == 0) return;
  auto* print = CreateEffect<KNShade>(look.gridCells, look.texture, 1.0f);
  if (print == nullptr) return;
  print->fadeCurve = 0;
  print->alphaOnly = 1;
  print->life = 3000;
  print->textureAngle = angle - kPi / 2;
  print->SetColor(look.colour);
  print->SetPosition(x, z);
  FootprintDecalTime = now;
}

void KNHuman::StepGlow(uint32_t now) {
  if (skinType != 20) return;
  const LookPart& helm = LookParts[1];
  uint32_t colour = 0;
  int count = 0, every = 0;
  if (helm.Mesh == 2) {
    // Small bodies get fewer glows: at scale 0.5 mesh 2 lights points 1 to 3 after more than 1200
    // ms, at scale 1 points 1 to 7 after more than 1000 ms.
    colour = 0xFFFF0000, count = scale < 0.6f ? 3 : 7, every = scale < 0.6f ? 1200 : 1000;
  } else if (helm.Mesh == 4 && helm.Texture == 1) {
    colour = 0xFFFF9900, count = scale < 0.6f ? 3 : 5, every = scale < 0.6f ? 800 : 1000;
  }
  if (count == 0 || now - GlowTime <= static_cast<uint32_t>(every)) return;
  for (int n = 1; n <= count; ++n) {
    auto* glow = CreateEffect<KNEffectBillBoard>(44, 2000, 4 * scale, 4 * scale, 4 * scale, 0.0005f, 1, 80);
    if (glow == nullptr) break;
    glow->additiveBlend = 1;
    glow->SetColor(colour);
    glow->x = BodyPoints[n].x, glow->height = BodyPoints[n].y, glow->z = BodyPoints[n].z;
  }
  GlowTime = now;
}

void KNHuman::StepSlam(uint32_t now) {
  if (SlamTime == 0 || now - SlamTime <= 1000) return;
  // Cleared before the class checks so that one slam is handled once, also for classes that show
  // nothing.
  SlamTime = 0;
  if (ClassCode != 56 && ClassCode != 32) return;
  if (KNCamera* camera = g_ObjectManager != nullptr ? g_ObjectManager->GetCamera() : nullptr; camera != nullptr)
    camera->StartTimedView(1);
  if (ClassCode != 32) return;
  // A point 1.5 units ahead, since cos(angle - pi) is -cos(angle): at angle 0 it is x - 1.5 with z
  // unchanged.
  const float px = x + 1.5f * std::cos(angle - kPi), pz = z - 1.5f * std::sin(angle - kPi);
  float level = 0;
  const bool inWater = g_CurrentScene != nullptr && g_CurrentScene->GetWaterHeight(px, pz, height, &level) == 1;
  PlaySoundIndexIfIdle(inWater ? 10 : 142);
  if (!inWater) {
    if (auto* crater = CreateEffect<KNShade>(2, 117, 1.0f); crater != nullptr) {
      crater->fadeCurve = 0;
      crater->life = 5000;
      crater->SetColor(0xAAAAAAAA);
      crater->SetPosition(px, pz);
    }
  }
  // The offset grows with i: the first puff sits on the point, the third lies up to 0.8 units off
  // on each axis.
  for (int i = 0; i < 3 && !LowEffects(); ++i) {
    const float r1 = static_cast<float>(platform::rand() % 3 - 1), r2 = static_cast<float>(platform::rand() % 3 - 1);
    GroundBillboard(inWater ? 151 : 0, 2000, 0.8f, 0.001f, 0xFFFFFFFF, px + 0.4f * i * r2, height, pz + 0.4f * i * r1);
    DustTime = now;
  }
}
