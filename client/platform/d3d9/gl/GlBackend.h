#pragma once
// The OpenGL 3.3 backend of the device. Every target, the back buffer included, is an
// off-screen framebuffer stored top row first, so images, render-target textures and
// readbacks keep the layout the game expects; Present resolves the back buffer and draws it
// into the window through the device's gamma ramp, which thus never touches the desktop.
//
// GL state goes through the context's state cache, each vertex plan has its own vertex
// array, and draws from client memory are streamed through rings and merged while they
// share their state (see DrawBatch.h); held draws are sent before anything else reaches GL.
#include <array>
#include <memory>
#include <optional>
#include <unordered_map>

#include <epoxy/gl.h>

#include "platform/d3d9/DeviceBackend.h"
#include "platform/d3d9/gl/DrawBatch.h"
#include "platform/d3d9/gl/FixedFunctionProgram.h"
#include "platform/d3d9/gl/GlContext.h"
#include "platform/d3d9/gl/GlStateCache.h"
#include "platform/d3d9/gl/StreamRing.h"
#include "platform/d3d9/gl/VertexArrays.h"

struct SDL_Window;

namespace d3d9::gl {

class GlBackend final : public DeviceBackend {
public:
  // Null with `result` set when no OpenGL 3.3 context can be had on the window.
  static std::unique_ptr<GlBackend> Create(SDL_Window* window, HRESULT& result);
  ~GlBackend() override;

  HRESULT OpenSwapChain(const D3DPRESENT_PARAMETERS& params, IDirect3DSurface9& backBuffer,
                        IDirect3DSurface9* depth) override;
  HRESULT Present() override;
  void SetGammaRamp(const D3DGAMMARAMP& ramp) override;
  HRESULT CreateTexture(IDirect3DTexture9& texture) override;
  void UploadTextureLevel(IDirect3DTexture9& texture, uint32_t level) override;
  HRESULT ReadTextureLevel(IDirect3DTexture9& texture, uint32_t level) override;
  HRESULT CreateSurface(IDirect3DSurface9& surface) override;
  HRESULT CreateBuffer(D3DBuffer& buffer) override;
  void UploadBuffer(D3DBuffer& buffer) override;
  HRESULT CreateShader(D3DShader& shader, bool pixel) override;
  void Clear(const DeviceState& state, uint32_t rectCount, const RECT* rects, uint32_t flags,
             D3DCOLOR colour, float z, uint32_t stencil) override;
  void Draw(const DeviceState& state, const DrawCall& draw) override;
  void EndScene() override;
  HRESULT Stretch(IDirect3DSurface9& source, const RECT& sourceRect, IDirect3DSurface9& target,
                  const RECT& targetRect, bool linear) override;
  HRESULT ColorFill(IDirect3DSurface9& surface, const RECT& rect, D3DCOLOR colour) override;
  HRESULT ReadSurface(IDirect3DSurface9& source, IDirect3DSurface9& target) override;

  // Generated programs so far (one per distinct fixed-function set-up).
  size_t ProgramCount() const { return programs_.size(); }

private:
  struct ShaderProgram;
  // The programs with translated shaders: by the shaders' serials (0 for the fixed half)
  // and the generated half's key.
  struct ShaderProgramKey {
    uint64_t vertexSerial = 0, pixelSerial = 0;
    FixedFunctionKey generated;
    bool operator==(const ShaderProgramKey& other) const {
      return vertexSerial == other.vertexSerial && pixelSerial == other.pixelSerial &&
             generated == other.generated;
    }
    struct Hash {
      size_t operator()(const ShaderProgramKey& key) const {
        return FixedFunctionKey::Hash()(key.generated) ^ (key.vertexSerial * 0x9E3779B97F4A7C15ull) ^
               (key.pixelSerial * 0xC2B2AE3D27D4EB4Full);
      }
    };
  };
  // A few frames of client-memory draws each: a full ring is orphaned, not waited for.
  static constexpr size_t kVertexRingBytes = 1u << 20, kIndexRingBytes = 256u << 10;

