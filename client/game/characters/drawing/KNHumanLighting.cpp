// How a character is lit: by the ground and the nearby lights in the field, fully lit when
// picked in a pre-game scene, in its relation colour while hovered or targeted, and in the
// colour of some affects.
#include <cmath>

#include "game/characters/CurrentFieldScene.h"
#include "game/characters/KNHuman.h"
#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/render/RenderDevice.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/world/KNCamera.h"
#include "game/world/KNLight.h"
#include "game/world/objects/KNObjectContainer.h"
#include "game/world/sky/KNSky.h"

namespace {

constexpr float kPi = 3.14159265358979f;

D3DCOLORVALUE Rgb(float r, float g, float b, float a = 1.0f) { return {r, g, b, a}; }

// The light colour at a point: the first lit light within 5 units of each of the two
// fields' pools (the second pool wins); false when none is near.
bool NearLight(const KNScene& scene, float px, float pz, const D3DCOLORVALUE& sun, D3DCOLORVALUE* out) {
  bool found = false;
  // The inner break leaves only the current pool, so a hit in the second pool overwrites the
  // colour taken from the first.
  for (const KNObjectContainer* pool : scene.FieldObjects) {
    if (pool == nullptr) continue;
    for (const KNLight* light : pool->lights) {
      if (light == nullptr || light->lightOn != 1) continue;
      // Distance is measured on the ground plane; height plays no part.
      const float d = std::hypot(light->lightX - px, light->lightZ - pz);
      if (d >= 5.0f) continue;
      // The weight is (5 - d) / 3: a light 2 units away gives its full colour, one at 3.5 gives
      // half, and a closer one gives more than full.
      const D3DCOLORVALUE& c = light->d3dLight.Diffuse;
      *out = Rgb((5 - d) * c.r / 3 + 0.2f * sun.r, (5 - d) * c.g / 3 + 0.2f * sun.g, (5 - d) * c.b / 3 + 0.2f * sun.b);
      found = true;
      break;
    }
  }
  return found;
}

}  // namespace

// Works on the body mesh's material in place. In a field the ground or lamp colour comes first, a
// relation colour ends the work early, and the affect colours come last because they replace what
// was set before them.
void KNHuman::UpdateLighting(uint32_t now) {
  RenderDevice* device = g_RenderDevice;
  if (IsRemoved() || skinMesh == nullptr || device == nullptr) return;
  const KNScene* current = g_CurrentScene;
  D3DMATERIAL9& m = skinMesh->material;
  const D3DCOLORVALUE sun = device->lights[0].Diffuse, ambient = device->lights[0].Specular;
  // Everything past this branch uses current without a null test, so it relies on a field scene
  // being found only while g_CurrentScene is set.
  if (CurrentFieldScene() == nullptr) {
    // In a scene of kind kKindSelectChar, Selected has no effect, and only the hover colour or the
    // plain sunlit one applies.
    if (Selected != 0 && (current == nullptr || current->Kind != kKindSelectChar)) {
      m.Diffuse = m.Specular = m.Emissive = Rgb(1, 1, 1);
    } else if (CursorOver == 1) {
      m.Diffuse = m.Specular = Rgb(1, 1, 1);
      m.Emissive = Rgb(0.3f, 0.5f, 0);
    } else {
      m.Diffuse = m.Emissive = Rgb(sun.r * 0.3f + 0.2f, sun.g * 0.3f + 0.2f, sun.b * 0.3f + 0.2f, 0);
      m.Specular = Rgb(1, 1, 1);
    }
    CopyMaterial();
    return;
  }
  float g[4] = {1, 1, 1, 1};
  current->GetGroundColor(g, x, z);
  D3DCOLORVALUE lit = Rgb(g[0], g[1], g[2], g[3]);
  const int skyState = current->Sky != nullptr ? current->Sky->skyState : 0;
  const bool lightsOn = skyState != 0 && skyState != 2 && skyState != 12;
  // NearLight leaves lit alone when it fails, and the ground colour is then averaged with the sun:
  // ground 0.6 and sun 1.0 give 0.8. When it succeeds, the lamp colour replaces the ground colour
  // entirely.
  if (!lightsOn || !NearLight(*current, x, z, sun, &lit))
    lit = Rgb(0.5f * lit.r + 0.5f * sun.r, 0.5f * lit.g + 0.5f * sun.g, 0.5f * lit.b + 0.5f * sun.b);
  m.Diffuse = lit;
  m.Specular = Rgb(1, 1, 1);
  m.Emissive.a = 1.0f;
  // While the relation colour holds, neither the run glow nor the affect colours are reached.
  if (SetRelationColour()) {
    CopyMaterial();
    return;
  }
  // MoveSpeed is tested before it divides; at speed 3 the next glow is due once more than 200 ms
  // have passed. The unsigned difference stays right when the clock wraps.
  if (g_HideSkillEffects == 0 && AffectFlag2 == 1 && Motion == 3 && MoveSpeed > 0 &&
      now - RunGlowTime > static_cast<uint32_t>(600.0f / MoveSpeed)) {
    if (auto* glow = CreateEffect<KNEffectBillBoard2>(43, 1000, 0.5f, 0.5f, 0.5f, 0.0005f, 0); glow != nullptr) {
      glow->additiveBlend = 1;
      glow->x = x, glow->height = height + 0.2f, glow->z = z;
    }
    // Stamped even when no effect was created, so a failed attempt also waits a full interval.
    RunGlowTime = now;
  }
  if (ClassCode == 56 && LookParts[0].Mesh == 0) {
    m.Emissive = Rgb(ambient.r * 0.4f + 0.3f, ambient.g * 0.4f + 0.3f, ambient.b * 0.4f + 0.3f);
    return;
  }
  D3DCOLORVALUE state{};
  bool stateColour = true;
  // The first flag set wins, so the order of these tests is the priority of the colours.
  if (AffectFlag32 != 0) {
    state = Rgb(0.4f * lit.r + 0.2f, 0.4f * lit.g, 0.4f * lit.b);
  } else if (AffectFlag57 != 0) {
    state = Rgb(1.0f, 0.4f, 0.1f);
  } else if (AffectFlag1 != 0 || AffectFlag61 != 0) {
    state = Rgb(0.1f, 0.5f, 1.0f);
  } else if (AffectFlag58 != 0) {
    state = Rgb(0.2f, 0.6f, 1.0f);
  } else if (AffectFlag3 != 0) {
    // A yellow pulse of one second, out of step from one character to the next.
    const float phase = static_cast<float>((now + 300u * static_cast<uint32_t>(Id)) % 1000) / 1000.0f;
    // Maps the sine from -1..1 to 0..0.5: phase 0.25 gives the peak of 0.5, phase 0.75 gives 0.
    const float v = (std::sin(2 * kPi * phase) * 0.5f + 0.5f) * 0.5f;
    state = Rgb(v, v, 0);
  } else {
    stateColour = false;
  }
  // Flag 20 gives way to 32, 57, 1, 61 and 58 but not to 3, so with 3 and 20 both set the body is
  // green and does not pulse.
  if (AffectFlag20 != 0 && AffectFlag32 == 0 && AffectFlag57 == 0 && AffectFlag1 == 0 && AffectFlag61 == 0 &&
      AffectFlag58 == 0) {
    m.Emissive = m.Specular = Rgb(0, 0.3f, 0);
    m.Diffuse = Rgb(0, 0.8f, 0);
  } else if (stateColour) {
    m.Diffuse = m.Specular = m.Emissive = state;
  } else if (ClassCode == 32 && LookParts[0].Mesh == 2) {
    m.Emissive = Rgb(0.65f, 0, 0);
  } else {
    // The red channel alone sets the lift for all three channels: a red of 0.5 adds 0.2 to each.
    const float lift = 0.4f * lit.r;
    m.Emissive = Rgb(ambient.r * 0.3f + lift, ambient.g * 0.3f + lift, ambient.b * 0.3f + lift);
  }
  CopyMaterial();
}

