/*
 * Steps the sky each frame: it chooses sun, ambient and fog by zone and field cell, blends one sky
 * state into the next over server time, and colours the dome and the star boards. States 0..9 are
 * settled, while 10..19 are changes toward the state given by their last digit. SetSkyState
 * records a change, the progress methods derive how far it has come from the clock, and ApplyState
 * blends it and settles it when its time is up. Results go into the shared render device and the
 * dome mesh, whose first texture index also tells which state is being left.
 */
#include "game/world/sky/KNSky.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "game/core/TimerManager.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/render/MeshManager.h"
#include "game/render/RenderDevice.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/world/KNCamera.h"
#include "game/world/KNLight.h"
#include "game/world/WorldCoordinates.h"
#include "game/world/objects/KNObjectContainer.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int32_t kOvercastTexture = 68;  // sky texture of state 1: no sun, stars or moon

// Sun colour (red, green, blue, alpha) of states 0..3.
constexpr float kSunColours[kSkyStates][4] = {
    {0.7f, 0.7f, 0.7f, 0.1f}, {0.3f, 0.3f, 0.3f, 1.0f}, {0.5f, 0.4f, 0.2f, 1.0f}, {0.26f, 0.34f, 0.34f, 1.0f}};
constexpr uint32_t kStarGroupColours[5] = {0xFFFFFF, 0x8888AA, 0xFF9955, 0xFFFFAA, 0xAAFFAA};
constexpr uint32_t kGlowColour = 0xCCAA88;

uint32_t ServerTime() { return g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0; }
// Each channel must be within 0..255: nothing is masked, so a larger value would spill into the
// channel on its left.
uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }
// Guards the four-entry colour tables, since states up to 9 are accepted.
bool IsStaticState(int32_t state) { return state >= 0 && state < kSkyStates; }

KNCamera* Camera() { return g_ObjectManager != nullptr ? g_ObjectManager->GetCamera() : nullptr; }

// The position is an offset from the camera's eye, not a world position; StepStars adds the eye
// while it steps the board.
KNEffectBillBoard* SkyBoard(int32_t texture, float size, float x, float y, float z, int32_t additive) {
  auto* board = new KNEffectBillBoard(0, 2000, 0.5f, 0.5f, 0.5f, 0.0005f, 1, 80);
  board->texture = texture;
  board->life = 0;
  // An endless billboard has no progress for a colour curve to follow: the curve would
  // scale its colour by 0. The sky steps the colours itself.
  board->colourCurve = 0;
  board->additiveBlend = additive;
  board->size[0] = board->size[1] = board->size[2] = size;
  board->x = x, board->height = y, board->z = z;
  return board;
}

}  // namespace

KNSky::KNSky() {
  type = 1;
  height = -5.0f;
  const KNScene* current = g_CurrentScene;
  const bool demo = current != nullptr && current->Kind == kKindDemo;
  angle = demo ? kPi / 2 : kPi;
  scale = 0.5f;
  PlaceSkyStars(starRecords);
  for (int i = 0; i < kSkyStars; ++i) {
    const SkyStar& s = starRecords[i];
    stars[i] = SkyBoard(56, s.size, s.x, s.y, s.z, 1);
    // The stars start black and get their colours from StepStars once they become visible.
    stars[i]->SetColor(0);
  }
  moon = SkyBoard(214, 5.0f, kMoonDirection[0], kMoonDirection[1], kMoonDirection[2], 0);
  moon->SetColor(0xFFFFFFFF);
  moonGlow = SkyBoard(2, 12.0f, kMoonDirection[0], kMoonDirection[1], kMoonDirection[2], 1);
  moonGlow->SetColor(kGlowColour);
  if (demo && g_RenderDevice != nullptr) g_RenderDevice->fogStartBase = 19, g_RenderDevice->fogEndBase = 30;
}

KNSky::~KNSky() {
  for (KNEffectBillBoard*& star : stars) delete star;
  delete moon;
  delete moonGlow;
}

