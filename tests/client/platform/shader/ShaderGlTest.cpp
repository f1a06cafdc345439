// Translated shaders compiled by a real OpenGL 3.3 context and drawn, checked at the centre
// of the target (never at edges, where rasterisation rules could differ).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "SkipWithoutGl.h"
#include "GlTestContext.h"
#include "ShaderAssembler.h"
#include "platform/shader/ShaderTranslator.h"
#include "ReadFile.h"

namespace {

using namespace platform::shader;
using testing_gl::GlTestContext;

// One drawing case: assembler source for both stages, the inputs they read and the RGBA bytes (0
// to 255) wanted at the centre. The sources are borrowed pointers, so the text behind them must
// outlive the draw.
struct Program {
  const char* vertex;
  const char* pixel;
  // Registers lie flat, four floats each, so a length that is no multiple of four loses its tail
  // in the upload's division.
  std::map<int, std::vector<float>> vertexConstants;  // first register -> values
  std::map<int, std::vector<float>> pixelConstants;
  std::map<int, std::array<float, 4>> attributes;     // constant vertex inputs by location
  std::array<int, 4> expected;
};

// Runs assembler text through the assembler and the translator. A failure in either is recorded
// without stopping the test and gives an empty string, so a caller that can't go on must check for
// it.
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
    // The context is shared between tests and only borrowed here, so GL state set by one test is
    // still there for the next.
    gl_ = &GlTestContext::Shared(kSize, kSize);
    if (!gl_->Ok()) SKIP_WITHOUT_GL() << "no OpenGL 3.3 context: " << SDL_GetError();
  }

  // Each run is uploaded from its first array element: 16 floats under key 0 become four vec4s at
  // "d3d_VC[0]", which are c0 to c3. GL ignores location -1, so a constant the linked program
  // doesn't use raises no error.
  void UploadConstants(GLuint p, const char* name, const std::map<int, std::vector<float>>& constants) {
    for (const auto& [first, values] : constants) {
      const std::string element = std::string(name) + "[" + std::to_string(first) + "]";
      glUniform4fv(glGetUniformLocation(p, element.c_str()), static_cast<GLsizei>(values.size() / 4), values.data());
    }
  }

  // Links the pair, draws one quad over the whole target and returns the centre pixel. A failed
  // link returns zeros after recording the failure; that equals the result wanted for a killed
  // pixel, so the expectation on the program is what tells them apart.
  std::array<int, 4> Draw(const Program& program) {
    std::string log;
    const std::string vs = Glsl(program.vertex), ps = Glsl(program.pixel);
    const GLuint p = GlTestContext::Link(vs, ps, log);
    EXPECT_NE(p, 0u) << log << "\n" << vs << "\n" << ps;
    if (!p) return {};
    // Must come before the uniform calls below, which act on the program in use.
    glUseProgram(p);
    // Clip space is 2 wide over 32 pixels, so 1/32 is half a pixel in x and, negated, in y.
    glUniform4f(glGetUniformLocation(p, "d3d_PositionFixup"), 1.0f / kSize, -1.0f / kSize, 1.0f, 0.0f);
    UploadConstants(p, "d3d_VC", program.vertexConstants);
    UploadConstants(p, "d3d_PC", program.pixelConstants);
    glUniform1i(glGetUniformLocation(p, "d3d_Sampler0"), 0);
    // Only array 0 is enabled, so other locations read these current values for all four vertices.
    // They belong to the context, not the program, and outlast this draw.
    for (const auto& [location, v] : program.attributes) glVertexAttrib4f(location, v[0], v[1], v[2], v[3]);

    // Strip order, with z halfway into the 0 to 1 depth range. The missing fourth component is
    // read as 1, so an identity transform leaves the quad covering the target.
    const float quad[] = {-1, -1, 0.5f, 1, -1, 0.5f, -1, 1, 0.5f, 1, 1, 0.5f};
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    // Clearing alpha to zero as well makes a pixel that was not written distinguishable from
    // opaque black.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    const auto pixel = gl_->Pixel(kSize / 2, kSize / 2);
    glDisableVertexAttribArray(0);
    glDeleteBuffers(1, &buffer);
    glDeleteProgram(p);
    // The GL error flag stays set until read, so this also catches errors from earlier calls such
    // as the texture upload.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return pixel;
  }

  // Makes a 1x1 texture, so the coordinates don't affect the colour sampled. The value is read as
  // bytes in memory order, lowest byte first on a little-endian machine. The fixture keeps one
  // texture name, so call this at most once per test.
  void BindTexture(uint32_t rgba) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &rgba);
    // The default minifying filter needs mipmaps; with only level 0 the texture would be
    // incomplete and would not sample its colour.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  }

  void TearDown() override {
    // Zero means no texture was made, so tests that bind none, or were skipped without a context,
    // make no GL call here.
    if (texture_) glDeleteTextures(1, &texture_);
  }

  GlTestContext* gl_ = nullptr;
  GLuint texture_ = 0;
};

