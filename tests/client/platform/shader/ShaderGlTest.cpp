// Translated shaders compiled by a real OpenGL 3.3 context and drawn, checked at the centre
// of the target (never at edges, where rasterisation rules could differ).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "GlTestContext.h"
#include "ShaderAssembler.h"
#include "platform/shader/ShaderTranslator.h"

namespace {

using namespace platform::shader;
using testing_gl::GlTestContext;

struct Program {
  const char* vertex;
  const char* pixel;
  std::map<int, std::vector<float>> vertexConstants;  // first register -> values
  std::map<int, std::vector<float>> pixelConstants;
  std::map<int, std::array<float, 4>> attributes;     // constant vertex inputs by location
  std::array<int, 4> expected;
};

std::string Glsl(const char* source) {
  const auto tokens = shaderasm::Assemble(source);
  EXPECT_TRUE(tokens.tokens) << tokens.error;
  if (!tokens.tokens) return {};
  const auto result = TranslateShader(*tokens.tokens);
  EXPECT_TRUE(result.shader) << result.error;
  return result.shader ? result.shader->glsl : std::string{};
}

class ShaderGl : public ::testing::Test {
protected:
  static constexpr int kSize = 32;
  void SetUp() override {
    gl_ = &GlTestContext::Shared(kSize, kSize);
    if (!gl_->Ok()) GTEST_SKIP() << "no OpenGL 3.3 context: " << SDL_GetError();
  }

  void UploadConstants(GLuint p, const char* name, const std::map<int, std::vector<float>>& constants) {
    for (const auto& [first, values] : constants) {
      const std::string element = std::string(name) + "[" + std::to_string(first) + "]";
      glUniform4fv(glGetUniformLocation(p, element.c_str()), static_cast<GLsizei>(values.size() / 4), values.data());
    }
  }

  std::array<int, 4> Draw(const Program& program) {
    std::string log;
    const std::string vs = Glsl(program.vertex), ps = Glsl(program.pixel);
    const GLuint p = GlTestContext::Link(vs, ps, log);
    EXPECT_NE(p, 0u) << log << "\n" << vs << "\n" << ps;
    if (!p) return {};
    glUseProgram(p);
    glUniform4f(glGetUniformLocation(p, "d3d_PositionFixup"), 1.0f / kSize, -1.0f / kSize, 1.0f, 0.0f);
    UploadConstants(p, "d3d_VC", program.vertexConstants);
    UploadConstants(p, "d3d_PC", program.pixelConstants);
    glUniform1i(glGetUniformLocation(p, "d3d_Sampler0"), 0);
    for (const auto& [location, v] : program.attributes) glVertexAttrib4f(location, v[0], v[1], v[2], v[3]);

    const float quad[] = {-1, -1, 0.5f, 1, -1, 0.5f, -1, 1, 0.5f, 1, 1, 0.5f};
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    const auto pixel = gl_->Pixel(kSize / 2, kSize / 2);
    glDisableVertexAttribArray(0);
    glDeleteBuffers(1, &buffer);
    glDeleteProgram(p);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return pixel;
  }

  void BindTexture(uint32_t rgba) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  }

  void TearDown() override {
    if (texture_) glDeleteTextures(1, &texture_);
  }

  GlTestContext* gl_ = nullptr;
  GLuint texture_ = 0;
};

void ExpectNear(const std::array<int, 4>& got, const std::array<int, 4>& want) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[static_cast<size_t>(i)], want[static_cast<size_t>(i)], 2) << "channel " << i;
}

// Row-vector identity, stored transposed in c0..c3 as the game stores its matrices.
const std::vector<float> kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

constexpr const char* kPassColour = "ps_2_0\ndcl v0\nmov oC0, v0\n";

