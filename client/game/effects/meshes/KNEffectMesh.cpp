/*
 * Advances, culls and draws one placed effect mesh whose geometry is shared with other effects. An
 * update passes an area and distance gate, then takes the mesh's extent, decides visibility and
 * turns the clock into a phase from 0 to 1. Drawing relies on those stored results: it skips what
 * is behind the camera or not visible, sets the blend states, puts the colour into the shared
 * vertices or the material, and sets the scales on the mesh just before the draw call. The mesh
 * keeps what one effect wrote, so each draw sets its own values again.
 */
#include "game/effects/meshes/KNEffectMesh.h"

#include <algorithm>
#include <cmath>

#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/meshes/EffectMeshVertices.h"
#include "game/render/MeshManager.h"
#include "game/render/RenderDevice.h"
#include "game/world/KNCamera.h"
#include "platform/d3dx/D3DXMath.h"

namespace {

constexpr int kEffectTextures = 1, kModelTextures = 0;
constexpr uint32_t kMeshLife = 180000;  // ms: effect meshes in use stay loaded
constexpr int32_t kBrazierMesh = 506;
constexpr float kNearUpdate = 60.0f;  // far field effects closer than this still update
constexpr float kGateMargin = 46.0f;
constexpr float kNearBox = 14.0f;  // a mesh this close is tested by its screen rectangle

const KNCamera* Camera() { return g_ObjectManager != nullptr ? g_ObjectManager->GetCamera() : nullptr; }

int CurrentSceneKind() { return g_CurrentScene != nullptr ? g_CurrentScene->Kind : 0; }

// A negative index is refused before the cast, which would turn -1 into 4294967295.
KNMesh* FetchMesh(int32_t index, int textureList) {
  return g_MeshManager != nullptr && index >= 0 ? g_MeshManager->GetMesh(static_cast<uint32_t>(index), textureList, kMeshLife)
                                                : nullptr;
}

// Brightness as the hardware would see it: k quantised to 64 steps.
float Quantised(float k) { return std::floor(k * 64.0f + 0.5f) / 64.0f; }

}  // namespace

bool IsUndrawnEffectMesh(int32_t meshIndex) { return meshIndex >= 520 && meshIndex <= 530; }

// Drawing reads the channels split from argb here, not the colour field, so a later colour change
// has to update the channels as well.
KNEffectMesh::KNEffectMesh(int32_t meshIndex_, uint32_t argb, int32_t animation_, float yaw_)
    : meshIndex(meshIndex_), colour(argb), yaw(yaw_), roll(kEffectPi / 2), animation(animation_), start(EffectClock()) {
  additiveBlend = 1;
  SplitArgb(argb, channels);
}

// Decides whether a step runs at all. With a view range of 200, an unshown field effect goes on up
// to 60 units away, returns 1 up to 246 and 0 beyond; with a range of 50 the limits are 50 and 96.
// The distance is horizontal only. While 1 is returned the update does nothing, so phase,
// visibility and the life check wait, but the phase comes from the clock and resumes at the right
// point.
int KNEffectMesh::Gate(int shownAreas) const {
  if (IsAreaShown(Tag, shownAreas)) return kGoOn;
  const int kind = CurrentSceneKind();
  if (meshIndex == kBrazierMesh && kind == kKindSelectChar) return kGoOn;
  const RenderDevice* device = g_RenderDevice;
  const KNCamera* camera = Camera();
  if (device == nullptr || kind != kKindField || camera == nullptr) return 0;
  if (IsAreaShown(Tag, 9)) return kGoOn;
  const float d = std::hypot(x - camera->eye[0], z - camera->eye[2]);
  const float range = device->GetViewRange();
  if (d <= std::min(kNearUpdate, range)) return kGoOn;
  return d <= range + kGateMargin ? 1 : 0;
}

int KNEffectMesh::FrameMove(uint32_t) {
  if (const int gate = Gate(4); gate != kGoOn) return gate;
  // Returns before the life check, so in the field such an effect does not end by its life.
  if (IsUndrawnEffectMesh(meshIndex) && CurrentSceneKind() == kKindField) return 1;
  const uint32_t now = EffectClock();
  // The extent feeds the radius in BehindCamera; while the mesh cannot be fetched the previous
  // value stays.
  if (const KNMesh* mesh = FetchMesh(meshIndex, kEffectTextures)) scale = mesh->extent;
  IsVisible();
  // A period of 0 would divide by zero: such an effect stays at the start of its cycle.
  phase = period != 0 ? static_cast<float>((now - start) % period) / static_cast<float>(period) : 0.0f;
  // The age must exceed the life, so at exactly life ms the effect still runs. No member is read
  // after EndEffect.
  if (life != 0 && now - start > life) EndEffect(this);
  return 1;
}

