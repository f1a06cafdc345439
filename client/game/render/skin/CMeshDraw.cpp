// Drawing a body part: its model texture, the glow stage of refined equipment, the weapon
// meshes held in the hands, and the skinning draw with the bone registers.
#include <algorithm>
#include <cstring>

#include "game/core/TimerManager.h"
#include "game/render/MeshManager.h"
#include "game/render/RenderDevice.h"
#include "game/render/ShadowCasterPass.h"
#include "game/render/mesh/ListedTexture.h"
#include "game/render/skin/CMesh.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/windows/options/OptionGlobals.h"
#include "platform/d3d9/Device.h"
#include "platform/d3d9/Resources.h"

namespace {

constexpr uint32_t kWeaponMeshLife = 1'200'000;
constexpr int kMaxGlowLevel = 12;
// Each bone takes three registers from c9 on, so 27 bones end at c89, below the four registers of
// the inverse view.
constexpr uint32_t kFirstBoneRegister = 9, kInverseViewRegister = 92;

uint32_t ServerTime() { return g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0; }

bool Between(int v, int low, int high) { return v >= low && v <= high; }

// The effect texture of a part's glow by kind and level (level already at most 12).
int PartGlowTexture(int kind, int n, bool partFlag) {
  switch (kind) {
    case 4: return 179 + n;
    case 5: case 9: return 153 + n;
    case 6: case 10: return 166 + n;
    case 7: case 11: return 246 + n;
    case 8: return 260 + n;
    case 12: return 440 + n;
    default: break;
  }
  static constexpr int kMarks[] = {275, 288, 301, 314, 327, 340, 353, 366, 425, 392};  // kinds 116..125
  if (Between(kind, 116, 125)) return kMarks[kind - 116] + n - 1;
  if (n >= 13) return 456;
  return partFlag ? 440 + n : 233 + n;
}

void ColourOps(RenderDevice& device, uint32_t op0, uint32_t op1) {
  device.SetTextureStageState(0, D3DTSS_COLOROP, op0);
  device.SetTextureStageState(1, D3DTSS_COLOROP, op1);
}

// Both operation and argument: the operation a previous draw left may not read the argument.
void AlphaFromTexture(RenderDevice& device) {
  device.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  device.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
}

// Stage 1 adds the glow to the current colour, or for a 'C' texture modulates its alpha
// and adds the colour; otherwise the alpha comes from the texture.
void GlowColour(RenderDevice& device, char letter) {
  if (letter == 'C') {
    device.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATEALPHA_ADDCOLOR);
    device.SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
    device.SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_TEXTURE);
    // Returning here leaves the alpha operations of both stages as they were for a 'C' texture.
    return;
  }
  AlphaFromTexture(device);
  device.SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  device.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADDSMOOTH);
  device.SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
  device.SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_TEXTURE);
}

// The matrices are built for row vectors, while the shader takes one register per output
// component. Transposing puts each output column into a register, and for an affine matrix the
// first three are enough because the last is 0, 0, 0, 1.
D3DXMATRIX Transposed(const D3DXMATRIX& m) {
  D3DXMATRIX t;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) t(r, c) = m(c, r);
  return t;
}

}  // namespace

// Returns 0 for a part without a model or owner, a skin type outside the list, or a bone that is
// not a hand. The callers' number ranges all start above 0, so 0 falls through to the ordinary
// part.
int HandWeapon(const CMesh& part, std::initializer_list<int> skins) {
  const KNSkinMesh* model = part.owner;
  if (model == nullptr || model->owner == nullptr) return 0;
  if (std::find(skins.begin(), skins.end(), model->skinType) == skins.end()) return 0;
  if (part.boneId == RightHandBone(model->skinType)) return model->look[6][0];
  if (part.boneId == LeftHandBone(model->skinType)) return model->look[7][0];
  return 0;
}