// Looked up by `type` on each call, not stored, and null without a mesh manager, so callers test
// the result.
KNMesh* KNSky::Dome() const {
  return g_MeshManager != nullptr ? g_MeshManager->GetMesh(static_cast<uint32_t>(type), 1, kObjectMeshLife) : nullptr;
}

KNSun* KNSky::SceneSun() const { return g_CurrentScene != nullptr ? g_CurrentScene->Sun : nullptr; }

// Without a dome mesh the call returns before recording anything, so the state stays as it was.
void KNSky::SetSkyState(int32_t state, uint32_t startTime, int32_t from) {
  KNMesh* mesh = Dome();
  if (mesh == nullptr) return;
  if (state >= 0 && state <= 9) {
    mesh->textureIndices[0] = 67 + state;
    // States past the four-entry tables are kept, but read no colour.
    if (IsStaticState(state)) {
      const RenderDevice* device = g_RenderDevice;
      if (device != nullptr)
        g_RenderDevice->fogColour = Argb(0, skyColours[0][state], skyColours[1][state], skyColours[2][state]);
    }
    skyState = state;
  } else if (state >= 10 && state <= 19) {
    // The caller's `from` counts just on the first call; later the current state's last digit is
    // used. Going from state 3 with state 12 shows texture 70 and aims at 69.
    if (stateWasSet == 1 || from < 0) from = skyState % 10;
    fromState = from;
    mesh->textureIndices[0] = 67 + from;
    targetTexture = 67 + state % 10;
    // A change toward or away from state 1 takes 10000 of server time, a thirtieth of the others.
    transitionTime = state % 10 == 1 || from == 1 ? 10000 : 300000;
    skyState = state;
  } else {
    skyState = state;
  }
  // A start time lets a change already under way be joined partway through; 0 starts it now.
  // Settled states take the current time whatever is passed.
  transitionStart = state >= 10 && state <= 19 && startTime != 0 ? startTime : ServerTime();
  stateWasSet = 1;
}

bool KNSky::TransitionRunning() const {
  return skyState >= 10 && skyState <= 19 && ServerTime() - transitionStart < transitionTime;
}

// Gives 1 when no change is running, so a change whose time is up counts as complete even before
// ApplyState settles it. With 75000 gone of 300000 it gives 0.25.
float KNSky::GetTransitionProgress() const {
  if (!TransitionRunning() || transitionTime == 0) return 1.0f;
  return static_cast<float>(ServerTime() - transitionStart) / static_cast<float>(transitionTime);
}

int KNSky::FrameMove(uint32_t time) {
  RenderDevice* device = g_RenderDevice;
  if (g_HideScenery != 0) {
    if (device != nullptr) device->fogColour = 0;
    return 0;
  }
  KNMesh* mesh = Dome();
  KNSun* sun = SceneSun();
  if (sun != nullptr) {
    // Changes lie outside 1..9 and so show the sun here; the texture test below hides it again
    // while the overcast texture is shown or aimed at.
    sun->sunHidden = skyState >= 1 && skyState <= 9 ? 1 : 0;
    if (targetTexture == kOvercastTexture || (mesh != nullptr && mesh->textureIndices[0] == kOvercastTexture))
      sun->sunHidden = 1;
  }
  if (mesh == nullptr || device == nullptr) return 0;
  // Reset each frame because ApplyZone raises it for some places; without this the larger range
  // would remain after leaving them.
  g_BaseViewRange = 70;
  // Alpha 0 stands for no blend. ApplyState replaces it while a change runs, so it must be set
  // before ApplyZone, and ColourDome must come after both.
  vertexColour_ = Argb(0, 128, 128, 128);
  KNCamera* camera = Camera();
  float fogStart = device->fogStartBase, fogEnd = device->fogEndBase;
  ApplyZone(camera != nullptr ? camera->eye : nullptr, &fogStart, &fogEnd);
  device->fogStartBase = fogStart, device->fogEndBase = fogEnd;
  // Comes after ApplyZone so that the short under-water fog replaces the zone's fog.
  if (camera != nullptr && camera->eyeUnderWater != 0) ApplyUnderWater();
  SwitchLights();
  ColourDome(*mesh);
  StepStars(time);
  // Pushes the fog back for a distant camera: a distance of 14 adds 4. It does not build up over
  // frames, because each path through ApplyZone sets the fog end afresh.
  if (camera != nullptr && camera->distance > 10) device->fogEndBase += camera->distance - 10;
  return 1;
}

