#pragma once
// Everything a draw depends on: the device's states, transforms, lights, bindings and
// shader constants, with the values a new (or reset) device starts from.
#include <array>
#include <cstdint>

#include "platform/d3d9/D3D9Types.h"

class IDirect3DTexture9;
class IDirect3DSurface9;
class IDirect3DVertexBuffer9;
class IDirect3DIndexBuffer9;
class IDirect3DVertexDeclaration9;
class IDirect3DVertexShader9;
class IDirect3DPixelShader9;

namespace d3d9 {

inline constexpr uint32_t kMaxLights = 8;
inline constexpr uint32_t kMaxRenderTargets = 4;
inline constexpr uint32_t kMaxStreams = 4;
inline constexpr uint32_t kVertexShaderConstants = 256;
inline constexpr uint32_t kPixelShaderConstants = 32;
inline constexpr uint32_t kWorldMatrices = 4;

struct StreamBinding {
  IDirect3DVertexBuffer9* buffer = nullptr;
  uint32_t offset = 0;
  uint32_t stride = 0;
};

struct LightSlot {
  D3DLIGHT9 light;
  bool enabled = false;
};

struct DeviceState {
  std::array<uint32_t, kRenderStateCount> renderStates{};
  std::array<std::array<uint32_t, kTextureStageStateCount>, kTextureStageCount> stageStates{};
  std::array<std::array<uint32_t, kSamplerStateCount>, kSamplerCount> samplerStates{};
  std::array<IDirect3DTexture9*, kSamplerCount> textures{};

  D3DMATRIX view = D3DMATRIX::Identity();
  D3DMATRIX projection = D3DMATRIX::Identity();
  std::array<D3DMATRIX, kWorldMatrices> world{D3DMATRIX::Identity(), D3DMATRIX::Identity(),
                                               D3DMATRIX::Identity(), D3DMATRIX::Identity()};
  std::array<D3DMATRIX, kTextureStageCount> textureTransforms{};

  std::array<LightSlot, kMaxLights> lights{};
  D3DMATERIAL9 material;
  D3DVIEWPORT9 viewport;
  RECT scissor;

  uint32_t fvf = 0;
  IDirect3DVertexDeclaration9* declaration = nullptr;  // wins over fvf while set
  std::array<StreamBinding, kMaxStreams> streams{};
  IDirect3DIndexBuffer9* indices = nullptr;
  IDirect3DVertexShader9* vertexShader = nullptr;
  IDirect3DPixelShader9* pixelShader = nullptr;
  std::array<std::array<float, 4>, kVertexShaderConstants> vertexConstants{};
  std::array<std::array<float, 4>, kPixelShaderConstants> pixelConstants{};

  std::array<IDirect3DSurface9*, kMaxRenderTargets> renderTargets{};
  IDirect3DSurface9* depthStencil = nullptr;

  // The values a device has at creation, for a device with or without an automatic
  // depth buffer. Bindings are left for the caller.
  void SetDefaults(bool autoDepth);
};

// The float stored in a state's 32 bits, and the bits of a float.
float StateFloat(uint32_t bits);
uint32_t FloatBits(float value);

}  // namespace d3d9
