// Floats: model or board on the wave, and the ripple.
#include "game/world/scenery/KNFloat.h"

#include "game/core/TimerManager.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/RenderDevice.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/windows/options/OptionGlobals.h"
#include "platform/Random.h"

namespace {

// Keeps a model or a flat board at the height of the scene's wave and a ripple just below it.
// InitObject creates the parts by type, FrameMove reads the wave and moves them, and Render draws
// only the skinned model, since the boards belong to the effect layer's list. Both boards are held
// through links that may become empty, so they are tested before use.
constexpr int32_t kModelFloat = 3, kBoardFloat = 5;
constexpr float kNoWave = -100.0f;

KNEffectBillBoard2* NewBoard(int32_t texture, float size, float growth, int32_t additive) {
  auto* board = new KNEffectBillBoard2(texture, 0, size, size, size, growth, 0);
  board->additiveBlend = additive;
  // Once linked, the board is in the effect layer; a refused one is deleted here and the caller
  // gets null.
  if (LinkEffect(board)) return board;
  delete board;
  return nullptr;
}

// The wave's height under the point, or false where no water lies.
bool WaveAt(float x, float z, float* out) {
  *out = 0;
  // The returned value tells whether there is water, while the height to use arrives through out.
  return g_CurrentScene != nullptr && g_CurrentScene->GetWaveHeight(out, x, z) > kNoWave;
}

}  // namespace

KNFloat::KNFloat(int32_t floatType, int32_t floatSkinType) {
  type = floatType;
  skinType = floatSkinType;
}

KNFloat::~KNFloat() {
  // A link whose board is already gone gives null, and deleting null does nothing.
  delete floatBoard.get();
  delete rippleBoard.get();
}

int KNFloat::InitObject() {
  if (type == kModelFloat && skinMesh == nullptr) {
    const int r = platform::rand();
    skinMesh = NewSceneryModel(*this, look);
    skinMesh->Build();
    skinMesh->scaleX = skinMesh->scaleY = skinMesh->scaleZ = 1.5f;
    skinMesh->frameTime = 80;
    const uint32_t now = g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0;
    // Sets the motion's start back by 0 to 2700 ms in steps of 300, so that floats created
    // together do not move in step.
    skinMesh->motionStartTime = now - static_cast<uint32_t>(r % 10) * 300;
  } else if (type == kBoardFloat) {
    floatBoard = NewBoard(90, 1.0f, 0.0005f, 0);
    // Without its board a type 5 float gets no ripple either.
    if (!floatBoard) return 1;
  }
  if (!rippleBoard) rippleBoard = NewBoard(10, 0.5f, 0.001f, 1);
  return 1;
}

void KNFloat::RestoreDeviceObjects() {
  if (type == kModelFloat) RestoreSceneryModel(*this, look);
}

void KNFloat::InvalidateDeviceObjects() {
  if (type == kModelFloat) ReleaseSceneryModel(*this);
}

void KNFloat::SetPositionAlias(float px, float pheight, float pz) {
  SetPosition(px, pheight, pz);
  // The ripple is not moved here; it follows at the next FrameMove in the near area.
  if (floatBoard) floatBoard->x = px, floatBoard->height = pheight, floatBoard->z = pz;
}

int KNFloat::FrameMove(uint32_t) {
  if (!InNearArea(*this)) return 0;
  float wave = 0;
  if (type == kModelFloat && skinMesh != nullptr && IsInViewRange() == 1) {
    // Without water the old height stays. On a wave at 1.0 the model sits at 1.3, or a board at
    // 1.36, and the ripple goes 0.1 below that. A model follows the wave only while in view.
    if (WaveAt(x, z, &wave)) SetPosition(x, wave + 0.3f, z);
    const D3DCOLORVALUE g = GroundColourAt(x, z);
    D3DMATERIAL9& m = skinMesh->material;
    m.Diffuse = {0.3f * g.r + 0.5f, 0.3f * g.g + 0.5f, 0.3f * g.b + 0.5f, g.a};
    m.Specular = m.Diffuse;
    skinMesh->FrameMove();
  } else if (type == kBoardFloat && floatBoard) {
    if (WaveAt(x, z, &wave)) height = wave + 0.36f;
    floatBoard->height = height;
  }
  if (rippleBoard) rippleBoard->x = x, rippleBoard->height = height - 0.1f, rippleBoard->z = z;
  return 1;
}

int KNFloat::Render() {
  if (g_HideScenery != 0 || !InNearArea(*this)) return 0;
  RenderDevice* device = g_RenderDevice;
  if (skinMesh == nullptr || visible != 1 || device == nullptr) return 1;
  device->SetRenderState(D3DRS_ALPHAREF, device->AdapterAlphaRef());
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS);
  device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
  device->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
  device->SetRenderState(D3DRS_FOGENABLE, device->fogEnabled != 0);
  DrawSceneryModel(*skinMesh);
  // Turns the alpha test back on, which was off for the blended draw, so that later draws do not
  // inherit that.
  device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
  device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
  return 1;
}