TEST_F(ShaderGl, DrawsWhatDirect3DWouldDraw) {
  BindTexture(0xFF0080FF);  // bytes R 255, G 128, B 0, A 255
  const Program programs[] = {
      // Transform by c0..c3 and a constant colour.
      {"vs_1_1\ndcl_position v0\nm4x4 oPos, v0, c0\nmov oD0, c4\n", kPassColour,
       {{0, kIdentity}, {4, {0.2f, 0.4f, 0.6f, 1.0f}}}, {}, {}, {51, 102, 153, 255}},
      // Skinning-style relative addressing: a D3DCOLOR index byte 2 times 765.01 -> c[6 + 9].
      {"vs_1_1\ndcl_position v0\ndcl_blendindices v1\nm4x4 oPos, v0, c0\nmul r0, v1, c4.w\nmov a0.x, r0.z\n"
       "mov oD0, c[a0.x + 9]\n",
       kPassColour, {{0, kIdentity}, {4, {0, 0, 0, 765.01f}}, {15, {0, 1, 0, 1}}}, {}, {{1, {0, 0, 2 / 255.0f, 0}}},
       {0, 255, 0, 255}},
      // vs_2_0 loop over aL with integer constants: c5 + c6 + c7.
      {"vs_2_0\ndcl_position v0\ndefi i0, 3, 5, 1, 0\nm4x4 oPos, v0, c0\nmov r0, c4\nloop aL, i0\n"
       "add r0, r0, c[aL]\nendloop\nmov oD0, r0\n",
       kPassColour, {{0, kIdentity}, {4, {0, 0, 0, 1}}, {5, {0.1f, 0, 0, 0}}, {6, {0.2f, 0, 0, 0}}, {7, {0.3f, 0, 0, 0}}},
       {}, {}, {153, 0, 0, 255}},
      // LIT, scalar replicate and write masks.
      {"vs_1_1\ndcl_position v0\nm4x4 oPos, v0, c0\nlit r0, c4\nmov oD0.xyz, r0.yzw\nmov oD0.w, c5.x\n", kPassColour,
       {{0, kIdentity}, {4, {0.5f, 0.25f, 0, 2}}, {5, {1, 0, 0, 0}}}, {}, {}, {128, 16, 255, 255}},
      // ps_1_4: texture, _x2 and _bx2.
      {"vs_1_1\ndcl_position v0\nm4x4 oPos, v0, c0\nmov oD0, c4\nmov oT0, c5\n",
       "ps_1_4\ntexld r0, t0\nmul_x2 r0, r0, v0\nmad r0.rgb, v0_bx2, c0, r0\n",
       {{0, kIdentity}, {4, {0.5f, 0.5f, 0.5f, 1}}, {5, {0.5f, 0.5f, 0, 1}}}, {{0, {0.5f, 0.5f, 0.5f, 0}}}, {},
       {255, 128, 0, 255}},
      // ps_1_1: cnd on r0.a and a co-issued pair that reads r0 before either half writes.
      {"vs_1_1\ndcl_position v0\nm4x4 oPos, v0, c0\nmov oD0, c4\n",
       "ps_1_1\ndef c0, 1, 0, 0, 1\ndef c1, 0, 1, 0, 1\nmov r0, v0\ncnd r1, r0.a, c0, c1\n"
       "mov r0.rgb, r1\n+mov r0.a, r0.b\n",
       {{0, kIdentity}, {4, {0.25f, 0.25f, 0.25f, 0.75f}}}, {}, {}, {255, 0, 0, 64}},
      // ps_2_0: cmp, texld and a kill that does not fire.
      {"vs_1_1\ndcl_position v0\nm4x4 oPos, v0, c0\nmov oT0, c4\n",
       "ps_2_0\ndcl t0\ndcl_2d s0\ntexkill t0\ntexld r0, t0, s0\ncmp r1, c0, r0, c1\nmov oC0, r1\n",
       {{0, kIdentity}, {4, {0.5f, 0.5f, 0, 0}}}, {{0, {1, -1, 1, 1}}, {1, {0, 0.5f, 0, 0}}}, {}, {255, 128, 0, 255}},
  };
  for (const auto& program : programs) {
    SCOPED_TRACE(program.vertex);
    SCOPED_TRACE(program.pixel);
    ExpectNear(Draw(program), program.expected);
  }
}

TEST_F(ShaderGl, KilledPixelsLeaveTheTargetAlone) {
  const Program killed = {"vs_1_1\ndcl_position v0\nm4x4 oPos, v0, c0\nmov oT0, c4\nmov oD0, c5\n",
                          "ps_2_0\ndcl t0\ndcl v0\ntexkill t0\nmov oC0, v0\n",
                          {{0, kIdentity}, {4, {0.5f, -0.5f, 0, 0}}, {5, {1, 1, 1, 1}}}, {}, {}, {0, 0, 0, 0}};
  ExpectNear(Draw(killed), killed.expected);
}

}  // namespace

namespace {

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every shader the game ships translates, and links with a partner of the other stage.
TEST_F(ShaderGl, EveryGameShaderCompilesAndLinks) {
  const std::string passVertex = Glsl("vs_1_1\ndcl_position v0\nmov oPos, v0\nmov oD0, v0\nmov oT0, v0\n");
  const std::string passPixel = Glsl(kPassColour);
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(RYN_GAME_SHADER_SOURCES)) {
    const std::string text = ReadText(entry.path());
    SCOPED_TRACE(entry.path().filename().string());
    const std::string glsl = Glsl(text.c_str());
    ASSERT_FALSE(glsl.empty());
    const bool pixel = entry.path().extension() == ".psh";
    std::string log;
    const GLuint p = GlTestContext::Link(pixel ? passVertex : glsl, pixel ? glsl : passPixel, log);
    EXPECT_NE(p, 0u) << log << "\n" << glsl;
    glDeleteProgram(p);
    ++count;
  }
  EXPECT_EQ(count, 18);  // 8 skinning, 4 effect vertex and 6 effect pixel shaders
}

// One skinned vertex set through the skinning shader: bone at c9 (identity), lit from the
// front: colour = diffuse x N.L + emissive.
TEST_F(ShaderGl, SkinningShaderLightsAndPlacesVertices) {
  const std::string source = ReadText(std::filesystem::path(RYN_GAME_SHADER_SOURCES) / "skinmesh1.vsh");
  const Program skinned = {source.c_str(), kPassColour,
                           {{0, {1, 32, 0, 765.01f}},
                            {1, {0, 0, -1, 0}},
                            {2, kIdentity},
                            {6, {1, 1000, 0.001f, 0}},
                            {7, {0.1f, 0.1f, 0.1f, 1}},
                            {8, {0.5f, 0.25f, 0, 1}},
                            {9, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}},
                            {92, kIdentity}},
                           {},
                           {{2, {0, 0, 0, 0}}, {3, {0, 0, -1, 0}}, {4, {0.5f, 0.5f, 0, 0}}},
                           {153, 89, 26, 255}};
  ExpectNear(Draw(skinned), skinned.expected);
}

}  // namespace