// The relation colour of a hovered or targeted character (not the followed one).
bool KNHuman::SetRelationColour() {
  const KNScene* current = g_CurrentScene;
  if (current == nullptr || (current->Targets[0] != this && current->Targets[1] != this)) return false;
  const KNCamera* camera = g_ObjectManager != nullptr ? g_ObjectManager->GetCamera() : nullptr;
  // Null when the camera follows nothing or something other than a KNHuman; the side and camp
  // tests below are then skipped.
  const auto* followed = camera != nullptr ? dynamic_cast<const KNHuman*>(camera->target) : nullptr;
  if (followed == this) return false;
  static constexpr int kMerchantFaces[] = {51, 54, 55, 56, 57, 67, 68};
  bool merchant = false;
  for (int face : kMerchantFaces) merchant = merchant || FaceItem == face;
  const int kind = Status.KindByte & 0x0F;
  // The first test that matches picks the colour. Ids below 1000 can never turn green here,
  // whatever their kind or face.
  if (Id >= 1000 && (kind != 0 || merchant)) {
    BodyColor = 0x8800FF00;
  } else if (PartyMember == 1) {
    BodyColor = 0x88FF00FF;
  } else if (InFriendlyGuild(followed)) {
    BodyColor = 0x8800FFFF;
  } else {
    bool friendly = false;
    // Inside a special zone, sides and camps count only while g_SpecialFieldFlag is set.
    if (followed != nullptr && !(IsInSpecialZone() != 0 && g_SpecialFieldFlag == 0)) {
      const bool sameSide = followed->Side > 0 && Side > 0 && followed->Side == Side &&
                            (g_SpecialFieldFlag != 0 || (Id >= 1000 && g_PkMode == 0));
      const bool sameCamp = FaceItemByte7 == followed->FaceItemByte7 && FaceItem < 40;
      friendly = sameSide || sameCamp;
    }
    BodyColor = GetCellBit0() != 0 || friendly ? 0x88FFFFFF : 0x88FF0000;
  }
  // Runs last so that it can override any colour chosen above: a caped character of kind 15 on
  // another side than the caped followed one turns red, even if it was green.
  if (kind == 15 && followed != nullptr && followed->Side != 0 && followed->Side != 3 && CapeMesh != nullptr &&
      followed->CapeMesh != nullptr && followed->Side != Side)
    BodyColor = 0x88FF0000;
  return true;
}

bool KNHuman::InFriendlyGuild(const KNHuman* reference) const {
  const uint16_t ally = g_ObjectManager != nullptr ? static_cast<uint16_t>(g_ObjectManager->allyGuildId) : 0;
  // Guild 0 means no guild, so two characters without one do not match, nor does a missing ally
  // id, which is also 0.
  return GuildId != 0 && ((reference != nullptr && GuildId == reference->GuildId) || GuildId == ally);
}

void KNHuman::CopyMaterial() {
  // The caller has already checked skinMesh; the cape and mount are optional and are skipped when
  // absent.
  if (Side > 0 && CapeMesh != nullptr) CapeMesh->material = skinMesh->material;
  if (Mounted > 0 && MountMesh != nullptr) MountMesh->material = skinMesh->material;
}
