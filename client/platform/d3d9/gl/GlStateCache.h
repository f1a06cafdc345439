#pragma once
// What the OpenGL context holds: capabilities, raster, depth, stencil and blend states, the
// bound program, vertex array, buffers, framebuffer, textures and samplers per unit. Every
// change the backend makes goes through here and reaches GL only when it differs from what
// GL already holds, as a driver's own state tracking would. A value not yet set is unknown
// and is always sent.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include <epoxy/gl.h>

namespace d3d9::gl {

inline constexpr uint32_t kTextureUnits = 8;

class GlStateCache {
public:
  enum Capability : uint8_t {
    kCullFace,
    kDepthTest,
    kStencilTest,
    kBlend,
    kScissorTest,
    kPolygonOffsetFill,
    kMultisample,
    kCapabilityCount
  };

  // Everything unknown: after GL state was changed outside the cache.
  void Forget();

  void Enable(Capability capability, bool on);
  void CullFace(GLenum face);
  void PolygonMode(GLenum mode);
  void DepthFunc(GLenum func);
  void DepthMask(bool write);
  void PolygonOffset(float factor, float units);
  void StencilFunc(GLenum func, GLint ref, GLuint mask);
  void StencilOp(GLenum fail, GLenum depthFail, GLenum pass);
  void StencilMask(GLuint mask);
  void BlendEquation(GLenum colour, GLenum alpha);
  void BlendFunc(GLenum source, GLenum dest, GLenum sourceAlpha, GLenum destAlpha);
  void BlendColour(uint32_t argb);
  void ColourMask(bool red, bool green, bool blue, bool alpha);
  void Scissor(GLint x, GLint y, GLsizei width, GLsizei height);
  void Viewport(GLint x, GLint y, GLsizei width, GLsizei height);
  void DepthRange(float nearZ, float farZ);
  void PointSize(float size);
  void ClearColour(float red, float green, float blue, float alpha);
  void ClearDepth(float depth);
  void ClearStencil(GLint stencil);

  void UseProgram(GLuint program);
  void BindVertexArray(GLuint array);
  void BindArrayBuffer(GLuint buffer);
  // GL_COPY_READ_BUFFER or GL_COPY_WRITE_BUFFER: the targets buffers are filled through.
  void BindCopyBuffer(GLenum target, GLuint buffer);
  void BindFramebuffer(GLuint framebuffer);  // read and draw
  void BindReadFramebuffer(GLuint framebuffer);
  void BindDrawFramebuffer(GLuint framebuffer);
  void BindTexture(uint32_t unit, GLuint texture);
  // Binds a texture to be created or filled, on whatever unit is active.
  void BindTextureToEdit(GLuint texture);
  void BindSampler(uint32_t unit, GLuint sampler);

  // A deleted object's name may come back for a new object; bindings to it are unknown.
  void TextureDeleted(GLuint texture);
  void BufferDeleted(GLuint buffer);
  // Serials of the buffers deleted since the last take: whoever keeps objects that read
  // buffers (vertex arrays) lets those go when it next works.
  void BufferRetired(uint64_t serial) { retiredBuffers_.push_back(serial); }
  std::vector<uint64_t> TakeRetiredBuffers() { return std::exchange(retiredBuffers_, {}); }
  bool HasRetiredBuffers() const { return !retiredBuffers_.empty(); }
  // Another object was made current behind the cache (linking a program sets it).
  void ProgramChangedElsewhere() { program_.Forget(); }
  void VertexArrayChangedElsewhere() { vertexArray_.Forget(); arrayBuffer_.Forget(); }

private:
  template <class T>
  struct Held {
    T value{};
    bool known = false;
    // Stores `wanted` and answers whether GL must be told.
    bool Update(const T& wanted) {
      if (known && value == wanted) return false;
      value = wanted;
      known = true;
      return true;
    }
    void Forget() { known = false; }
  };
  void ActiveUnit(uint32_t unit);

  std::array<Held<bool>, kCapabilityCount> capabilities_;
  Held<GLenum> cullFace_, polygonMode_, depthFunc_;
  Held<bool> depthMask_;
  Held<std::array<float, 2>> polygonOffset_, depthRange_;
  Held<std::array<GLuint, 3>> stencilFunc_, stencilOp_;
  Held<GLuint> stencilMask_;
  Held<std::array<GLenum, 2>> blendEquation_;
  Held<std::array<GLenum, 4>> blendFunc_;
  Held<uint32_t> blendColour_;
  Held<std::array<bool, 4>> colourMask_;
  Held<std::array<GLint, 4>> scissor_, viewport_;
  Held<float> pointSize_, clearDepth_;
  Held<std::array<float, 4>> clearColour_;
  Held<GLint> clearStencil_;
  Held<GLuint> program_, vertexArray_, arrayBuffer_, copyRead_, copyWrite_, readFramebuffer_, drawFramebuffer_;
  Held<uint32_t> activeUnit_;
  std::array<Held<GLuint>, kTextureUnits> textures_, samplers_;
  std::vector<uint64_t> retiredBuffers_;
};

}  // namespace d3d9::gl
