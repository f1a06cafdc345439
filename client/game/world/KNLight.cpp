/*
 * Feeds point lights to the device in one of two ways, depending on the scene. In the field a
 * light's frame step merely queues it; SelectNearestLights has to run after those steps, ranks the
 * queue, shares out the slots and empties the queue for the next frame. Elsewhere the frame step
 * drives the device light directly. Queue and slots hold bare pointers, which the destructor
 * clears. SuspendSceneLights and RestoreSceneLights work as a pair, linked by one mask.
 */
#include "game/world/KNLight.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/RenderDevice.h"
#include "game/world/KNCamera.h"
#include "game/world/KNObject.h"

KNLight* g_LightSlots[kLightSlots] = {};

namespace {

std::vector<KNLight*> g_LightCandidates;
uint32_t g_SceneLightMask = 0;
// Slot lights that may still be enabled on the device: 0, or all six after a selection.
int g_LitSlotCount = 0;

constexpr float kPi8 = 0.3926991f;

IDirect3DDevice9* Device() { return g_RenderDevice != nullptr ? g_RenderDevice->device : nullptr; }

bool InFieldScene() { return g_CurrentScene != nullptr && g_CurrentScene->Kind == kKindField; }

KNCamera* Camera() { return g_ObjectManager != nullptr ? g_ObjectManager->GetCamera() : nullptr; }

uint32_t ColourByte(float v) { return static_cast<uint32_t>(static_cast<int>(v * 255)) & 0xFF; }

// How many slots the light-count option allows.
int SlotsAllowed(int option) {
  // Options 3 to 7 give 1 to 5 slots; 1 and 2 give none, 0 and 8 upward all six.
  if (option == 0 || option >= 8) return kLightSlots;
  if (option <= 2) return 0;
  return option - 2;
}

}  // namespace

KNLight::KNLight(int32_t number, const D3DCOLORVALUE& colour, float range) {
  Id = number;
  d3dLight.Type = D3DLIGHT_POINT;
  d3dLight.Diffuse = d3dLight.Specular = d3dLight.Ambient = colour;
  d3dLight.Range = range;
  // Direct3D divides by 0.001 * (1 + d + d * d), about 0.11 at distance 10, so the light is not
  // dimmed until roughly 31 units.
  d3dLight.Attenuation0 = d3dLight.Attenuation1 = d3dLight.Attenuation2 = 0.001f;
}

KNLight::~KNLight() {
  std::erase(g_LightCandidates, this);
  for (KNLight*& slot : g_LightSlots)
    if (slot == this) slot = nullptr;
  if (IDirect3DDevice9* device = Device()) {
    device->LightEnable(static_cast<uint32_t>(Id), 0);
    for (int i = 0; i < g_LitSlotCount; ++i) device->LightEnable(kFirstSlotLight + i, 0);
  }
  // The slots of the other lights keep their pointers, so the next selection enables them again;
  // the zero count tells it that nothing is left to switch off.
  g_LitSlotCount = 0;
}

void KNLight::SetPosition(float x, float height, float z) {
  d3dLight.Position = {x, height, z};
  lightX = x;
  lightZ = z;
  if (InFieldScene()) return;
  const D3DCOLORVALUE& a = d3dLight.Ambient;
  const uint32_t colour = ColourByte(a.a) << 24 | ColourByte(a.r) << 16 | ColourByte(a.g) << 8 | ColourByte(a.b);
  // Five points on one diagonal: a light at (10, 20) tints (9, 17) up to (13, 21).
  for (int i = 0; i < 5; ++i)
    SetGroundColor(x - 1 + static_cast<float>(i), z - 3 + static_cast<float>(i), colour);
}

int KNLight::FrameMove(uint32_t) {
  if (InFieldScene()) {
    if (lightOn == 1) g_LightCandidates.push_back(this);
    return 1;
  }
  IDirect3DDevice9* device = Device();
  if (IsVisible() == 1 && device != nullptr) {
    const uint32_t number = static_cast<uint32_t>(Id);
    if (lightOn == 1) {
      // Starts zeroed, so after a failed read it differs from d3dLight, whose type is set, and the
      // light is sent again.
      D3DLIGHT9 current{};
      device->GetLight(number, &current);
      if (std::memcmp(&current, &d3dLight, sizeof current) != 0) device->SetLight(number, &d3dLight);
    }
    device->LightEnable(number, lightOn == 1 ? 1 : 0);
  }
  return 1;
}