int CMesh::Render(int glowMode) {
  RenderDevice* device = g_RenderDevice;
  if (owner == nullptr || device == nullptr) return 0;
  device->SetTexture(0, UseListedTexture(false, textureIndex, kPartTextureLife));
  // The format is looked up only for a real texture index; a part without one counts as 'A' and
  // keeps the alpha test on.
  const char letter = textureIndex < 0 ? 'A' : ModelTextureFormat(textureIndex);
  device->SetRenderState(D3DRS_ALPHATESTENABLE, letter == 'C' ? 0 : 1);
  // Other glow modes skip this and draw with the shader constants already on the device.
  if (glowMode == 0) SetShaderConstants();
  const int weapon = HandWeapon(*this, {0, 1, 2, 4, 5, 6, 9, 10, 11, 12, 45, 46, 47});
  if (Between(weapon, 2889, 2901) || Between(weapon, 2906, 2909) || Between(weapon, 2912, 2923))
    return DrawGlowingWeapon(weapon);
  DrawPart(letter);
  return 1;
}

// The weapons whose glow scrolls over their own static mesh.
int CMesh::DrawGlowingWeapon(int weapon) {
  RenderDevice& device = *g_RenderDevice;
  IDirect3DDevice9* d3d = device.device;
  KNMesh* m = g_MeshManager != nullptr ? g_MeshManager->GetMesh(static_cast<uint32_t>(weapon), 0, kWeaponMeshLife) : nullptr;
  // A weapon mesh that cannot be had counts as drawn: nothing appears in the hand and the caller
  // sees no failure.
  if (m == nullptr || m->vertexBuffer == nullptr || m->indexBuffer == nullptr) return 1;
  d3d->SetStreamSource(0, m->vertexBuffer, 0, m->vertexStride);
  d3d->SetIndices(m->indexBuffer);
  // The static mesh goes through the fixed-function pipeline, which relies on DrawSkinned having
  // cleared its vertex shader after the previous part.
  d3d->SetFVF(m->vertexFormat);
  device.SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
  device.SetTexture(0, UseListedTexture(false, m->textureIndices[0], kPartTextureLife));
  // Capped in a local, so unlike in SetGlowStage the part keeps its own level.
  const int n = std::min<int>(glowLevel, kMaxGlowLevel);
  // The weapon number is tested before the glow kind. At level 5, weapon 2913 gives 445 and weapon
  // 2907 gives 265 whatever the kind, while weapon 2890 with kind 7 gives 251.
  const int glow = Between(weapon, 2912, 2923)   ? 440 + n
                   : Between(weapon, 2906, 2909) ? 260 + n
                   : glowKind == 6               ? 166 + n
                   : glowKind == 7               ? 246 + n
                   : glowKind == 8               ? 260 + n
                                                 : 153 + n;
  device.SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
  device.SetTexture(1, UseListedTexture(true, glow, kPartTextureLife));
  const char letter = ModelTextureFormat(m->textureIndices[0]);
  if (Between(weapon, 2912, 2923)) {
    device.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE2X);
    GlowColour(device, letter);
  } else if (letter != 'C') {
    GlowColour(device, letter);
    // The base texture brightens in steps: plain up to level 6, doubled for 7 to 9, quadrupled for
    // 10 to 12. This must follow GlowColour only in the sense that stage 0's colour operation is
    // not set there.
    device.SetTextureStageState(0, D3DTSS_COLOROP, n <= 6 ? D3DTOP_MODULATE : n <= 9 ? D3DTOP_MODULATE2X : D3DTOP_MODULATE4X);
  }
  // The second coordinate pair fills bytes 32 to 39 of a vertex, hence the minimum stride of 40.
  // It is rebuilt from the first pair each time, so the shift does not add up from draw to draw
  // although the shared buffer is changed in place.
  if (g_ShadowCasterPass == 0 && m->vertexStride >= 40) {
    // The phase runs from 0 to 0.9999 over 10000 units of server time, so 2500 gives 0.25.
    // Restarting at 0 shows no jump where the texture repeats, since a shift of 1 is one whole
    // repeat.
    const float p = static_cast<float>(ServerTime() % 10000) / 10000.0f;
    void* data = nullptr;
    if (SUCCEEDED(m->vertexBuffer->Lock(0, 0, &data, 0))) {
      auto* bytes = static_cast<uint8_t*>(data);
      const size_t size = m->vertexBuffer->Bytes().size();
      for (uint32_t s = 0; s < m->subsetCount; ++s)
        for (uint32_t v = m->subsets[s].vertexStart; v < m->subsets[s].vertexStart + m->subsets[s].vertexCount; ++v) {
          // Vertex v needs the bytes up to (v + 1) * stride. A subset reaching past the buffer
          // stops here, and the outer loop goes on with the next one.
          if ((size_t{v} + 1) * m->vertexStride > size) break;
          float uv[2];
          uint8_t* vertex = bytes + size_t{v} * m->vertexStride;
          std::memcpy(uv, vertex + 24, sizeof uv);
          uv[0] += p, uv[1] += p;
          std::memcpy(vertex + 32, uv, sizeof uv);
        }
      m->vertexBuffer->Unlock();
    }
  }
  device.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  if (g_ShadowCasterPass != 0) SetMeshRenderStates();
  const MeshSubset& s = m->subsets[0];
  // faceStart counts triangles here and the device wants a first index, hence the factor of three.
  // The result is kept until the states below are put back, so a refused draw restores them too.
  const HRESULT drawn = d3d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, s.vertexStart, s.vertexCount, s.faceStart * 3, s.faceCount);
  device.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device.SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  return SUCCEEDED(drawn) ? 1 : 0;
}

