#pragma once
// The part of the device state that shapes the generated fixed-function shaders. Two draws
// with equal keys share one program; everything else reaches the program as uniforms.
#include <array>
#include <cstdint>
#include <cstddef>

#include "platform/d3d9/DeviceState.h"
#include "platform/d3d9/VertexLayout.h"

namespace d3d9::gl {

struct StageKey {
  uint8_t colorOp = D3DTOP_DISABLE, alphaOp = D3DTOP_DISABLE;
  uint8_t colorArg[3] = {0, 0, 0};  // ARG0, ARG1, ARG2 with modifiers
  uint8_t alphaArg[3] = {0, 0, 0};
  uint8_t resultToTemp = 0;
  uint8_t coordSet = 0;         // vertex texture-coordinate set read
  uint8_t coordGeneration = 0;  // TCI flag >> 16
  uint8_t transformCount = 0;   // 0 = no texture transform, else COUNTn
  uint8_t projected = 0;
};

struct FixedFunctionKey {
  // Vertex side.
  uint8_t preTransformed = 0;
  uint8_t hasNormal = 0, hasDiffuse = 0, hasSpecular = 0;
  uint8_t texCoordSizes[8] = {};  // components per vertex set, 0 = absent
  uint8_t lighting = 0;
  uint8_t lightTypes[kMaxLights] = {};  // of the enabled lights, in order; 0 = none
  uint8_t localViewer = 0, normalizeNormals = 0, colorVertex = 0;
  uint8_t diffuseSource = 0, ambientSource = 0, specularSource = 0, emissiveSource = 0;
  uint8_t vertexFog = 0;  // D3DFOGMODE computed per vertex
  uint8_t rangeFog = 0;
  // Pixel side.
  uint8_t stageCount = 0;  // active stages
  std::array<StageKey, kTextureStageCount> stages{};
  uint8_t specularEnable = 0;
  uint8_t fogEnable = 0;
  uint8_t tableFog = 0;  // D3DFOGMODE computed per pixel
  uint8_t orthographicFog = 0;
  uint8_t alphaTest = 0;  // D3DCMPFUNC, 0 = off
  uint8_t flatShade = 0;
  uint8_t shaderVaryings = 0;  // the vertex stage is a translated vertex shader
  uint8_t shaderPixels = 0;    // a translated pixel shader reads the vertex stage's outputs

  static FixedFunctionKey From(const DeviceState& state, const VertexLayout& layout);
  // The vertex processing that feeds a pixel shader: texture coordinates i follow the
  // coordinate states of stage i, whatever the stage's colour operation.
  static FixedFunctionKey ForPixelShader(const DeviceState& state, const VertexLayout& layout);
  // The fixed stages after a vertex shader, which feeds them its own colours, coordinates
  // and fog: only the pixel side shapes the program, so draws that differ only in vertex
  // layout or lighting share it and load no lighting uniforms.
  static FixedFunctionKey ForVertexShader(const DeviceState& state, const VertexLayout& layout);

  // Every field is a byte, so a key's bytes are its value.
  bool operator==(const FixedFunctionKey& other) const;
  struct Hash {
    size_t operator()(const FixedFunctionKey& key) const;
  };
};

}  // namespace d3d9::gl