  explicit GlBackend(std::shared_ptr<GlContext> context);
  void Initialise();
  void BindTargets(const DeviceState& state);
  void ApplyRasterState(const DeviceState& state);
  // `point`: the unit samples its nearest texel whatever its filters (see TexelAlignment.h).
  void ApplySampler(uint32_t unit, const DeviceState& state, bool point);
  FixedFunctionProgram* ProgramFor(const DeviceState& state, const VertexLayout& layout);
  // Whether the draw lays stage 0's texture texel for pixel, so its filters may point-sample.
  static bool TexelAligned(const DeviceState& state, const DrawCall& draw);
  // Sets everything a draw needs but the draw call; false when it cannot be drawn.
  bool Prepare(const DeviceState& state, const DrawCall& draw, bool texelAligned);
  // Prepare for a draw with a vertex shader or a pixel shader (or both).
  bool PrepareShaders(const DeviceState& state, const DrawCall& draw);
  // Binds the draw's vertices; `locate` maps an element to its attribute (-1: unused).
  template <class Locate>
  bool BindVertices(const DeviceState& state, const DrawCall& draw, Locate locate);
  // The program for a draw with a vertex shader (and a pixel shader or the fixed stages).
  ShaderProgram* ShaderProgramFor(const DeviceState& state, const VertexLayout& layout);
  void BindTextures(const DeviceState& state, bool texelAligned);
  void IssueDraw(const DrawCall& draw);
  // Sends the held draws.
  void FlushBatch();
  void AttachSurface(GLuint framebuffer, GLenum attachment, IDirect3DSurface9* surface);
  // Whether `state` renders into the back buffer (at any of its targets).
  bool TargetsBackBuffer(const DeviceState& state) const;
  // The window made one colour, the ramp applied on the way, in place of the present pass.
  void PresentFill(D3DCOLOR colour);
  // Links the present program when it is first needed.
  void PreparePresentProgram();
  void UploadGamma();

  std::shared_ptr<GlContext> context_;
  GlStateCache& state_;
  std::unique_ptr<VertexArrays> vertexArrays_;
  std::unique_ptr<StreamRing> vertexRing_, indexRing_;
  DrawBatch batch_;
  GLuint drawFramebuffer_ = 0, readFramebuffer_ = 0, writeFramebuffer_ = 0;
  std::array<GLuint, kTextureStageCount> samplers_{};
  std::array<std::array<uint32_t, kSamplerStateCount>, kTextureStageCount> samplerApplied_{};
  std::array<bool, kTextureStageCount> samplerKnown_{};
  std::array<bool, kTextureStageCount> samplerPoint_{};
  bool batchTexelAligned_ = false;  // the held draws' stage 0 is point-sampled
  uint64_t boundColour_ = 0;  // serials of the attached surfaces' storage
  uint64_t boundDepth_ = 0;
  std::unordered_map<FixedFunctionKey, std::unique_ptr<FixedFunctionProgram>, FixedFunctionKey::Hash> programs_;
  std::unordered_map<ShaderProgramKey, std::unique_ptr<ShaderProgram>, ShaderProgramKey::Hash> shaderPrograms_;
  FixedFunctionKey lastKey_;
  FixedFunctionProgram* lastProgram_ = nullptr;
  bool anisotropy_ = false;

  // Presentation.
  IDirect3DSurface9* backBuffer_ = nullptr;
  // The one colour the whole back buffer holds while nothing but a full clear reached it
  // (the frames before the first scene): Present then clears the window and swaps, so the
  // first frame waits for no shader compile.
  std::optional<D3DCOLOR> backBufferFill_;
  GLuint resolveTexture_ = 0;
  GLuint presentProgram_ = 0;
  GLint presentUseGamma_ = -1;
  GLuint presentArray_ = 0;  // no attributes: the present pass makes its own triangle
  GLuint gammaTexture_ = 0;
  D3DGAMMARAMP gamma_;
  bool gammaDirty_ = true;
  bool identityGamma_ = true;
  uint32_t width_ = 0, height_ = 0;
};

}  // namespace d3d9::gl
