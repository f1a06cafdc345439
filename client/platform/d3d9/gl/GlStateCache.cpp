/*
 * Filters OpenGL state changes: a setter hands its arguments to the matching Held value, whose
 * Update stores them and answers whether they are new, and GL is called only then. The record is
 * right only while changes to these states go through this class or are reported to it by Forget,
 * the ChangedElsewhere calls or the Deleted calls. Texture binds also depend on the active unit,
 * which BindTexture switches itself.
 */
#include "platform/d3d9/gl/GlStateCache.h"

#include <iterator>

namespace d3d9::gl {

namespace {

// Indexed by Capability, so the order must follow that enum; the assertion below checks only the
// number of entries.
constexpr GLenum kCapabilityEnums[] = {GL_CULL_FACE,   GL_DEPTH_TEST,          GL_STENCIL_TEST, GL_BLEND,
                                       GL_SCISSOR_TEST, GL_POLYGON_OFFSET_FILL, GL_MULTISAMPLE};
static_assert(std::size(kCapabilityEnums) == GlStateCache::kCapabilityCount);

}  // namespace

void GlStateCache::Forget() { *this = GlStateCache(); }

void GlStateCache::Enable(Capability capability, bool on) {
  if (!capabilities_[capability].Update(on)) return;
  if (on)
    glEnable(kCapabilityEnums[capability]);
  else
    glDisable(kCapabilityEnums[capability]);
}

void GlStateCache::CullFace(GLenum face) {
  if (cullFace_.Update(face)) glCullFace(face);
}

void GlStateCache::PolygonMode(GLenum mode) {
  if (polygonMode_.Update(mode)) glPolygonMode(GL_FRONT_AND_BACK, mode);
}

void GlStateCache::DepthFunc(GLenum func) {
  if (depthFunc_.Update(func)) glDepthFunc(func);
}

void GlStateCache::DepthMask(bool write) {
  if (depthMask_.Update(write)) glDepthMask(write ? GL_TRUE : GL_FALSE);
}

void GlStateCache::PolygonOffset(float factor, float units) {
  if (polygonOffset_.Update({factor, units})) glPolygonOffset(factor, units);
}

void GlStateCache::StencilFunc(GLenum func, GLint ref, GLuint mask) {
  if (stencilFunc_.Update({func, static_cast<GLuint>(ref), mask})) glStencilFunc(func, ref, mask);
}

void GlStateCache::StencilOp(GLenum fail, GLenum depthFail, GLenum pass) {
  if (stencilOp_.Update({fail, depthFail, pass})) glStencilOp(fail, depthFail, pass);
}

void GlStateCache::StencilMask(GLuint mask) {
  if (stencilMask_.Update(mask)) glStencilMask(mask);
}

void GlStateCache::BlendEquation(GLenum colour, GLenum alpha) {
  if (blendEquation_.Update({colour, alpha})) glBlendEquationSeparate(colour, alpha);
}

void GlStateCache::BlendFunc(GLenum source, GLenum dest, GLenum sourceAlpha, GLenum destAlpha) {
  if (blendFunc_.Update({source, dest, sourceAlpha, destAlpha}))
    glBlendFuncSeparate(source, dest, sourceAlpha, destAlpha);
}

void GlStateCache::BlendColour(uint32_t argb) {
  // Alpha sits in the top byte: 0x80FF0000 gives red 255 / 255 = 1, green and blue 0, and alpha
  // 128 / 255, about 0.5.
  if (blendColour_.Update(argb))
    glBlendColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                 (argb >> 24) / 255.0f);
}

void GlStateCache::ColourMask(bool red, bool green, bool blue, bool alpha) {
  if (colourMask_.Update({red, green, blue, alpha}))
    glColorMask(red ? GL_TRUE : GL_FALSE, green ? GL_TRUE : GL_FALSE, blue ? GL_TRUE : GL_FALSE,
                alpha ? GL_TRUE : GL_FALSE);
}

void GlStateCache::Scissor(GLint x, GLint y, GLsizei width, GLsizei height) {
  if (scissor_.Update({x, y, width, height})) glScissor(x, y, width, height);
}

void GlStateCache::Viewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  if (viewport_.Update({x, y, width, height})) glViewport(x, y, width, height);
}