// Stores its answer in visible, which Render tests later. Outside the field any scene counts as
// visible; in the field the cheap distance and direction tests come before the projection of the
// box.
int KNEffectMesh::IsVisible() {
  const int kind = CurrentSceneKind();
  if (g_CurrentScene == nullptr) return visible = 0;
  if (kind != kKindField) return visible = 1;
  const KNMesh* mesh = enabled != 0 ? FetchMesh(meshIndex, kModelTextures) : nullptr;
  const KNCamera* camera = Camera();
  if (mesh == nullptr || camera == nullptr) return visible = 0;
  const D3DXVECTOR3 offset(x - camera->eye[0], height - camera->eye[1], z - camera->eye[2]);
  // With the eye inside the mesh's extent its centre may lie behind the view while parts of it are
  // still in sight, so this comes before the direction test.
  if (D3DXVec3Length(&offset) <= mesh->extent) return visible = 1;
  const D3DXVECTOR3 direction(camera->viewDir[0], camera->viewDir[1], camera->viewDir[2]);
  if (D3DXVec3Dot(&offset, &direction) <= 0) return visible = 0;
  return visible = OnScreen(*mesh) ? 1 : 0;
}

// True as soon as the mesh's origin or one box corner lies in range and inside the viewport;
// otherwise a near mesh is judged by the rectangle around its projected points.
bool KNEffectMesh::OnScreen(const KNMesh& mesh) const {
  const RenderDevice* device = g_RenderDevice;
  const KNCamera* camera = Camera();
  if (device == nullptr || camera == nullptr) return false;
  // The box corners in the mesh's own axes, placed as the mesh is drawn.
  D3DXMATRIX scaling, rotation, translation;
  D3DXMatrixScaling(&scaling, mesh.scaleXZ, mesh.scaleY, mesh.scaleXZ);
  D3DXMatrixRotationYawPitchRoll(&rotation, yaw, -kEffectPi / 2, 0);
  D3DXMatrixTranslation(&translation, x, height, z);
  // Row-vector order: the box is scaled and turned about its own origin first and moved to the
  // effect's position last, so the position itself is not scaled or turned.
  const D3DXMATRIX placement = scaling * rotation * D3DXMATRIX(device->world) * translation;
  D3DXVECTOR3 points[9] = {{0, 0, 0}};
  // The three bits of i pick the maximum or minimum per axis: i = 5 gives maxX, minY, maxZ.
  // points[0] stays the origin.
  for (int i = 0; i < 8; ++i)
    points[i + 1] = {i & 1 ? mesh.maxX : mesh.minX, i & 2 ? mesh.maxY : mesh.minY, i & 4 ? mesh.maxZ : mesh.minZ};
  const D3DXMATRIX projection(device->projection), view(device->view);
  const D3DVIEWPORT9& viewport = device->viewport;
  const float width = static_cast<float>(viewport.Width), heightPx = static_cast<float>(viewport.Height);
  const float range = device->GetViewRange();
  const D3DXVECTOR3 eye(camera->eye[0], camera->eye[1], camera->eye[2]);
  const D3DXVECTOR3 direction(camera->viewDir[0], camera->viewDir[1], camera->viewDir[2]);
  bool inFront = false;
  float left = width, right = 0, top = heightPx, bottom = 0;
  for (const D3DXVECTOR3& local : points) {
    D3DXVECTOR3 placed, s;
    D3DXVec3TransformCoord(&placed, &local, &placement);
    D3DXVec3Project(&s, &local, &viewport, &projection, &view, &placement);
    const D3DXVECTOR3 offset = placed - eye;
    const bool inRange = D3DXVec3Length(&offset) <= range;
    if (inRange && s.z >= -0.01f && s.z <= 1 && s.x >= 0 && s.x < width && s.y >= 0 && s.y < heightPx) return true;
    // Points behind the eye also project to screen coordinates, so the rectangle only counts when
    // at least one point is really in front.
    inFront |= D3DXVec3Dot(&offset, &direction) > 0;
    left = std::min(left, s.x), right = std::max(right, s.x);
    top = std::min(top, s.y), bottom = std::max(bottom, s.y);
  }
  // Catches a mesh that fills the view with all its corners outside: on a viewport 1024 wide,
  // corners at x = -300 and 1500 still overlap the screen.
  if (!inFront || std::fabs(x - eye.x) > kNearBox || std::fabs(z - eye.z) > kNearBox) return false;
  return left < width && right > 0 && top < heightPx && bottom > 0;
}