// Checks compiling and linking only; nothing is drawn. The assembler source serves as the trace,
// so a failure shows which shader it came from. Deleting program 0 after a failed link is a no-op
// in GL.
void ExpectLinks(const std::string& vertex, const std::string& pixel, const std::string& source) {
  SCOPED_TRACE(source);
  std::string log;
  const GLuint p = GlTestContext::Link(vertex, pixel, log);
  EXPECT_NE(p, 0u) << log << "\n" << vertex << "\n" << pixel;
  glDeleteProgram(p);
}

// Allows 2 steps of 255 per channel for rounding to eight bits: 0.25 is 63.75 and may be stored as
// 63 or 64.
void ExpectNear(const std::array<int, 4>& got, const std::array<int, 4>& want) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[static_cast<size_t>(i)], want[static_cast<size_t>(i)], 2) << "channel " << i;
}

// Row-vector identity, stored transposed in c0..c3 as the game stores its matrices.
const std::vector<float> kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Writes the interpolated colour unchanged, which makes a vertex shader's oD0 readable as the
// pixel.
constexpr const char* kPassColour = "ps_2_0\ndcl v0\nmov oC0, v0\n";

// The expected bytes follow from the constants. In the LIT case c4 = (0.5, 0.25, 0, 2) gives (1,
// 0.5, 0.25^2 = 0.0625, 1), whose yzw is 128, 16, 255. In the co-issued pair alpha takes the old
// r0.b, 0.25, hence 64; reading after the first half had written would give 0.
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
  // Each case links a new program, whose uniforms start at zero, so constants from one case can't
  // help the next.
  for (const auto& program : programs) {
    SCOPED_TRACE(program.vertex);
    SCOPED_TRACE(program.pixel);
    ExpectNear(Draw(program), program.expected);
  }
}

// The texture coordinate's y of -0.5 triggers texkill, so the clear colour must remain. The colour
// input is white, so a pixel that survives shows 255 in every channel.
TEST_F(ShaderGl, KilledPixelsLeaveTheTargetAlone) {
  const Program killed = {"vs_1_1\ndcl_position v0\nm4x4 oPos, v0, c0\nmov oT0, c4\nmov oD0, c5\n",
                          "ps_2_0\ndcl t0\ndcl v0\ntexkill t0\nmov oC0, v0\n",
                          {{0, kIdentity}, {4, {0.5f, -0.5f, 0, 0}}, {5, {1, 1, 1, 1}}}, {}, {}, {0, 0, 0, 0}};
  ExpectNear(Draw(killed), killed.expected);
}

}  // namespace

