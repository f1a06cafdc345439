/*
 * Keeps a pool of ground lights taken from the scene's two field containers and draws the chosen
 * ones as textured grids blended over the frame. Render drives it: a signature of the sources
 * decides whether the pool is gathered again, then brightness is smoothed, lights are selected,
 * the falloff texture is made if needed, and the grids go out in batches. The order matters,
 * because selection reads the lamp brightness that smoothing has just set, and drawing reads
 * Selected, whose entries are indices into Pool and hold only until the next gather.
 */
#include "game/render/lights/LightPoolRenderer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numeric>

#include "game/core/TimerManager.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/RenderDevice.h"
#include "game/render/StateBlocks.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/world/KNCamera.h"
#include "game/world/KNLight.h"
#include "game/world/KNObject.h"
#include "game/world/objects/KNObjectContainer.h"
#include "game/world/sky/KNSky.h"
#include "game/world/terrain/KNGround.h"

namespace {

// Must match PoolVertex field for field: 12 bytes of position, 4 of colour and 8 of texture
// coordinates make its 24.
constexpr uint32_t kGridFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr int kLampsRead = kContainerLights;  // lamps a container offers the pool

// Capping the container's own count keeps every loop over its lamps within kLampsRead slots.
int LampsOf(const KNObjectContainer& container) { return std::min(container.lightCount, kLampsRead); }

// The lamp a pool light stands for, or null when it is gone.
const KNLight* LampOf(const KNScene& scene, const PoolLight& light) {
  // A pool light holds slot numbers instead of a lamp pointer, so each lookup goes through the
  // scene again and a container or slot that has gone gives null.
  if (light.Kind != kLampLight || light.ContainerIndex < 0 || light.ContainerIndex > 1) return nullptr;
  const KNObjectContainer* container = scene.FieldObjects[light.ContainerIndex];
  if (container == nullptr || light.LampIndex < 0 || light.LampIndex >= LampsOf(*container)) return nullptr;
  return container->lights[light.LampIndex];
}

bool LampOn(const KNScene& scene, const PoolLight& light) {
  const KNLight* lamp = LampOf(scene, light);
  return lamp != nullptr && lamp->lightOn == 1;
}

// Clamping to the target prevents overshoot: from 0.3 toward 1.0 in steps of 0.35 the value goes
// 0.65, 1.0 and then stays.
float MoveToward(float value, float target, float step) {
  return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

// Day in a zone with a day cycle: the sky's steady day, or a change past (or before) its
// middle toward day.
bool DimByDay(const KNScene& scene) {
  const int zone = scene.Ground->zoneType;
  // Zones other than these three never dim, so their lights keep the full ambient level.
  if (zone != 0 && zone != 3 && zone != 4) return false;
  // Without a sky the state counts as 0, which is day, so the lights are dim.
  const int s = scene.Sky != nullptr ? scene.Sky->skyState : 0;
  const float p = scene.Sky != nullptr ? scene.Sky->GetTransitionProgress() : 1.0f;
  return s == 0 || (s == 10 && p >= 0.5f) || (s == 12 && p < 0.5f);
}

}  // namespace

LightPoolRenderer::~LightPoolRenderer() {
  // The texture is released only while the device it was made on is still the current one;
  // otherwise the pointer is not touched.
  if (g_RenderDevice != nullptr && LightTextureDevice == g_RenderDevice->device) ReleaseLightTexture();
}

void LightPoolRenderer::InvalidateDeviceObjects() { ReleaseLightTexture(); }

void LightPoolRenderer::ReleaseLightTexture() {
  ReleaseAndClear(LightTexture);
  LightTextureDevice = nullptr;
}

// Fingerprint of what the pool is built from: slot 0 is the ground, 1 to 4 its neighbours, and
// then come pairs, one per container, for pointer, record count, lamp count and position sum. A
// difference in any slot makes Render gather again, which also discards the grids built on the old
// ground.
std::array<uint64_t, 13> LightPoolRenderer::DescribeSources(const KNScene& scene) const {
  std::array<uint64_t, 13> values{};
  values[0] = reinterpret_cast<uintptr_t>(scene.Ground);
  for (int edge = 0; edge < 4; ++edge) values[1 + edge] = reinterpret_cast<uintptr_t>(scene.Ground->Neighbour(edge));
  for (int k = 0; k < 2; ++k) {
    const KNObjectContainer* container = scene.FieldObjects[k];
    values[5 + k] = reinterpret_cast<uintptr_t>(container);
    if (container == nullptr) continue;
    values[7 + k] = container->lightSources.size();
    values[9 + k] = static_cast<uint64_t>(LampsOf(*container));
    float sum = 0.0f;
    for (const LightSourceRecord& record : container->lightSources) sum += record.x + record.z;
    for (int i = 0; i < LampsOf(*container); ++i)
      if (const KNLight* lamp = container->lights[i]) sum += lamp->d3dLight.Position.x + lamp->d3dLight.Position.z;
    // The float's bits are stored, not its rounded value, so a move by a fraction of a unit can
    // still change the signature.
    values[11 + k] = std::bit_cast<uint32_t>(sum);
  }
  return values;
}

// Collects records and lamps from both containers first and thins them together, so lights of
// different containers also compete for space. Rebuilding drops each light's grid and its shown
// flag.
void LightPoolRenderer::GatherLights(const KNScene& scene) {
  Pool.clear();
  std::vector<PoolLight> all;
  for (int k = 0; k < 2; ++k) {
    const KNObjectContainer* container = scene.FieldObjects[k];
    if (container == nullptr) continue;
    for (const LightSourceRecord& record : container->lightSources) {
      all.push_back(LightFromRecord(record));
      // The record carries no container number, so it is filled in here.
      all.back().ContainerIndex = k;
    }
    for (int i = 0; i < LampsOf(*container); ++i) {
      const KNLight* lamp = container->lights[i];
      if (lamp == nullptr) continue;
      PoolLight light;
      const D3DVECTOR& at = lamp->d3dLight.Position;
      light.Position[0] = at.x, light.Position[1] = at.y, light.Position[2] = at.z;
      light.Kind = kLampLight;
      light.ContainerIndex = k;
      light.LampIndex = i;
      const D3DCOLORVALUE& c = lamp->d3dLight.Diffuse;
      const float colour[3] = {c.r, c.g, c.b};
      LampPoolColour(colour, light.Color);
      all.push_back(std::move(light));
    }
  }
  std::vector<LightPoint> points;
  for (const PoolLight& light : all) points.push_back({light.Position[0], light.Position[2], light.Kind});
  const std::vector<uint32_t> kept = SelectLightsWithSpacing(points, 1.5f);
  for (size_t i = 0; i < all.size(); ++i) {
    // One bit per entry of `all`: entry 37 is bit 5 of word 1.
    if ((kept[i / 32] >> (i % 32) & 1u) == 0) continue;
    PoolLight& light = Pool.emplace_back(std::move(all[i]));
    light.Visible = light.GridBuilt = 0;
    light.Phase = LightPhase(light.Position[0], light.Position[2]);
  }
}

// One lit lamp in the pool is enough, since all lamps share a single fade level.
bool LightPoolRenderer::AnyLampOn(const KNScene& scene) const {
  return std::any_of(Pool.begin(), Pool.end(), [&](const PoolLight& light) { return LampOn(scene, light); });
}

void LightPoolRenderer::SmoothIntensities(const KNScene& scene, bool lampsOn, uint32_t now) {
  const float ambientTarget = DimByDay(scene) ? 0.3f : 1.0f;
  const float lampTarget = lampsOn ? 1.0f : 0.0f;
  // The first call jumps straight to the targets, so nothing fades in when the renderer starts.
  if (IntensityStarted == 0) {
    AmbientIntensity = ambientTarget;
    LampIntensity = lampTarget;
    // The signed difference survives a wrap of the clock: from 0xFFFFFFF0 to 0x10 counts as 32 ms.
    // When the time stands still or steps back, both levels hold.
    IntensityStarted = 1;
  } else if (static_cast<int32_t>(now - LastTime) > 0) {
    // The whole day-night swing of 0.7 takes two seconds.
    const float step = static_cast<float>(now - LastTime) * 0.7f / 2000.0f;
    AmbientIntensity = MoveToward(AmbientIntensity, ambientTarget, step);
    // Lamps use the same step over a range of 1.0, so a full lamp fade takes about 2.86 seconds.
    LampIntensity = MoveToward(LampIntensity, lampTarget, step);
  }
  LastTime = now;
}

// Filters the pool by true distance from the eye, then ranks what is left by ground distance from
// the focus, so the lights near the followed target win even when the eye is far behind it.
void LightPoolRenderer::SelectLights(const KNScene& scene, const float eye[3], const float focus[2], float range) {
  Candidates.clear();
  CandidateKeys.clear();
  for (size_t i = 0; i < Pool.size(); ++i) {
    PoolLight& light = Pool[i];
    // A lamp switched off stays while it fades, since it was shown last frame.
    const bool considered =
        light.Kind != kLampLight || (LampIntensity > 0.0f && (LampOn(scene, light) || light.Visible != 0));
    const float dx = light.Position[0] - eye[0], dy = light.Position[1] - eye[1], dz = light.Position[2] - eye[2];
    if (!considered || dx * dx + dy * dy + dz * dz > range * range) {
      // Clearing the flag also takes away the ranking bonus, and a lamp that is off cannot come
      // back until it is lit again.
      light.Visible = 0;
      continue;
    }
    Candidates.push_back(static_cast<int32_t>(i));
    // Entry n here belongs to entry n of Candidates. The shown flag has to be copied now, because
    // it is reset for all candidates below.
    CandidateKeys.push_back({std::hypot(light.Position[0] - focus[0], light.Position[2] - focus[1]), light.Visible});
  }
  Selected.resize(Candidates.size());
  std::iota(Selected.begin(), Selected.end(), 0);
  // The bonus of 4 units stops lights at the cut from swapping in and out as the focus moves: a
  // shown light at 10 counts as 6 and beats a new one at 7.
  PartialSortLightsByDistance(Selected, CandidateKeys, 4.0f);
  // Only the leading entries are sorted, so everything after them must be cut.
  Selected.resize(std::min(Selected.size(), static_cast<size_t>(kMaxDrawnLights)));
  for (int32_t index : Candidates) Pool[static_cast<size_t>(index)].Visible = 0;
  for (int32_t& chosen : Selected) {
    // Until here the entries are positions in Candidates; this turns them into Pool indices for
    // drawing.
    chosen = Candidates[static_cast<size_t>(chosen)];
    PoolLight& light = Pool[static_cast<size_t>(chosen)];
    light.Visible = 1;
    // Grids are built on first selection, so lights that are never near cost no terrain sampling.
    if (light.GridBuilt == 0) light.BuildGrid();
  }
}

// Makes the falloff texture once per device. After a failure it returns false without trying again
// on each frame.
bool LightPoolRenderer::CreateLightTexture(RenderDevice& device) {
  if (LightTexture != nullptr && LightTextureDevice == device.device) return true;
  if (LightTexture != nullptr) {
    ReleaseLightTexture();
    LightTextureFailed = 0;
  }
  if (LightTextureFailed != 0) return false;
  D3DLOCKED_RECT locked{};
  if (FAILED(device.device->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &LightTexture, nullptr)) ||
      LightTexture == nullptr || FAILED(LightTexture->LockRect(0, &locked, nullptr, 0))) {
    // The lock may be what failed, in which case a created texture still has to be released.
    ReleaseAndClear(LightTexture);
    LightTextureFailed = 1;
    return false;
  }
  for (int a = 0; a < 64; ++a) {
    // The driver may pad rows beyond 64 * 4 bytes, so rows are stepped by Pitch.
    auto* row = static_cast<uint8_t*>(locked.pBits) + a * locked.Pitch;
    for (int j = 0; j < 64; ++j) {
      const float dx = (a + 0.5f - 32) / 32, dy = (j + 0.5f - 32) / 32, s = dx * dx + dy * dy;
      // Falls smoothly from 1 at the centre to 0 at the rim: halfway out s is 0.25, v is 0.5625
      // and the stored byte is 143.
      const float v = s < 1.0f ? (1 - s) * (1 - s) : 0.0f;
      // A black border matters because the grid reaches past the disc: clamped sampling repeats
      // the edge texel there, and black adds no light.
      const bool border = a == 0 || j == 0 || a == 63 || j == 63;
      const auto c = border ? uint8_t{0} : static_cast<uint8_t>(std::min(std::floor(v * 255 + 0.5f), 255.0f));
      std::fill_n(row + 4 * j, 4, c);
    }
  }
  LightTexture->UnlockRect(0);
  LightTextureDevice = device.device;
  return true;
}