// Prepares stage 1 with the effect texture, or turns the glow off. Kinds 4 to 8 glow at any level,
// including 0; the others need at least level 1 and the owner's levelOverlay.
void CMesh::SetGlowStage(char letter) {
  RenderDevice& device = *g_RenderDevice;
  const bool glows = Between(glowKind, 4, 8) || (glowLevel >= 1 && owner->levelOverlay != 0);
  if (!glows) {
    device.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    // An earlier part may have left its effect texture bound, so a part without a glow has to
    // remove it.
    device.SetTexture(1, nullptr);
    return;
  }
  // The cap is stored in the part and keeps PartGlowTexture inside a kind's run: kind 5 at level
  // 13 would give 166, which is already kind 6 at level 0.
  glowLevel = static_cast<int16_t>(std::min<int>(glowLevel, kMaxGlowLevel));
  const int n = glowLevel;
  device.SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
  device.SetTexture(1, UseListedTexture(true, PartGlowTexture(glowKind, n, partFlag != 0), kPartTextureLife));
  // Such a device gets plain modulate and add for every kind, and returns before the operations it
  // may not support.
  if (device.lacksTextureOps != 0) {
    ColourOps(device, D3DTOP_MODULATE, D3DTOP_ADD);
    AlphaFromTexture(device);
    return;
  }
  if (glowKind == 4) {
    ColourOps(device, D3DTOP_MODULATE2X, D3DTOP_MODULATE);
    if (letter != 'C') AlphaFromTexture(device);
  } else if (Between(glowKind, 116, 125)) {
    device.SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    device.SetRenderState(D3DRS_TEXTUREFACTOR, 0xFFFF8C78);
    device.SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    // Both stages read coordinate set 0 for these kinds. DrawPart moves stage 1 back to set 1
    // after the draw.
    device.SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
    if (costumeFlag != 0 || textureIndex < 0) {
      noTexture = textureIndex < 0 ? 1 : noTexture;
      device.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
      device.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADDSIGNED);
    } else {
      // The dot product with the texture factor gives one brightness in all three channels, which
      // stage 1 then multiplies by the effect texture, so the base texture's own colours are lost.
      device.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_DOTPRODUCT3);
      device.SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
      device.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
    }
  } else {
    GlowColour(device, letter);
    // Kinds 5 to 8 are not doubled at any level, while kinds 9 to 12 are from level 7 on like the
    // rest.
    const bool doubled = !Between(glowKind, 5, 8) && n >= 7;
    device.SetTextureStageState(0, D3DTSS_COLOROP, doubled ? D3DTOP_MODULATE2X : D3DTOP_MODULATE);
    if (!Between(glowKind, 5, 12)) device.SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_NONE);
  }
}