namespace {

// Every instruction the translator accepts, in each model, compiles and links.
TEST_F(ShaderGl, EveryTranslatedInstructionCompiles) {
  // Writes the position alone, so the pixel shaders below must link although they read colours and
  // coordinates this partner does not set.
  const std::string passVertex = Glsl("vs_1_1\ndcl_position v0\nmov oPos, v0\n");
  const std::string passPixel = Glsl(kPassColour);
  // The values computed are irrelevant, as these are only linked. The second source defines i0 and
  // b1 itself but leaves i1, b0 and b2 to be set from outside, so both kinds of flow-control
  // constant are covered.
  const char* vertexShaders[] = {
      "vs_1_1\ndcl_position v0\ndcl_normal v1\n"
      "add r0, v0, c0\nsub r0, r0, -c1\nmad r0, r0, c2, v1\nmul r1, r0, c3\nrcp r1.x, r0.w\nrsq r1.y, r0.x\n"
      "dp3 r2.x, r0, r1\ndp4 r2.y, r0, r1\nmin r3, r0, r1\nmax r3, r3, r2\nslt r4, r0, r1\nsge r4, r4, r3\n"
      "exp r5.x, r0.y\nlog r5.y, r0.z\nexpp r5, r0.w\nlogp r6, r0.x\nlit r6, r5\ndst r7, r6, r5\nfrc r7.xy, r7\n"
      "m4x4 r8, v0, c10\nm4x3 r8.xyz, v0, c10\nm3x4 r9, v1, c10\nm3x3 r9.xyz, v1, c10\nm3x2 r9.xy, v1, c10\n"
      "mov a0.x, r9.x\nmov r10, c[a0.x + 20]\nmov oPos, r10\nmov oD0, r7\nmov oD1, r6\nmov oT7, r4\n"
      "mov oFog, r3.x\nmov oPts, r2.x\n",
      "vs_2_0\ndcl_position v0\ndcl_texcoord3 v5\ndefi i0, 2, 0, 1, 0\ndefb b1, true\ndef c30, 1, 2, 3, 4\n"
      "pow r0, v0.x, c0.y\ncrs r1.xyz, v0, v5\nsgn r2, r1, r3, r4\nabs r2, r2\nnrm r3, r2\n"
      "sincos r4.xy, r3.x, c1, c2\nlrp r5, c0, r4, r3\nmova a0.xy, r5\nmov r6, c[a0.y + 4]\n"
      "rep i0\nadd r6, r6, c30\nendrep\nif b1\nmov r6.x, c5.x\nelse\nmov r6.y, c5.y\nendif\n"
      "if b0\nadd r6, r6, c6\nendif\nifc_lt r6.x, c7.x\nmov r6.z, c7.z\nendif\n"
      "loop aL, i1\nadd r6, r6, c[aL + 8]\nbreakc_gt r6.x, c8.x\nendloop\ncall l1\ncallnz l2, b2\n"
      "mov oPos, r6\nret\nlabel l1\nadd r6, r6, c9\nret\nlabel l2\nmov oD0, r6\nret\n",
  };
  // One source per pixel model, since the instruction sets differ: phase and texcrd, for instance,
  // belong to ps_1_4.
  const char* pixelShaders[] = {
      "ps_1_1\ntex t0\ntexcoord t1\ntexbem t2, t0\ntexbeml t3, t0\nmul r0, t2, t3\n"
      "cnd r1, r0.a, t1, v0\nlrp r0, r1, t0, v1_bias\ndp3_sat r1, t0_bx2, v0_bx2\nmad_x2 r0, r0, 1-r1, -c0\n"
      "texkill t1\n",
      "ps_1_2\ntex t0\ntexreg2ar t1, t0\ntexreg2gb t2, t0\ntexreg2rgb t3, t0\ndp4 r0, t1, t2\n"
      "cmp r0, r0, t3, c1\nadd_d2 r0, r0, t3\n",
      "ps_1_4\ntexcrd r0.rgb, t0_dz\ntexld r1, t1_dw\nbem r2.rg, r0, r1\nphase\ntexld r3, r2\n"
      "mul_x4 r0, r3, v0\ncnd r0, r0, r1, v1\nadd_sat r5, r0, c0_x2\ntexdepth r5\n",
      "ps_2_0\ndcl t0\ndcl t1.xy\ndcl v0\ndcl_2d s0\ndcl_cube s1\ndcl_volume s2\n"
      "texld r0, t0, s0\ntexldp r1, t0, s0\ntexldb r2, t0, s0\ntexld r3, t0, s1\ntexld r4, t0, s2\n"
      "dp2add r5, r0, r1, c0.x\nrcp r6.x, r5.x\nrsq r6.y, r5.y\nexp r6.z, r5.z\nlog r6.w, r5.w\n"
      "pow r7, r6.x, r6.y\nfrc r7, r7\nabs r8, r7\nnrm r8, r8\ncrs r9.xyz, r8, r7\nsincos r9.xy, r6.x, c1, c2\n"
      "min r10, r9, r4\nmax r10, r10, r3\ncmp r11, r10, r2, r1\nlrp r11, c3, r11, r10\nm3x3 r0.xyz, r11, c4\n"
      "texkill t1\nmov oDepth, r0.x\nmov oC0, r11\n",
  };
  for (const char* source : vertexShaders) ExpectLinks(Glsl(source), passPixel, source);
  for (const char* source : pixelShaders) ExpectLinks(passVertex, Glsl(source), source);
}

std::string ReadText(const std::filesystem::path& path) {
  return testsupport::ReadFile(path);
}

// Every shader the game ships (its shader files and the programs built into the client)
// translates, and links with a partner of the other stage.
TEST_F(ShaderGl, EveryGameShaderCompilesAndLinks) {
  // Unlike the partner in the previous test, this one also fills oD0 and oT0.
  const std::string passVertex = Glsl("vs_1_1\ndcl_position v0\nmov oPos, v0\nmov oD0, v0\nmov oT0, v0\n");
  const std::string passPixel = Glsl(kPassColour);
  // Counting keeps an empty or incomplete folder from passing unnoticed; adding or removing a
  // shader means changing the total below.
  int count = 0;
  for (const char* folder : {RYN_GAME_SHADER_SOURCES, RYN_BUILT_IN_SHADER_SOURCES}) {
    // Every entry directly in the folder is taken as a shader, with no filter by name, so any
    // other file placed there fails the test.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      const std::string text = ReadText(entry.path());
      SCOPED_TRACE(entry.path().filename().string());
      const std::string glsl = Glsl(text.c_str());
      // Ends the whole test at the first shader that gives no GLSL, while link failures let the
      // loop go on.
      ASSERT_FALSE(glsl.empty());
      // Anything without the .psh extension counts as a vertex shader.
      const bool pixel = entry.path().extension() == ".psh";
      ExpectLinks(pixel ? passVertex : glsl, pixel ? glsl : passPixel, text);
      ++count;
    }
  }
  // 8 skinning, 4 effect vertex and 6 effect pixel shaders; the five post-processing passes.
  EXPECT_EQ(count, 23);
}

// One skinned vertex set through the skinning shader: bone at c9 (identity), lit from the
// front: colour = diffuse x N.L + emissive.
TEST_F(ShaderGl, SkinningShaderLightsAndPlacesVertices) {
  // Kept in a named string because the program below holds only a pointer into it.
  const std::string source = ReadText(std::filesystem::path(RYN_GAME_SHADER_SOURCES) / "skinmesh1.vsh");
  // c1 and attribute 3 both hold (0, 0, -1), so their dot product is 1 and the colour is c8 + c7:
  // 0.5 + 0.1 = 0.6 gives 153, 0.25 + 0.1 gives 89 and 0 + 0.1 gives 26. The 12 floats at c9 fill
  // three registers, c9 to c11.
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