// Draws what has been collected and empties both lists. The call takes its data straight from
// these vectors and is done with them on return, so they can be refilled at once.
void LightPoolRenderer::FlushBatch(RenderDevice& device) {
  if (!BatchIndices.empty())
    device.device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, static_cast<uint32_t>(BatchVertices.size()),
                                          static_cast<uint32_t>(BatchIndices.size() / 3), BatchIndices.data(),
                                          D3DFMT_INDEX16, BatchVertices.data(), sizeof(PoolVertex));
  BatchVertices.clear();
  BatchIndices.clear();
}

void LightPoolRenderer::DrawSelected(RenderDevice& device, uint32_t now) {
  // Frame colour x (1 + light colour); black fog fades the light with distance.
  std::array<RenderStateBlock, 13> states = GroundPassStates(D3DBLEND_DESTCOLOR, D3DBLEND_ONE, 0xFF000000);
  TextureStageBlock stages[] = {
      {0, D3DTSS_COLOROP, D3DTOP_MODULATE, D3DTOP_MODULATE},
      {0, D3DTSS_COLORARG1, D3DTA_TEXTURE, D3DTA_TEXTURE},
      {0, D3DTSS_COLORARG2, D3DTA_DIFFUSE, D3DTA_CURRENT},
      {0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1, D3DTOP_SELECTARG1},
      {0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE, D3DTA_TEXTURE},
      {0, D3DTSS_TEXCOORDINDEX, 0, 0},
      {0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE, D3DTTFF_DISABLE},
      {1, D3DTSS_COLOROP, D3DTOP_DISABLE, D3DTOP_DISABLE},
      {1, D3DTSS_ALPHAOP, D3DTOP_DISABLE, D3DTOP_DISABLE},
  };
  std::array<SamplerStateBlock, 5> samplers = ClampedLinearSamplers();
  ApplyRenderStates(states);
  ApplyTextureStageBlock(stages);
  ApplySamplerStates(samplers);
  device.SetTexture(0, LightTexture);
  device.SetTexture(1, nullptr);
  // Grid vertices are already in world coordinates.
  const D3DMATRIX identity = D3DMATRIX::Identity();
  device.device->SetTransform(D3DTS_WORLD, &identity);
  device.device->SetVertexShader(nullptr);
  device.device->SetFVF(kGridFormat);
  BatchVertices.clear();
  BatchIndices.clear();
  for (int32_t index : Selected) {
    const PoolLight& light = Pool[static_cast<size_t>(index)];
    if (light.GridVertices.empty() || light.GridIndices.empty()) continue;
    // Glows pulse at their own level and ignore day and night; lamps follow the lamp fade and
    // records the ambient level.
    const float b = light.Kind == kGlowLight ? PulseIntensity(now, light.StartTime)
                    : FlickerIntensity(now, light.Phase, light.Kind == kLampLight ? LampIntensity : AmbientIntensity);
    const uint32_t colour = LightVertexColour(light.Color, b);
    // Indices are 16 bits wide, so a batch is sent before it would pass 65535 vertices: 65530
    // waiting plus a grid of 36 flushes first.
    if (BatchVertices.size() + light.GridVertices.size() > 65535) FlushBatch(device);
    const auto base = static_cast<uint16_t>(BatchVertices.size());
    // Each vertex is copied, so the light's colour of this frame goes into the batch and the
    // stored grid stays reusable.
    for (PoolVertex vertex : light.GridVertices) {
      vertex.colour = colour;
      BatchVertices.push_back(vertex);
    }
    // Grid indices start at 0 for each light; with 36 vertices already in the batch, index 5
    // becomes 41.
    for (uint16_t i : light.GridIndices) BatchIndices.push_back(static_cast<uint16_t>(i + base));
  }
  FlushBatch(device);
  device.SetTexture(0, nullptr);
  device.SetTexture(1, nullptr);
  RestoreSamplerStates(samplers);
  RestoreTextureStageBlock(stages);
  RestoreRenderStates(states);
}

