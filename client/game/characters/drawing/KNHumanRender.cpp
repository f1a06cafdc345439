// Drawing a character: hidden cases, fixed statues, the blend and alpha-test state of its
// kind, the body alone or seated on its mount, the cape on the body, then the auras and the
// labels.
#include <initializer_list>
#include <type_traits>

#include "game/characters/CurrentFieldScene.h"
#include "game/characters/drawing/HumanDrawTables.h"
#include "game/characters/KNHuman.h"
#include "game/effects/KNEffect.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/meshes/KNEffectMeshRotate.h"
#include "game/render/MeshManager.h"
#include "game/render/RenderDevice.h"
#include "game/render/mesh/KNMesh.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SProgressBar.h"
#include "game/ui/controls/SText.h"
#include "game/world/scenery/KNButterFly.h"
#include "game/windows/options/OptionGlobals.h"

namespace {

// Effects only: the butterflies' own frame step decides whether they are seen.
template <class T>
void Show(const EffectLink<T>& link, int shown) {
  if constexpr (std::is_base_of_v<KNEffect, T>)
    if (T* effect = link.get()) effect->visible = shown;
}

template <class T, size_t N>
void ShowAll(const EffectLink<T> (&links)[N], int shown) {
  for (const EffectLink<T>& link : links) Show(link, shown);
}

// Whether the local player cannot see this invisible character at all.
bool UnseenBy(const KNHuman& human) {
  const KNScene* current = g_CurrentScene;
  const KNHuman* player = current != nullptr ? current->Player : nullptr;
  // The player always sees their own character. With no local player, an invisible character
  // counts as unseen.
  return human.Invisible == 1 && player != &human && (player == nullptr || player->SeeInvisible == 0);
}

}  // namespace

// Returns 0 only for a removed character or one without a body mesh; 1 also covers cases where
// nothing is drawn. The body must be drawn before the cape, which is posed from the body's
// captured bone.
int KNHuman::Render() {
  if (RemovedTime != 0 || Removed != 0 || skinMesh == nullptr) return 0;
  // Effects and labels carry their own visible flags, so returning without clearing these would
  // leave them as the last drawn frame set them.
  if (IsInViewRange() == 0 || Concealed == 1 || UnseenBy(*this)) {
    HideAttachments();
    return 1;
  }
  if (ClassCode == 45) return 1;
  // A statue replaces the body, cape and auras, and has its own label placement.
  if (DrawStatue()) {
    PlaceStatueLabels();
    return 1;
  }
  // Turns back on what HideAttachments may have switched off in an earlier frame.
  ShowAll(BodyEffectsC, 1);
  ShowAll(BodyEffectsA, 1);
  ShowAll(OrbitEffects, 1);
  ShowAll(ButterflyEffects, 1);
  DrawBody();
  DrawCape();
  SpawnAuras();
  if (visible == 1) PlaceLabels();
  return 1;
}

void KNHuman::HideAttachments() {
  ShowAll(BodyEffectsC, 0);
  ShowAll(BodyEffectsA, 0);
  for (const EffectLink<KNEffectMeshRotate>& orbit : OrbitEffects) {
    Show(orbit, 0);
    // The glow is a separate node with its own switch, so hiding the orbit mesh does not cover it.
    if (orbit && orbit->glow) orbit->glow->enabled = 0;
  }
  ShowAll(ButterflyEffects, 0);
  for (SControl* label : {static_cast<SControl*>(HpBar), static_cast<SControl*>(MpBar),
                          static_cast<SControl*>(ThirdBar), static_cast<SControl*>(NameTag),
                          static_cast<SControl*>(GuildMark), static_cast<SControl*>(GuildText),
                          static_cast<SControl*>(BadgeText), static_cast<SControl*>(ChatBalloon),
                          static_cast<SControl*>(TargetBar), static_cast<SControl*>(TargetBarName)})
    if (label != nullptr) label->SetVisible(0);
}

// False tells Render to go on with the ordinary body, which also covers a statue mesh that could
// not be fetched.
bool KNHuman::DrawStatue() {
  const int32_t mesh = LookParts[7].Mesh;
  if ((mesh != kStatueMeshLarge && mesh != kStatueMeshSmall) || g_MeshManager == nullptr) return false;
  KNMesh* statue = g_MeshManager->GetMesh(static_cast<uint32_t>(mesh), 0, kObjectMeshLife);
  if (statue == nullptr) return false;  // drawn as an ordinary body
  // The mesh is fetched from the manager by number rather than owned by the character, so its
  // scale is set before every draw.
  statue->scaleXZ = statue->scaleY = mesh == kStatueMeshLarge ? 3.0f : 1.0f;
  const KNScene* current = g_CurrentScene;
  const bool highlighted = (TargetBar != nullptr && TargetBar->visible != 0) ||
                           (current != nullptr && (current->Targets[0] == this || current->Targets[1] == this));
  // Only the whole part of the position goes in, so x = 12.7 and x = 12.2 give the same yaw.
  const float yaw = StatueYaw(static_cast<int32_t>(x), static_cast<int32_t>(z));
  if (highlighted) statue->RenderLit(x, height, z, yaw, 0, 0, 0, 0);
  else statue->RenderAt(x, height, z, yaw, 0, 0, 0, 0);
  return true;
}