void GlStateCache::DepthRange(float nearZ, float farZ) {
  if (depthRange_.Update({nearZ, farZ})) glDepthRange(nearZ, farZ);
}

void GlStateCache::PointSize(float size) {
  if (pointSize_.Update(size)) glPointSize(size);
}

void GlStateCache::ClearColour(float red, float green, float blue, float alpha) {
  if (clearColour_.Update({red, green, blue, alpha})) glClearColor(red, green, blue, alpha);
}

void GlStateCache::ClearDepth(float depth) {
  if (clearDepth_.Update(depth)) glClearDepth(depth);
}

void GlStateCache::ClearStencil(GLint stencil) {
  if (clearStencil_.Update(stencil)) glClearStencil(stencil);
}

void GlStateCache::UseProgram(GLuint program) {
  if (program_.Update(program)) glUseProgram(program);
}

void GlStateCache::BindVertexArray(GLuint array) {
  if (vertexArray_.Update(array)) glBindVertexArray(array);
}

void GlStateCache::BindArrayBuffer(GLuint buffer) {
  if (arrayBuffer_.Update(buffer)) glBindBuffer(GL_ARRAY_BUFFER, buffer);
}

void GlStateCache::BindCopyBuffer(GLenum target, GLuint buffer) {
  // Any target other than GL_COPY_READ_BUFFER is recorded as the write binding, so only the two
  // copy targets may be passed.
  Held<GLuint>& held = target == GL_COPY_READ_BUFFER ? copyRead_ : copyWrite_;
  if (held.Update(buffer)) glBindBuffer(target, buffer);
}

void GlStateCache::BindFramebuffer(GLuint framebuffer) {
  // GL_FRAMEBUFFER sets both bindings, so the call can be skipped only when both already match.
  // With 3 bound for reading and 5 for drawing, a request for 5 still goes to GL, and both records
  // become 5.
  if (readFramebuffer_.known && drawFramebuffer_.known && readFramebuffer_.value == framebuffer &&
      drawFramebuffer_.value == framebuffer)
    return;
  readFramebuffer_.Update(framebuffer);
  drawFramebuffer_.Update(framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

void GlStateCache::BindReadFramebuffer(GLuint framebuffer) {
  if (readFramebuffer_.Update(framebuffer)) glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
}

void GlStateCache::BindDrawFramebuffer(GLuint framebuffer) {
  if (drawFramebuffer_.Update(framebuffer)) glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
}

void GlStateCache::ActiveUnit(uint32_t unit) {
  if (activeUnit_.Update(unit)) glActiveTexture(GL_TEXTURE0 + unit);
}

void GlStateCache::BindTexture(uint32_t unit, GLuint texture) {
  // Tested before the unit is switched, so a repeated bind costs no glActiveTexture either. `unit`
  // must be below kTextureUnits, as it indexes the array directly.
  if (textures_[unit].known && textures_[unit].value == texture) return;
  ActiveUnit(unit);
  textures_[unit].Update(texture);
  glBindTexture(GL_TEXTURE_2D, texture);
}

void GlStateCache::BindTextureToEdit(GLuint texture) {
  // At the start and after Forget the active unit is unknown and its stored value means nothing,
  // so unit 0 is chosen. The edit bind is recorded like any other, so a later BindTexture on that
  // unit knows to put its own texture back.
  if (!activeUnit_.known) ActiveUnit(0);
  BindTexture(activeUnit_.value, texture);
}

void GlStateCache::BindSampler(uint32_t unit, GLuint sampler) {
  if (samplers_[unit].Update(sampler)) glBindSampler(unit, sampler);
}

void GlStateCache::TextureDeleted(GLuint texture) {
  // GL resets a deleted texture's binding in the current context to 0 and may reuse its name. If
  // unit 2 kept name 7 as known, binding a new texture 7 there would be skipped while GL still had
  // 0 bound.
  for (auto& held : textures_)
    if (held.value == texture) held.Forget();
}

void GlStateCache::BufferDeleted(GLuint buffer) {
  // Covers the buffer targets bound through this class; vertex arrays keep their own buffer
  // references and are dealt with through the retired serials.
  for (Held<GLuint>* held : {&arrayBuffer_, &copyRead_, &copyWrite_})
    if (held->value == buffer) held->Forget();
}

}  // namespace d3d9::gl