// Returns 1 on every path, whether or not anything was drawn.
int LightPoolRenderer::Render() {
  RenderDevice* device = g_RenderDevice;
  const KNScene* scene = g_CurrentScene;
  if (device == nullptr || device->device == nullptr || g_HideScenery != 0 || scene == nullptr ||
      scene->Kind != kKindField || scene->Ground == nullptr || g_ObjectManager == nullptr)
    return 1;
  const KNCamera* camera = g_ObjectManager->GetCamera();
  // Skipped frames leave LastTime alone, so the next drawn frame covers the whole gap in one step:
  // after 3 seconds the step is 1.05 and both levels land on their targets.
  if (camera == nullptr || camera->pitch > 0.4f) return 1;
  const std::array<uint64_t, 13> sources = DescribeSources(*scene);
  if (SignatureValid == 0 || sources != Signature) {
    Signature = sources;
    SignatureValid = 1;
    GatherLights(*scene);
  }
  const uint32_t now = g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0;
  SmoothIntensities(*scene, AnyLampOn(*scene), now);
  // Without a target the camera's own ground position serves as the focus.
  float focus[2] = {camera->eye[0], camera->eye[2]};
  if (camera->target != nullptr) focus[0] = camera->target->x, focus[1] = camera->target->z;
  SelectLights(*scene, camera->eye, focus, device->GetViewRange());
  // Checked in this order, the texture is not created until some light is to be drawn.
  if (Selected.empty() || !CreateLightTexture(*device)) return 1;
  DrawSelected(*device, now);
  return 1;
}