// Needs a render device, which FrameMove has already tested for. The fog range goes out through
// the pointers, while the lights and fog colour are written straight to the device.
void KNSky::ApplyZone(const float*, float* fogStart, float* fogEnd) {
  RenderDevice& device = *g_RenderDevice;
  KNSun* sun = SceneSun();
  const auto setSun = [&device](float r, float g, float b, float a) {
    device.sunLightColour[0] = r, device.sunLightColour[1] = g, device.sunLightColour[2] = b, device.sunLightColour[3] = a;
  };
  const auto setAmbient = [&device](float r, float g, float b) {
    device.secondLightColour[0] = r, device.secondLightColour[1] = g, device.secondLightColour[2] = b;
  };
  const auto setFog = [&](float start, float end) { *fogStart = start, *fogEnd = end; };
  const KNScene* current = g_CurrentScene;
  const int32_t kind = current != nullptr ? current->Kind : 0;
  KNCamera* camera = Camera();
  const KNObject* target = camera != nullptr ? camera->GetTarget() : nullptr;
  const bool field = kind == kKindField && target != nullptr;
  // Field cells are 128 units wide, so an x of 3700 lies in column 28. Outside a field, or without
  // a camera target, the cell is (0, 0), which matches none of the special places below.
  const int32_t fieldX = field ? TruncCoordinate(target->x) / 128 : 0;
  const int32_t fieldY = field ? TruncCoordinate(target->z) / 128 : 0;
  // Zones 1, 2 and 5 return before ApplyState, so the sky state does not colour their light or
  // fog, and a finished change is not settled there.
  switch (g_ZoneType) {
    case 1:
    case 5:
      setSun(1, 1, 1, 1);
      setAmbient(0.4f, 0.4f, 0.4f);
      device.fogColour = 0;
      setFog(14, 23);
      if (g_ZoneType == 1 && sun != nullptr) sun->sunHidden = 1;
      return;
    case 2:
      device.fogColour = 0;
      setFog(14, 22);
      if (sun != nullptr) sun->sunHidden = 1;
      if ((fieldX == 13 || fieldX == 14) && fieldY == 28) {
        setSun(0.8f, 0.8f, 0.8f, 1);
        setAmbient(0.6f, 0.6f, 0.6f);
        setFog(16, 34);
      } else {
        setSun(1, 1, 1, 1);
        setAmbient(0.2f, 0.3f, 0.2f);
      }
      return;
    default:
      break;
  }
  setAmbient(0.4f, 0.4f, 0.4f);
  if (kind == kKindDemo) {
    setFog(19, 30);
  } else if (kind == kKindSelectChar) {
    g_BaseViewRange = 180;
    setFog(19, 70);
    device.fogEnabled = 0;
  } else if (fieldX >= 27 && fieldX <= 30 && fieldY >= 21 && fieldY <= 24) {
    // These cells are the special seas' block, columns 28..29 and rows 22..23, with a border of
    // one cell around it.
    setSun(1, 1, 1, 1);
    setAmbient(0.6f, 0.6f, 0.6f);
    setFog(39, 70);
    scale = 0.89f;
    g_BaseViewRange = 90;
    device.fogColour = 0xFFFFFFFF;
    if (sun != nullptr && fieldY == 22 && (fieldX == 29 || fieldX == 30)) sun->sunHidden = 1;
  } else {
    // With the 5 added below, the fog runs from 21 to 39, or to 37.9 when the camera's pitch is
    // -0.5 or less.
    setFog(16, camera != nullptr && camera->pitch <= -0.5f ? 32.9f : 34);
    scale = 0.5f;
  }
  *fogStart += 5, *fogEnd += 5;
  // Runs last, so where the sky state has table colours they replace the sun and fog colours set
  // above.
  ApplyState();
}