bool KNEffectMesh::BehindCamera() const {
  const KNCamera* camera = Camera();
  if (camera == nullptr) return false;
  // Growth widens the radius but shrinking never narrows it: an extent of 3 with a scale of 2
  // gives 7, so with a unit view direction the draw is skipped only when the centre is more than 7
  // units behind the eye.
  const float radius = scale * std::max({1.0f, scaleXZ, scaleY}) + 1.0f;
  const float along = (x - camera->eye[0]) * camera->viewDir[0] + (height - camera->eye[1]) * camera->viewDir[1] +
                      (z - camera->eye[2]) * camera->viewDir[2];
  return along < -radius;
}

int KNEffectMesh::Render() {
  if (const int gate = Gate(9); gate != kGoOn) return gate;
  if (BehindCamera() || visible != 1 || IsUndrawnEffectMesh(meshIndex)) return 1;
  RenderDevice* device = g_RenderDevice;
  KNMesh* mesh = FetchMesh(meshIndex, kEffectTextures);
  if (device == nullptr || mesh == nullptr) return 1;
  // Mode 3 takes its colour through the material and needs no vertex buffer here; the other modes
  // write into it.
  if (additiveBlend != 3 && mesh->vertexBuffer == nullptr) return 1;
  SetBlendStates(*device);
  if (additiveBlend == 3)
    SetMaterialColour(*device);
  else
    WriteVertices(*mesh, *device);
  // RenderAt receives no scale, so Animate has to leave this effect's scales on the mesh before
  // either draw.
  const float drawYaw = Animate(*mesh);
  if (meshIndex == kBrazierMesh && additiveBlend == 1 && CurrentSceneKind() == kKindField)
    DrawWithEdgeFade(*mesh, *device, drawYaw);
  else
    mesh->RenderAt(x, height, z, drawYaw, pitch, roll, 0, 0);
  // SetBlendStates may have left stage 0 selecting the texture alone; modulation is put back for
  // the draws that follow.
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  RestoreSceneStates(*device);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  return 1;
}

void KNEffectMesh::SetBlendStates(RenderDevice& device) const {
  device.SetRenderState(D3DRS_DESTBLEND, additiveBlend == 1 ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA);
  device.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device.SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  device.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  // Mode 3 shows the texture's own colour and culls one side. The other modes multiply the texture
  // by the vertex colour and show both sides. Alpha comes from the texture in both cases.
  if (additiveBlend == 3) {
    device.SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  } else {
    device.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device.SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
  }
  device.SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  // Fog would mix its colour into the mesh, and additive blending would then add that colour to
  // the screen.
  device.SetRenderState(D3DRS_FOGENABLE, 0);
  device.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device.SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS);
  device.SetRenderState(D3DRS_ALPHATESTENABLE, 0);
  // A translucent mesh that wrote depth would hide whatever is drawn behind it later.
  device.SetRenderState(D3DRS_ZWRITEENABLE, 0);
  device.SetRenderState(D3DRS_LIGHTING, 0);
}

void KNEffectMesh::SetMaterialColour(RenderDevice& device) const {
  auto unit = [this](int i) { return static_cast<float>(channels[i]) / 255.0f; };
  // The channels are stored A, R, G, B while the struct wants r, g, b, a, so index 0 goes last.
  const D3DCOLORVALUE c{unit(1), unit(2), unit(3), unit(0)};
  D3DMATERIAL9 material{};
  material.Diffuse = material.Ambient = material.Specular = material.Emissive = c;
  device.device->SetMaterial(&material);
}

void KNEffectMesh::WriteVertices(KNMesh& mesh, const RenderDevice& device) const {
  float k = 1.0f;
  // Swings between 0.6 and 1.0: phase 0.25 gives 1.0, phase 0.75 gives 0.6, which quantises to
  // 38/64 = 0.59375.
  if (pulse == 1) k = Quantised(std::sin(2 * kEffectPi * phase) * 0.2f + 0.8f);
  // Replaces the pulse rather than multiplying with it: dark at both ends of the period, full at
  // phase 0.5.
  if (animation == 4) k = Quantised(std::sin(kEffectPi * phase));
  const uint32_t argb = ScaleArgb(channels, k);
  const int32_t frame = device.worldLightingCount;
  // The mesh is shared: an effect of a field area skips the colour another one wrote into
  // it in this frame. One without an area, or scrolling, rewrites and forgets the frame.
  const bool shared = Tag != -1 && scrollMode == 0;
  // A remembered frame of 0 means nothing to reuse. Two effects with the same argb in frame 57
  // cause one write; if a third writes another colour between them, the second has to write again.
  if (shared && mesh.effectColourFrame != 0 && mesh.effectColourFrame == frame && mesh.effectColour == argb) return;
  // The offsets are added to the coordinates already in the buffer, so they build up from draw to
  // draw; phase 0.5 adds 0.0005 to u.
  const float du = scrollMode == 1 ? phase * 0.001f : 0.0f;
  const float dv = scrollMode == 2 ? static_cast<float>(EffectClock() % 100) / 100.0f * 0.1f : 0.0f;
  if (!EditEffectMeshVertices(mesh, [&](EffectVertex& v) {
        v.colour = argb;
        v.u += du;
        v.v += dv;
      }))
    return;
  // Recorded only after a successful write; a failed lock leaves the old record, which still
  // describes the buffer.
  mesh.effectColour = argb;
  mesh.effectColourFrame = shared ? frame : 0;
}

