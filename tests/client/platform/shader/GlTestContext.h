/*
 * Gives shader tests a ready place to draw and a way to check the result. A test takes the shared
 * context, checks Ok, builds a program with Link, draws, and reads colours with Pixel. The
 * constructor leaves its framebuffer and vertex array bound, and Pixel reads from whichever
 * framebuffer is bound, so a test that binds another must restore it first. GL state carries over
 * from one test to the next within a process.
 */
#pragma once
// A hidden OpenGL 3.3 core context on SDL's offscreen driver (EGL with Mesa llvmpipe), with
// helpers to compile translated shaders and read back pixels. One context serves the whole
// process and is never destroyed: the driver leaks a little at every context teardown.
#include <SDL.h>
#include <epoxy/gl.h>

#include <array>
#include <cstdlib>
#include <string>

namespace testing_gl {

class GlTestContext {
public:
  // Only the first call creates the context, so its size holds for the whole process; a later call
  // with other numbers gets the same object, and Width and Height tell the real size.
  static GlTestContext& Shared(int width, int height) {
    static GlTestContext* context = new GlTestContext(width, height);
    return *context;
  }

private:
  GlTestContext(int width, int height) : width_(width), height_(height) {
    // The final 0 keeps a value already set in the environment, so another driver can be chosen
    // from outside.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // Each early return leaves context_ null, which is how Ok reports the failure; no GL function
    // may be called then.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    window_ = SDL_CreateWindow("gl test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) return;
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) return;
    // Draw into our own RGBA8 target: the window's framebuffer may have no alpha.
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glViewport(0, 0, width, height);
    // A core profile refuses to draw without a bound vertex array object, so one stays bound for
    // all tests.
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
  }

public:
  GlTestContext(const GlTestContext&) = delete;
  GlTestContext& operator=(const GlTestContext&) = delete;

  bool Ok() const { return context_ != nullptr; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Compiles one stage; on failure returns 0 and fills log.
  static GLuint Compile(GLenum stage, const std::string& source, std::string& log) {
    const GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      log = InfoLog(s, false);
      glDeleteShader(s);
      return 0;
    }
    return s;
  }

  // Returns a program that the caller must delete, or 0 with the log of the step that failed. A
  // failure at any step frees the objects made before it.
  static GLuint Link(const std::string& vertex, const std::string& fragment, std::string& log) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, log);
    if (!vs) return 0;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, log);
    if (!fs) {
      glDeleteShader(vs);
      return 0;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Deleting an attached shader only marks it; GL frees it once the program that holds it is
    // deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
      log = InfoLog(p, true);
      glDeleteProgram(p);
      return 0;
    }
    return p;
  }

  // Takes y from the top, while GL counts rows from the bottom: with a height of 64, y = 0 reads
  // row 63 and y = 63 reads row 0.
  std::array<int, 4> Pixel(int x, int y) const {
    unsigned char rgba[4] = {};
    glReadPixels(x, height_ - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
  }

private:
  static std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // At least one byte is allocated, even when the driver reports an empty log.
    std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    if (program) glGetProgramInfoLog(object, length, nullptr, log.data());
    else glGetShaderInfoLog(object, length, nullptr, log.data());
    return log;
  }

  int width_, height_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  GLuint vao_ = 0;
  GLuint framebuffer_ = 0;
  GLuint colour_ = 0;
};

}  // namespace testing_gl