// Used twice for a targeted part: with identities for the body, then with the outline's scale and
// shift.
void CMesh::SetBoneRegisters(const D3DXMATRIX& grow, const D3DXMATRIX& shift) {
  RenderDevice& device = *g_RenderDevice;
  const D3DXMATRIX view = device.view;
  const D3DXMATRIX after = shift * view;
  // Stops at the first bone without a matrix. KNSkinMesh::Build drops parts with such a bone, so
  // the parts it keeps fill all their registers.
  for (uint32_t k = 0; k < boneCount && boneOffsets != nullptr && boneMatrixRefs[k] != nullptr; ++k) {
    // Read left to right: the offset takes a vertex into bone space, grow scales it there, the
    // bone's matrix poses it, and shift and view follow. Scaling before the pose enlarges each
    // limb around its own bone instead of around the world origin.
    const D3DXMATRIX m = Transposed(boneOffsets[k] * grow * *boneMatrixRefs[k] * after);
    device.device->SetVertexShaderConstantF(kFirstBoneRegister + 3 * k, m.Data(), 3);
  }
  const float sun[4] = {-g_SunDirection[0], -g_SunDirection[1], -g_SunDirection[2], 0};
  device.device->SetVertexShaderConstantF(1, sun, 1);
  D3DXMATRIX inverse;
  D3DXMatrixInverse(&inverse, nullptr, &view);
  const D3DXMATRIX inverseT = Transposed(inverse);
  device.device->SetVertexShaderConstantF(kInverseViewRegister, inverseT.Data(), 4);
}

// Sets the glow stage first, then draws either a static weapon or the skinned part, and finally
// puts back the stage states the next part expects.
void CMesh::DrawPart(char letter) {
  RenderDevice& device = *g_RenderDevice;
  SetGlowStage(letter);
  const int weapon = HandWeapon(*this, {0, 1, 2, 4, 5, 6, 9, 10, 11, 12, 45, 46});
  // Once the number is in range the part itself is not drawn, even when the weapon mesh cannot be
  // had.
  if (Between(weapon, 13, 999) || Between(weapon, 2701, 3000)) {
    if (KNMesh* m = g_MeshManager != nullptr ? g_MeshManager->GetMesh(static_cast<uint32_t>(weapon), 0, kWeaponMeshLife)
                                             : nullptr) {
      device.SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
      // Render turned the alpha test off for the part's own 'C' texture, but what is drawn here is
      // the weapon mesh.
      if (letter == 'C') device.SetRenderState(D3DRS_ALPHATESTENABLE, 1);
      m->Draw(glowLevel > 0 ? 1 : 0, 0);
      device.SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    }
  } else if (mesh != nullptr && mesh->vertexBuffer != nullptr && influenceCount >= 1 && influenceCount <= 4) {
    // The influence count is 1 to 4 here, which DrawSkinned needs to pick its shader.
    DrawSkinned();
  }
  // Put back for the next part whenever this one has a level, whether or not it glowed.
  if (glowLevel > 0) {
    if (owner->blendFlag != 0) device.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device.SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    device.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device.SetRenderState(D3DRS_ALPHATESTENABLE, 1);
  }
  // Done whatever the level, because kinds 4 to 8 also glow at level 0 and can leave stage 0
  // doubled; argument 2 may still read the texture factor.
  device.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device.SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
}