void KNSky::ApplyState() {
  RenderDevice& device = *g_RenderDevice;
  KNMesh* mesh = Dome();
  if (!TransitionRunning()) {
    // Turns a finished change into its settled state, 13 into 3 for example. It runs each frame
    // while settled, which also writes the state's texture and fog colour again.
    SetSkyState(skyState % 10, 0, -1);
    const int32_t state = skyState % 10;
    if (IsStaticState(state)) std::copy_n(kSunColours[state], 4, device.sunLightColour);
    return;
  }
  const float p = GetTransitionProgress();
  // The dome's vertex alpha carries the progress of the change: at 0.25 it is 63.
  vertexColour_ = Argb(static_cast<uint32_t>(p * 255), 136, 136, 136);
  if (KNSun* sun = SceneSun()) {
    // The sun brightens on the way to state 0 and dims by the same measure on the way to states 1
    // and 2.
    if (skyState == 10 && targetTexture == 67) sun->sunBrightness = p;
    if ((skyState == 11 || skyState == 12) && (targetTexture == 68 || targetTexture == 69)) sun->sunBrightness = 1 - p;
  }
  // SetSkyState left the outgoing state's texture on the dome, so the state is read back from it;
  // texture 70 gives 3.
  const int32_t from = mesh != nullptr ? mesh->textureIndices[0] - 67 : fromState;
  const int32_t to = targetTexture - 67;
  // Changes toward or from a state past the four-entry tables blend nothing.
  if (!IsStaticState(from) || !IsStaticState(to)) return;
  uint32_t channels[3];
  // Both shares are cut to whole numbers before they are added: 100 going to 200 at 0.25 gives 75
  // + 50 = 125. Table entries up to 255 therefore cannot overflow a channel.
  for (int c = 0; c < 3; ++c)
    channels[c] = static_cast<uint32_t>(static_cast<int32_t>(static_cast<float>(skyColours[c][from]) * (1 - p)) +
                                        static_cast<int32_t>(static_cast<float>(skyColours[c][to]) * p));
  device.fogColour = Argb(0, channels[0], channels[1], channels[2]);
  // Blends red, green and blue; the sun's alpha stays as it stands until the new state settles.
  for (int c = 0; c < 3; ++c) device.sunLightColour[c] = kSunColours[from][c] * (1 - p) + kSunColours[to][c] * p;
}

void KNSky::ApplyUnderWater() {
  RenderDevice& device = *g_RenderDevice;
  device.fogStartBase = 1, device.fogEndBase = 10;
  // The last digit is the state being moved to, so during a change the water already has the
  // destination's colour. States past 3 keep the fog colour set before, except in zones 1 and 2,
  // which use the blue.
  const int32_t state = skyState % 10;
  if (state == 0 || g_ZoneType == 1 || g_ZoneType == 2) device.fogColour = Argb(255, 51, 85, 153);
  else if (state == 1) device.fogColour = Argb(255, 51, 51, 51);
  else if (state == 2) device.fogColour = Argb(255, 68, 17, 0);
  else if (state == 3) device.fogColour = Argb(255, 34, 34, 34);
}

void KNSky::SwitchLights() const {
  const KNScene* current = g_CurrentScene;
  if (current == nullptr) return;
  // The lights are off in state 0 and switch halfway through changes 10 and 12. A finished change
  // reads as 1, so the result agrees with the settled state even where nothing settles it.
  const float p = GetTransitionProgress();
  int32_t on = 1;
  if (skyState == 0) on = 0;
  else if (skyState == 10) on = p < 0.5f ? 1 : 0;
  else if (skyState == 12) on = p >= 0.5f ? 1 : 0;
  for (const KNObjectContainer* container : current->FieldObjects)
    if (container != nullptr)
      for (int i = 0; i < container->lightCount; ++i) container->lights[i]->lightOn = on;
}