// Sets the blend state by visibility, then the alpha state by class, draws, and undoes the ghost
// and orange states. The order matters because the later steps override the earlier ones. Render
// has already checked skinMesh.
void KNHuman::DrawBody() {
  RenderDevice* device = g_RenderDevice;
  if (device == nullptr) return;
  const KNScene* current = g_CurrentScene;
  const KNHuman* player = current != nullptr ? current->Player : nullptr;
  // With the GREATEREQUAL test below, 32-bit modes drop pixels with alpha under 170, and other
  // modes keep only fully opaque ones.
  device->SetRenderState(D3DRS_ALPHAREF, device->bitsPerPixel == 32 ? 170 : 255);
  // Another character's invisible body gets this far only if the local player has SeeInvisible
  // set, since UnseenBy stops it otherwise.
  const bool ghost = Invisible == 1 && player != this;
  const bool orange = !ghost && g_HideSkillEffects == 1 && AffectFlag31 == 1;
  if (ghost) {
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    // Stays in force only for class 32 with texture 2; for other ghosts the Invisible branch below
    // replaces it with D3DBLEND_ONE.
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_DESTCOLOR);
    skinMesh->blendFlag = 0;
  } else if (orange) {
    // An orange body in place of the hidden effect.
    skinMesh->material.Diffuse = {1.0f, 0.69f, 0, 1.0f};
    skinMesh->material.Specular = {1, 1, 1, skinMesh->material.Specular.a};
    skinMesh->material.Emissive = {1.0f, 0.69f, 0, skinMesh->material.Emissive.a};
  } else {
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    skinMesh->blendFlag = 1;
  }
  if (ClassCode == 32 && LookParts[0].Texture == 2) {
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    // Lets every pixel pass the alpha test, so the reference value set above has no effect on this
    // body.
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS);
  } else if (ClassCode == 59 || Invisible == 1) {
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
    // Adds the body's colour to what is already behind it instead of covering it.
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  } else {
    // Set by every character, so the state an additive one leaves never carries over.
    device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  }
  // Comes after the orange colours so that the flash replaces their emissive part too.
  if (CurrentFieldScene() != nullptr && HitFlash == 1)
    skinMesh->material.Emissive = {0.69f, 0.69f, 0.89f, skinMesh->material.Emissive.a};
  // The mount is drawn first because the rider's pose matrix is its captured bone; in the other
  // order the rider would sit on the matrix held before this draw.
  if (Mounted != 0 && MountMesh != nullptr) {
    MountMesh->Render(0, 1.0f, 0);
    skinMesh->poseMatrix = MountMesh->capturedBone;
    const float m = MountScale;
    const SeatPlace seat = SeatFor(MountType, m, MountMesh->look[0][0], MountLook.Parts[0].Mesh,
                                   MountLook.Parts[1].Mesh, ClassCode, scale);
    skinMesh->Render(seat.a, seat.s, seat.c);
    // The offsets are divided by the mount scale before the pose matrix transforms them, so
    // MountScale must not be 0: an offset of 0.5 on a mount of scale 2 goes in as 0.25.
    D3DXVECTOR3 point{seat.c / m, seat.a / m, 0}, out{};
    D3DXVec3TransformCoord(&out, &point, &skinMesh->poseMatrix);
    MountSeatX = out.x, MountSeatY = out.y - scale * 0.4f, MountSeatZ = out.z;
  } else {
    skinMesh->Render(0, 1.0f, 0);
    // Without a mount the seat point is the body's own position, so the fields are filled either
    // way.
    MountSeatX = skinMesh->x, MountSeatY = skinMesh->y, MountSeatZ = skinMesh->z;
  }
  // Ends with blending off and the destination blend at inverse source alpha, the same values an
  // ordinary body sets.
  if (ghost || orange) {
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  }
}

void KNHuman::DrawCape() {
  if (Side <= 0 || CapeMesh == nullptr) return;
  // Hangs the cape on the bone matrix held by the body mesh, which is why DrawBody has to run
  // first.
  CapeMesh->poseMatrix = skinMesh->capturedBone;
  SeatPlace p{CapeLift(ClassCode, LookParts[2].Mesh), 0, skinType == 1 ? 0.9f : 1.0f};
  // Faces 22 to 26 replace the whole placement and ignore the cape item. For other faces the item
  // changes two of the values and the third keeps its default.
  switch (FaceItem) {
    case 22: case 23: p = {0.07f, -0.2f, 1.2f}; break;
    case 24: p = {0, 0, 1.2f}; break;
    case 25: p = {0.01f, 0.05f, 1.0f}; break;
    case 26: p = {0.07f, 0.05f, 1.2f}; break;
    default:
      if (CapeItem >= 3197 && CapeItem <= 3199) p.a = 0.11f, p.c = 0.05f;
      if (CapeItem == 573 || CapeItem == 1767 || CapeItem == 1770) p.a = 0.15f, p.c = 0.05f;
      break;
  }
  CapeMesh->Render(p.a, p.s, p.c);
}
