// The reference for the client's start-up: a bare SDL window with an OpenGL 3.3 core
// context, at the client's own window size, cleared and shown once. Prints the steady-clock nanoseconds (the clock every
// process shares) at which its frame was shown, and its peak resident memory in KiB.
// With the argument "drawn" it also links a one-line program and draws a triangle with it
// first: what any renderer's first drawn frame costs on top (the shader compiler and the
// rasteriser's code generator starting).
#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "PeakMemory.h"

namespace {

// The window the client opens with the demo folder's options: the same size makes the
// driver clear, present and allocate the same back buffer in both.
constexpr int kWidth = 1024, kHeight = 768;

GLuint Compiled(GLenum type, const char* source) {
  const GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

void DrawOneTriangle() {
  const GLuint program = glCreateProgram();
  glAttachShader(program, Compiled(GL_VERTEX_SHADER,
                                   "#version 330 core\nvoid main() {\n"
                                   "  gl_Position = vec4(vec2(gl_VertexID & 1, gl_VertexID >> 1) - 0.5, 0.0, 1.0);\n}\n"));
  glAttachShader(program, Compiled(GL_FRAGMENT_SHADER,
                                   "#version 330 core\nout vec4 colour;\nvoid main() { colour = vec4(1.0); }\n"));
  glLinkProgram(program);
  glUseProgram(program);
  GLuint vertexArray = 0;
  glGenVertexArrays(1, &vertexArray);
  glBindVertexArray(vertexArray);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace

int main(int argc, char** argv) {
  const bool drawn = argc > 1 && std::strcmp(argv[1], "drawn") == 0;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight,
                                        SDL_WINDOW_OPENGL);
  if (window == nullptr) return 1;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == nullptr) return 1;
  glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  if (drawn) DrawOneTriangle();
  SDL_GL_SwapWindow(window);
  glFinish();
  const auto shown = std::chrono::steady_clock::now().time_since_epoch();
  std::printf("%lld %ld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(shown).count()),
              PeakKib());
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