void KNSky::ColourDome(KNMesh& mesh) const {
  auto* buffer = mesh.vertexBuffer;
  // A stride of 0 would keep the loop below from ever advancing, and a format without a diffuse
  // colour has no bytes to write to.
  if (buffer == nullptr || (mesh.vertexFormat & D3DFVF_DIFFUSE) == 0 || mesh.vertexStride == 0) return;
  // The colour follows the position (12 bytes) and, if present, the normal (12 more), so it lies
  // at byte 12 or 24 of each vertex.
  const uint32_t colourOffset = 12 + ((mesh.vertexFormat & D3DFVF_NORMAL) != 0 ? 12 : 0);
  const auto length = static_cast<uint32_t>(buffer->Bytes().size());
  void* data = nullptr;
  if (FAILED(buffer->Lock(0, length, &data, 0))) return;
  auto* bytes = static_cast<uint8_t*>(data);
  for (uint32_t at = colourOffset; at + 4 <= length; at += mesh.vertexStride) std::memcpy(bytes + at, &vertexColour_, 4);
  buffer->Unlock();
}

void KNSky::StepStars(uint32_t time) {
  const int32_t state = skyState;
  const float p = GetTransitionProgress();
  starVisibility = 0;
  // Stars show in state 3, fade out when state 3 gives way to state 0, and fade in during change
  // 13. In other states the method returns early and the boards keep their last colours unstepped.
  if (state == 3) starVisibility = 1;
  else if (state == 10 && fromState == 3) starVisibility = 1 - p;
  else if (state == 13) starVisibility = p;
  if (starVisibility <= 0) return;
  for (int i = 0; i < kSkyStars; ++i) {
    const SkyStar& s = starRecords[i];
    float c = 0.8f;
    // A period of 0 marks a steady star and also has to stay out of the remainder below.
    if (s.period != 0) {
      const float cycle = static_cast<float>(time % static_cast<uint32_t>(s.period)) / static_cast<float>(s.period);
      // Maps the sine to a brightness of 0.25 to 0.8. With a period of 4000 and phase 0, time 1000
      // is a quarter cycle and gives the full 0.8.
      c = (std::sin((cycle + s.phase) * 2 * kPi) * 0.5f + 0.5f) * 0.55f + 0.25f;
    }
    c *= starVisibility;
    const uint32_t g = kStarGroupColours[s.group];
    const auto channel = [c, g](int shift) { return static_cast<uint32_t>(static_cast<float>((g >> shift) & 0xFF) * c); };
    stars[i]->SetColor(Argb(255, channel(16), channel(8), channel(0)));
  }
  // The moon is not additive, so it fades through its alpha; the additive glow below fades by
  // darkening its colour instead.
  moon->SetColor(Argb(static_cast<uint32_t>(starVisibility * 255), 255, 255, 255));
  const auto glow = [this](int shift) { return static_cast<uint32_t>(static_cast<float>((kGlowColour >> shift) & 0xFF) * starVisibility); };
  moonGlow->SetColor(Argb(0, glow(16), glow(8), glow(0)));
  KNCamera* camera = Camera();
  const float* eye = camera != nullptr ? camera->eye : nullptr;
  const auto step = [eye, time](KNEffectBillBoard* board) {
    // The eye is added just for the step and taken off again, so the boards stay the same way off
    // as the camera moves while FrameMove works with world positions.
    if (eye != nullptr) board->x += eye[0], board->height += eye[1], board->z += eye[2];
    board->FrameMove(time);
    if (eye != nullptr) board->x -= eye[0], board->height -= eye[1], board->z -= eye[2];
  };
  for (KNEffectBillBoard* star : stars) step(star);
  step(moon);
  step(moonGlow);
}
