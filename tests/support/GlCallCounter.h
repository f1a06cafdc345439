#pragma once
// Counts the OpenGL calls made through libepoxy: every function listed below gets a
// counting trampoline in its dispatch pointer. epoxy's first entry point for a function
// resolves it only while the pointer still holds that entry, then writes the real one over
// it; so the trampoline puts the pointer back before each call it forwards and itself in
// place again after.
#include <epoxy/gl.h>

#include <cstdint>
#include <type_traits>

namespace gl_count {

struct Counts {
  uint64_t calls = 0;
  uint64_t draws = 0;
  uint64_t attributeToggles = 0;  // glEnable/DisableVertexAttribArray
  uint64_t attributePointers = 0;  // glVertexAttribPointer
};

inline Counts& Totals() {
  static Counts counts;
  return counts;
}

enum Kind { kCall, kDraw, kToggle, kPointer };

template <auto Pointer, Kind kind>
struct Hook;

template <class R, class... A, R (**Pointer)(A...), Kind kind>
struct Hook<Pointer, kind> {
  static inline R (*forward)(A...) = nullptr;
  static R Call(A... arguments) {
    Counts& c = Totals();
    ++c.calls;
    if (kind == kDraw) ++c.draws;
    if (kind == kToggle) ++c.attributeToggles;
    if (kind == kPointer) ++c.attributePointers;
    *Pointer = forward;
    if constexpr (std::is_void_v<R>) {
      forward(arguments...);
      Reinstall();
    } else {
      R result = forward(arguments...);
      Reinstall();
      return result;
    }
  }
  static void Reinstall() {
    if (*Pointer == &Call) return;
    forward = *Pointer;
    *Pointer = &Call;
  }
};

// Installs the counters once per process (the state-setting, resource and draw calls a
// renderer makes every frame).
inline void Install() {
  static bool installed = false;
  if (installed) return;
  installed = true;
#define GL_COUNT(function, kind) Hook<&function, kind>::Reinstall();
  GL_COUNT(glActiveTexture, kCall) GL_COUNT(glBindTexture, kCall) GL_COUNT(glBindSampler, kCall)
  GL_COUNT(glBindBuffer, kCall) GL_COUNT(glBindVertexArray, kCall) GL_COUNT(glBindFramebuffer, kCall)
  GL_COUNT(glUseProgram, kCall) GL_COUNT(glEnable, kCall) GL_COUNT(glDisable, kCall)
  GL_COUNT(glCullFace, kCall) GL_COUNT(glFrontFace, kCall) GL_COUNT(glPolygonMode, kCall)
  GL_COUNT(glDepthFunc, kCall) GL_COUNT(glDepthMask, kCall) GL_COUNT(glPolygonOffset, kCall)
  GL_COUNT(glStencilFunc, kCall) GL_COUNT(glStencilOp, kCall) GL_COUNT(glStencilMask, kCall)
  GL_COUNT(glBlendEquation, kCall) GL_COUNT(glBlendEquationSeparate, kCall) GL_COUNT(glBlendFunc, kCall)
  GL_COUNT(glBlendFuncSeparate, kCall) GL_COUNT(glBlendColor, kCall) GL_COUNT(glColorMask, kCall)
  GL_COUNT(glScissor, kCall) GL_COUNT(glViewport, kCall) GL_COUNT(glDepthRange, kCall)
  GL_COUNT(glPointSize, kCall) GL_COUNT(glClearColor, kCall) GL_COUNT(glClearDepth, kCall)
  GL_COUNT(glClearStencil, kCall) GL_COUNT(glClear, kCall) GL_COUNT(glUniform1i, kCall)
  GL_COUNT(glUniform1f, kCall) GL_COUNT(glUniform1fv, kCall) GL_COUNT(glUniform2f, kCall)
  GL_COUNT(glUniform2fv, kCall) GL_COUNT(glUniform3f, kCall) GL_COUNT(glUniform3fv, kCall)
  GL_COUNT(glUniform4f, kCall) GL_COUNT(glUniform4fv, kCall) GL_COUNT(glUniformMatrix3fv, kCall)
  GL_COUNT(glUniformMatrix4fv, kCall) GL_COUNT(glVertexAttribPointer, kPointer)
  GL_COUNT(glEnableVertexAttribArray, kToggle) GL_COUNT(glDisableVertexAttribArray, kToggle)
  GL_COUNT(glBufferData, kCall) GL_COUNT(glBufferSubData, kCall) GL_COUNT(glMapBufferRange, kCall)
  GL_COUNT(glUnmapBuffer, kCall) GL_COUNT(glSamplerParameteri, kCall) GL_COUNT(glSamplerParameterf, kCall)
  GL_COUNT(glSamplerParameterfv, kCall) GL_COUNT(glTexImage2D, kCall) GL_COUNT(glTexSubImage2D, kCall)
  GL_COUNT(glTexParameteri, kCall) GL_COUNT(glTexParameteriv, kCall) GL_COUNT(glFramebufferTexture2D, kCall)
  GL_COUNT(glFramebufferRenderbuffer, kCall) GL_COUNT(glBlitFramebuffer, kCall) GL_COUNT(glReadPixels, kCall)
  GL_COUNT(glGetError, kCall) GL_COUNT(glGetUniformLocation, kCall) GL_COUNT(glDrawArrays, kDraw)
  GL_COUNT(glDrawElements, kDraw) GL_COUNT(glDrawElementsBaseVertex, kDraw)
#undef GL_COUNT
}

}  // namespace gl_count
