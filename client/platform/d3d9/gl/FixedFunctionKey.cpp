#include "platform/d3d9/gl/FixedFunctionKey.h"

#include <cstring>

#include "platform/d3d9/gl/HashBytes.h"

namespace d3d9::gl {

namespace {

uint8_t ComponentsOf(D3DDECLTYPE type) {
  switch (type) {
    case D3DDECLTYPE_FLOAT1: return 1;
    case D3DDECLTYPE_FLOAT2: case D3DDECLTYPE_SHORT2: case D3DDECLTYPE_SHORT2N:
    case D3DDECLTYPE_USHORT2N: case D3DDECLTYPE_FLOAT16_2: return 2;
    case D3DDECLTYPE_FLOAT3: case D3DDECLTYPE_UDEC3: case D3DDECLTYPE_DEC3N: return 3;
    default: return 4;
  }
}

bool ReadsTexture(uint32_t op, const uint8_t args[3]) {
  const bool usesArg0 = op == D3DTOP_MULTIPLYADD || op == D3DTOP_LERP;
  const bool usesArg2 = op != D3DTOP_SELECTARG1;
  const bool usesArg1 = op != D3DTOP_SELECTARG2;
  auto isTexture = [](uint8_t arg) { return (arg & D3DTA_SELECTMASK) == D3DTA_TEXTURE; };
  return (usesArg0 && isTexture(args[0])) || (usesArg1 && isTexture(args[1])) ||
         (usesArg2 && isTexture(args[2])) || op == D3DTOP_BLENDTEXTUREALPHA ||
         op == D3DTOP_BLENDTEXTUREALPHAPM;
}

// Which coordinates a stage reads and how they are generated and transformed.
void ReadCoordinates(const std::array<uint32_t, kTextureStageStateCount>& ts, bool preTransformed,
                     StageKey& stage) {
  const uint32_t tci = ts[D3DTSS_TEXCOORDINDEX];
  stage.coordSet = static_cast<uint8_t>(tci & 7);
  stage.coordGeneration = preTransformed ? 0 : static_cast<uint8_t>((tci >> 16) & 7);
  if (!preTransformed) {
    const uint32_t flags = ts[D3DTSS_TEXTURETRANSFORMFLAGS];
    stage.transformCount = static_cast<uint8_t>(flags & 7);
    stage.projected = (flags & D3DTTFF_PROJECTED) ? 1 : 0;
  }
}

// The alpha test's function when it can change a pixel, else 0 (no test in the program,
// so no discard: llvmpipe shades faster without one). A test that passes every alpha
// changes nothing; so does one that rejects only alpha 0 under "source alpha, inverse
// source alpha" blending without depth or stencil writes, as such a pixel blends to the
// colour already there: every target is 8-bit unsigned normalised, and an alpha the test
// reads as 0 is under half a step, so src * a + dst * (1 - a) rounds back to dst.
uint8_t EffectiveAlphaTest(const DeviceState& state) {
  const auto& rs = state.renderStates;
  const uint32_t function = rs[D3DRS_ALPHAFUNC];
  if (!rs[D3DRS_ALPHATESTENABLE] || function == D3DCMP_ALWAYS) return 0;
  const uint32_t ref = rs[D3DRS_ALPHAREF] & 0xFF;
  if ((function == D3DCMP_GREATEREQUAL && ref == 0) || (function == D3DCMP_LESSEQUAL && ref == 255)) return 0;
  const bool rejectsOnlyZero = (function == D3DCMP_GREATER && ref == 0) ||
                               (function == D3DCMP_GREATEREQUAL && ref == 1) ||
                               (function == D3DCMP_NOTEQUAL && ref == 0);
  const bool overBlend = rs[D3DRS_ALPHABLENDENABLE] && rs[D3DRS_SRCBLEND] == D3DBLEND_SRCALPHA &&
                         rs[D3DRS_DESTBLEND] == D3DBLEND_INVSRCALPHA && rs[D3DRS_BLENDOP] == D3DBLENDOP_ADD &&
                         !rs[D3DRS_SEPARATEALPHABLENDENABLE];
  const bool writesDepthOrStencil =
      state.depthStencil != nullptr && ((rs[D3DRS_ZENABLE] != D3DZB_FALSE && rs[D3DRS_ZWRITEENABLE]) ||
                                        rs[D3DRS_STENCILENABLE]);
  if (rejectsOnlyZero && overBlend && !writesDepthOrStencil) return 0;
  return static_cast<uint8_t>(function & 0xF);
}

}  // namespace

FixedFunctionKey FixedFunctionKey::From(const DeviceState& state, const VertexLayout& layout) {
  FixedFunctionKey key;
  const auto& rs = state.renderStates;
  key.preTransformed = layout.PreTransformed() ? 1 : 0;
  key.hasNormal = layout.Find(D3DDECLUSAGE_NORMAL) != nullptr;
  key.hasDiffuse = layout.Find(D3DDECLUSAGE_COLOR, 0) != nullptr;
  key.hasSpecular = layout.Find(D3DDECLUSAGE_COLOR, 1) != nullptr;
  for (uint8_t i = 0; i < 8; ++i)
    if (const VertexElement* e = layout.Find(D3DDECLUSAGE_TEXCOORD, i))
      key.texCoordSizes[i] = ComponentsOf(e->type);

  if (!key.preTransformed) {
    key.lighting = rs[D3DRS_LIGHTING] ? 1 : 0;
    if (key.lighting) {
      uint32_t n = 0;
      for (const auto& slot : state.lights)
        if (slot.enabled) key.lightTypes[n++] = static_cast<uint8_t>(slot.light.Type);
      key.localViewer = rs[D3DRS_LOCALVIEWER] ? 1 : 0;
      key.normalizeNormals = rs[D3DRS_NORMALIZENORMALS] ? 1 : 0;
      key.colorVertex = rs[D3DRS_COLORVERTEX] ? 1 : 0;
      key.diffuseSource = static_cast<uint8_t>(rs[D3DRS_DIFFUSEMATERIALSOURCE] & 3);
      key.ambientSource = static_cast<uint8_t>(rs[D3DRS_AMBIENTMATERIALSOURCE] & 3);
      key.specularSource = static_cast<uint8_t>(rs[D3DRS_SPECULARMATERIALSOURCE] & 3);
      key.emissiveSource = static_cast<uint8_t>(rs[D3DRS_EMISSIVEMATERIALSOURCE] & 3);
    }
  }

  key.fogEnable = rs[D3DRS_FOGENABLE] ? 1 : 0;
  if (key.fogEnable) {
    key.tableFog = static_cast<uint8_t>(rs[D3DRS_FOGTABLEMODE] & 3);
    if (key.tableFog) {
      const D3DMATRIX& p = state.projection;
      key.orthographicFog = (p._14 == 0 && p._24 == 0 && p._34 == 0 && p._44 == 1) ? 1 : 0;
    } else if (!key.preTransformed) {
      key.vertexFog = static_cast<uint8_t>(rs[D3DRS_FOGVERTEXMODE] & 3);
      key.rangeFog = rs[D3DRS_RANGEFOGENABLE] ? 1 : 0;
    }
  }
  // Unlit vertices without a specular colour add black, which changes no pixel: such draws
  // share the program of the same draws without specular (one compile less).
  key.specularEnable = rs[D3DRS_SPECULARENABLE] && (key.lighting || key.hasSpecular) ? 1 : 0;
  key.flatShade = rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT ? 1 : 0;
  key.alphaTest = EffectiveAlphaTest(state);

  for (uint32_t s = 0; s < kTextureStageCount; ++s) {
    const auto& ts = state.stageStates[s];
    StageKey stage;
    stage.colorOp = static_cast<uint8_t>(ts[D3DTSS_COLOROP]);
    if (stage.colorOp == D3DTOP_DISABLE || stage.colorOp > D3DTOP_LERP) break;
    stage.colorArg[0] = static_cast<uint8_t>(ts[D3DTSS_COLORARG0]);
    stage.colorArg[1] = static_cast<uint8_t>(ts[D3DTSS_COLORARG1]);
    stage.colorArg[2] = static_cast<uint8_t>(ts[D3DTSS_COLORARG2]);
    // A stage whose colour needs a missing texture ends the cascade, as the drivers the
    // game was made on do.
    if (!state.textures[s] && ReadsTexture(stage.colorOp, stage.colorArg)) break;
    stage.alphaOp = static_cast<uint8_t>(ts[D3DTSS_ALPHAOP]);
    if (stage.alphaOp == D3DTOP_DISABLE || stage.alphaOp > D3DTOP_LERP)
      stage.alphaOp = D3DTOP_SELECTARG2;  // keep the incoming alpha
    stage.alphaArg[0] = static_cast<uint8_t>(ts[D3DTSS_ALPHAARG0]);
    stage.alphaArg[1] = static_cast<uint8_t>(ts[D3DTSS_ALPHAARG1]);
    stage.alphaArg[2] = static_cast<uint8_t>(ts[D3DTSS_ALPHAOP] == D3DTOP_DISABLE
                                                 ? D3DTA_CURRENT
                                                 : ts[D3DTSS_ALPHAARG2]);
    if (!state.textures[s] && ReadsTexture(stage.alphaOp, stage.alphaArg)) {
      stage.alphaOp = D3DTOP_SELECTARG2;
      stage.alphaArg[2] = D3DTA_CURRENT;
    }
    stage.resultToTemp = ts[D3DTSS_RESULTARG] == D3DTA_TEMP ? 1 : 0;
    ReadCoordinates(ts, key.preTransformed, stage);
    key.stages[s] = stage;
    key.stageCount = static_cast<uint8_t>(s + 1);
  }
  // The last stage always writes the current colour.
  if (key.stageCount) key.stages[key.stageCount - 1].resultToTemp = 0;
  return key;
}

FixedFunctionKey FixedFunctionKey::ForPixelShader(const DeviceState& state, const VertexLayout& layout) {
  FixedFunctionKey key = From(state, layout);
  // The shader and its epilogue own the pixel side: only the vertex side shapes the program.
  key.stages = {};
  key.specularEnable = key.fogEnable = key.tableFog = key.orthographicFog = 0;
  key.alphaTest = key.flatShade = 0;
  key.shaderPixels = 1;
  key.stageCount = kTextureStageCount;
  for (uint32_t s = 0; s < kTextureStageCount; ++s)
    ReadCoordinates(state.stageStates[s], key.preTransformed, key.stages[s]);
  return key;
}

FixedFunctionKey FixedFunctionKey::ForVertexShader(const DeviceState& state, const VertexLayout& layout) {
  const FixedFunctionKey full = From(state, layout);
  FixedFunctionKey key;
  key.stageCount = full.stageCount;
  key.stages = full.stages;
  key.specularEnable = state.renderStates[D3DRS_SPECULARENABLE] ? 1 : 0;  // the shader's second colour
  key.fogEnable = full.fogEnable;
  key.tableFog = full.tableFog;
  key.orthographicFog = full.orthographicFog;
  key.alphaTest = full.alphaTest;
  key.shaderVaryings = 1;
  return key;
}

bool FixedFunctionKey::operator==(const FixedFunctionKey& other) const {
  static_assert(alignof(FixedFunctionKey) == 1, "a key is plain bytes, without padding");
  return std::memcmp(this, &other, sizeof(FixedFunctionKey)) == 0;
}

size_t FixedFunctionKey::Hash::operator()(const FixedFunctionKey& key) const {
  return HashBytes(&key, sizeof key);
}

}  // namespace d3d9::gl