int KNLight::IsVisible() {
  const KNCamera* camera = Camera();
  if (!InFieldScene() || camera == nullptr) return lightVisible = 1;
  const float ex = camera->eye[0], ez = camera->eye[2];
  const float lx = lightX, lz = lightZ, range = d3dLight.Range;
  // The view is a box turned 45 degrees, measured from the eye along x + z and z - x. With a steep
  // pitch and distance 10, g is 16: the light's x + z may exceed the eye's by up to 22.6, and its
  // z - x may differ by up to 11.3 either way.
  float g = std::max(5.0f, camera->distance) * 0.8f * 2, f = 1, e = 1, c = ez - ex, d = ex + ez;
  const bool flat = camera->pitch >= -kPi8;
  if (flat) f = 1.6f, e = 1.4f, g = 7.2f, c -= 2, d += 2;
  const float m = lx + c, top = g / 1.414f + m, bottom = top - g * 1.414f, left = d - lx;
  auto within = [](float v, float low, float high) { return v > low && v < high; };
  if (within(lz, bottom, m + f * g / 1.414f) && within(lz, left, left + f * 1.414f * g * e)) return lightVisible = 1;
  if (!flat) {
    for (const float edge : {lz + range, lz - range})
      if (within(edge, bottom, top) && within(edge, left, left + g * 1.414f * e)) return lightVisible = 1;
  } else if (within(lz - range, bottom, m + f * g / 1.414f) && within(lz - range, left, left + f * 1.414f * g * e)) {
    return lightVisible = 1;
  }
  return lightVisible = 0;
}

void SelectNearestLights() {
  IDirect3DDevice9* device = Device();
  if (device == nullptr) {
    g_LightCandidates.clear();
    g_LitSlotCount = 0;
    return;
  }
  const int allowed = SlotsAllowed(g_RenderDevice->lightCountOption);
  float px = 0, pz = 0;
  if (const KNCamera* camera = Camera()) {
    const KNObject* target = camera->GetTarget();
    px = target != nullptr ? target->x : camera->eye[0];
    pz = target != nullptr ? target->z : camera->eye[2];
  }
  auto distance2 = [px, pz](const KNLight* light) {
    const float dx = light->lightX - px, dz = light->lightZ - pz;
    return dx * dx + dz * dz;
  };
  std::stable_sort(g_LightCandidates.begin(), g_LightCandidates.end(),
                   [&](const KNLight* a, const KNLight* b) { return distance2(a) < distance2(b); });
  const int count = static_cast<int>(g_LightCandidates.size());
  const float reach = allowed > 0 && count > 0
                          ? std::sqrt(distance2(g_LightCandidates[static_cast<size_t>(std::min(allowed, count) - 1)]))
                          : 0.0f;
  // Holders get 6 units of slack, so lights at similar distances don't trade slots every frame:
  // with the last allowed light at 20, a holder stays until 26.
  const float limit = (reach + 6) * (reach + 6);
  auto candidate = [](const KNLight* light) {
    return std::find(g_LightCandidates.begin(), g_LightCandidates.end(), light) != g_LightCandidates.end();
  };
  for (int i = 0; i < kLightSlots; ++i) {
    KNLight*& slot = g_LightSlots[i];
    if (slot != nullptr && (i >= allowed || !candidate(slot) || distance2(slot) > limit)) slot = nullptr;
  }
  // Nearest first into the free slots; a newcomer that finds none waits, even if it is nearer than
  // a holder.
  for (KNLight* light : g_LightCandidates) {
    if (std::find(std::begin(g_LightSlots), std::end(g_LightSlots), light) != std::end(g_LightSlots)) continue;
    for (int i = 0; i < allowed; ++i) {
      if (g_LightSlots[i] != nullptr) continue;
      g_LightSlots[i] = light;
      break;
    }
  }
  for (int i = 0; i < kLightSlots; ++i) {
    const uint32_t number = static_cast<uint32_t>(kFirstSlotLight + i);
    if (g_LightSlots[i] != nullptr) {
      device->SetLight(number, &g_LightSlots[i]->d3dLight);
      device->LightEnable(number, 1);
    } else if (i < g_LitSlotCount) {
      device->LightEnable(number, 0);
    }
  }
  g_LitSlotCount = kLightSlots;
  g_LightCandidates.clear();
}

uint32_t RestoreSceneLights() {
  const uint32_t old = g_SceneLightMask;
  if (old != 0) {
    if (IDirect3DDevice9* device = Device()) {
      // A slot emptied since the suspend is skipped, as it has no light left to show.
      for (int i = 0; i < kLightSlots; ++i)
        if ((old >> i & 1) != 0 && g_LightSlots[i] != nullptr) device->LightEnable(kFirstSlotLight + i, 1);
    }
  }
  g_SceneLightMask = 0;
  return old;
}

void SuspendSceneLights() {
  IDirect3DDevice9* device = Device();
  if (device == nullptr) return;
  for (int i = 0; i < kLightSlots; ++i) {
    if (g_LightSlots[i] == nullptr) continue;
    device->LightEnable(kFirstSlotLight + i, 0);
    // Added to the mask, so suspending twice before a restore loses no slot.
    g_SceneLightMask |= 1u << i;
  }
}