void CMesh::DrawSkinned() {
  RenderDevice& device = *g_RenderDevice;
  IDirect3DDevice9* d3d = device.device;
  device.SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_NONE);
  if (device.softwareSkinning != 0) d3d->SetSoftwareVertexProcessing(1);
  d3d->SetStreamSource(0, mesh->vertexBuffer, 0, mesh->vertexStride);
  d3d->SetIndices(mesh->indexBuffer);
  // Skin type 61 has a second set of the four skinning shaders.
  const uint32_t shader = influenceCount - 1 + (owner->skinType == 61 ? 4 : 0);
  // Declaration and shader share one index: two influences give 1, or 5 on skin type 61.
  d3d->SetVertexDeclaration(device.skinningDeclarations[shader]);
  d3d->SetVertexShader(device.skinningShaders[shader]);
  SetBoneRegisters(D3DMATRIX::Identity(), D3DMATRIX::Identity());
  device.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  if (g_ShadowCasterPass != 0) SetMeshRenderStates();
  const HRESULT drawn =
      d3d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, mesh->subsets[0].vertexCount, 0, triangleCount);
  // A draw the device refused must not leave its states and the skinning shader to the
  // next draws either.
  device.SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  if (SUCCEEDED(drawn)) {
    // The outline is drawn before the shader is cleared because it reuses the shader, streams and
    // indices bound above. DrawPart sets stage 0 back to modulate afterwards.
    for (uint32_t stage = 0; stage < 3; ++stage) device.SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_DISABLE);
    DrawOutline();
  }
  if (device.softwareSkinning != 0) d3d->SetSoftwareVertexProcessing(0);
  // Left bound, the skinning shader would also process the fixed-function meshes drawn next.
  d3d->SetVertexShader(nullptr);
}

void CMesh::SetShaderConstants() {
  RenderDevice& device = *g_RenderDevice;
  // Works on a copy, so the changes for kinds 116 to 125 reach the shader but neither the owner's
  // material nor the one given to the device.
  D3DMATERIAL9 material = owner->material;
  device.device->SetMaterial(&material);
  D3DCOLORVALUE d = material.Diffuse, e = material.Emissive;
  const D3DCOLORVALUE a = material.Ambient;
  float w = e.a + a.a;
  if (Between(glowKind, 116, 125) && glowLevel > 0) {
    // A raised emissive floor and a low diffuse ceiling make the part nearly evenly lit, so the
    // sun adds little to it.
    e.r = std::max(e.r, 0.55f), e.g = std::max(e.g, 0.55f), e.b = std::max(e.b, 0.55f);
    d.r = std::min(d.r, 0.1f), d.g = std::min(d.g, 0.1f), d.b = std::min(d.b, 0.1f);
    d.a = 0.89f;
    w = a.a + 0.89f;
  }
  const float diffuse[4] = {d.r, d.g, d.b, d.a};
  const float emissive[4] = {e.r + 0.25f * a.r, e.g + 0.25f * a.g, e.b + 0.25f * a.b, w};
  const float timing[4] = {1.0f, material.Power, static_cast<float>(ServerTime() % 10000) / 10000.0f, 765.01f};
  device.device->SetVertexShaderConstantF(8, diffuse, 1);
  device.device->SetVertexShaderConstantF(7, emissive, 1);
  device.device->SetVertexShaderConstantF(0, timing, 1);
  const float scale = g_ViewDistanceScale;
  float end = device.fogEndBase * scale, start = device.fogStartBase * scale;
  if (scale > 1.0f) {
    // Beyond scale 1 the range grows only up to 529.2 times the scale and does not fall below its
    // base. With scale 2 and a base end of 600, 1200 is cut to 1058.4.
    end = std::max(std::min(end, scale * 540.0f * 0.98f), device.fogEndBase);
    start = std::max(std::min(start, scale * 540.0f * 0.98f), device.fogStartBase);
  }
  if (owner->skinType == 61) end *= 1.4f;
  const float span = end - start;
  // Passing the reciprocal of the span lets the shader multiply instead of divide; an empty span
  // counts as 0.01 to avoid dividing by zero.
  const float fog[4] = {1.0f, end, 1.0f / (span != 0.0f ? span : 0.01f), 0};
  device.device->SetVertexShaderConstantF(6, fog, 1);
}