float KNEffectMesh::Animate(KNMesh& mesh) const {
  float drawYaw = yaw;
  // Set for every animation, as the shared mesh may still carry the scales of another effect.
  mesh.scaleXZ = scaleXZ;
  mesh.scaleY = scaleY;
  switch (animation) {
    case 1:
    case 5: mesh.textureIndices[0] = texture; break;
    case 2:
      // The height rises from 0 to three times scaleXZ, ignoring scaleY: phase 0.5 with scaleXZ 2
      // gives 3. The yaw makes half a turn per period and replaces the effect's own.
      mesh.scaleY = phase * scaleXZ * 3;
      drawYaw = phase * kEffectPi;
      break;
    case 3: drawYaw = phase * kEffectPi; break;
    case 4: {
      mesh.textureIndices[0] = texture;
      // Fast growth from 0.5 to 1.5 over the first fifth, then slower to about 2.45 at phase 1.
      // Both formulas give 1.5 at phase 0.2, so the size does not jump.
      const float g = phase >= 0.2f ? std::sin((phase - 0.2f) * kEffectPi / 2) + 1.5f : phase * 5 + 0.5f;
      mesh.scaleXZ = g * scaleXZ;
      mesh.scaleY = g * scaleY;
      break;
    }
    default: break;
  }
  return drawYaw;
}

void KNEffectMesh::DrawWithEdgeFade(KNMesh& mesh, RenderDevice& device, float drawYaw) const {
  // What this draw changes on stages 1 and 2 and sampler 1, put back afterwards.
  struct Stage {
    uint32_t stage;
    D3DTEXTURESTAGESTATETYPE type;
    uint32_t value;
  };
  // Stage 1 multiplies the result of stage 0 by the fade texture, using the first coordinate set,
  // and stage 2 ends the chain. Clamping keeps the texture from repeating past its edges.
  Stage stages[] = {{1, D3DTSS_COLOROP, D3DTOP_MODULATE},     {1, D3DTSS_COLORARG1, D3DTA_TEXTURE},
                    {1, D3DTSS_COLORARG2, D3DTA_CURRENT},     {1, D3DTSS_ALPHAOP, D3DTOP_MODULATE},
                    {1, D3DTSS_ALPHAARG1, D3DTA_TEXTURE},     {1, D3DTSS_ALPHAARG2, D3DTA_CURRENT},
                    {1, D3DTSS_TEXCOORDINDEX, 0},             {2, D3DTSS_COLOROP, D3DTOP_DISABLE}};
  struct Sampler {
    D3DSAMPLERSTATETYPE type;
    uint32_t value;
  };
  Sampler samplers[] = {{D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP},
                        {D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP},
                        {D3DSAMP_MINFILTER, D3DTEXF_LINEAR},
                        {D3DSAMP_MAGFILTER, D3DTEXF_LINEAR},
                        {D3DSAMP_MIPFILTER, D3DTEXF_NONE}};
  // Each entry trades its new value for the old one, so after the draw the same tables hold what
  // must be restored.
  for (Stage& s : stages) {
    uint32_t old = 0;
    device.device->GetTextureStageState(s.stage, s.type, &old);
    device.SetTextureStageState(s.stage, s.type, s.value);
    s.value = old;
  }
  for (Sampler& s : samplers) {
    uint32_t old = 0;
    device.device->GetSamplerState(1, s.type, &old);
    device.SetSamplerState(1, s.type, s.value);
    s.value = old;
  }
  device.SetTexture(1, device.GetEdgeFadeTexture());
  mesh.RenderAt(x, height, z, drawYaw, pitch, roll, 0, 0);
  device.SetTexture(1, nullptr);
  for (const Stage& s : stages) device.SetTextureStageState(s.stage, s.type, s.value);
  for (const Sampler& s : samplers) device.SetSamplerState(1, s.type, s.value);
}
