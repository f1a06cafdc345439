/*
 * Checks the shader decoder and translator on the CPU, without a GL context. Malformed streams are
 * written as raw tokens, because they must reach the decoder exactly as they stand; other cases
 * are assembled from text first. Successful translations are judged by the reflection data beside
 * the GLSL: inputs, constant ranges and samplers. Failures are judged by a fragment of the error
 * text, so rewording a message means changing its case here.
 */
#include "platform/shader/ShaderTranslator.h"

#include <gtest/gtest.h>

#include <vector>

#include "ShaderAssembler.h"

namespace {

using namespace platform::shader;

// On failure it records the error and returns no tokens, which the translator then rejects as an
// empty shader.
std::vector<uint32_t> Assemble(const char* source) {
  const auto result = shaderasm::Assemble(source);
  EXPECT_TRUE(result.tokens) << result.error;
  return result.tokens.value_or(std::vector<uint32_t>{});
}

// For sources that must translate. A failure yields a default result, so callers assert a list's
// size before indexing it.
TranslatedShader Translate(const char* source) {
  const auto result = TranslateShader(Assemble(source));
  EXPECT_TRUE(result.shader) << result.error;
  return result.shader.value_or(TranslatedShader{});
}

TEST(ShaderDecoder, RejectsBrokenStreamsWithAReason) {
  // Positions in messages count from the version token as 0: four tokens without an end are
  // reported at token 4. In the ps_2_0 cases bits 24 to 27 of the instruction give its parameter
  // count, so 0x03000005 promises three where two follow, and 0x04000005 carries one more than mul
  // takes.
  struct Case {
    std::vector<uint32_t> tokens;
    const char* message;
  } cases[] = {
      {{}, "empty shader"},
      {{0x12345678, 0xFFFF}, "not a shader version token"},
      {{0xFFFE0300, 0xFFFF}, "unsupported shader version vs_3_0"},
      {{0xFFFE0101, 0x00000001, 0x800F0000}, "truncated instruction"},
      {{0xFFFE0101, 0x00000001, 0x800F0000, 0x80E40001}, "shader has no end token at token 4"},
      {{0xFFFF0200, 0x03000005, 0x800F0000, 0x80E40000}, "truncated instruction mul at token 1"},
      {{0xFFFE0101, 0x00000063, 0xFFFF}, "unknown opcode 99 at token 1"},
      {{0xFFFE0101, 0x0005FFFE, 0x42415443, 0xFFFF}, "truncated comment at token 1"},
      {{0xFFFE0101, 0xFFFF, 0x0}, "data after the end token"},
      {{0xFFFE0101, 0x00000001, 0x000F0000, 0x80E40001, 0xFFFF}, "parameter token without its marker bit"},
      {{0xFFFF0200, 0x04000005, 0x800F0000, 0x80E40000, 0x80E40000, 0x80E40000, 0xFFFF}, "unexpected extra tokens"},
  };
  for (const auto& c : cases) {
    const auto result = TranslateShader(c.tokens);
    EXPECT_FALSE(result.shader);
    EXPECT_NE(result.error.find(c.message), std::string::npos) << "got: " << result.error;
  }
  // Five bytes: one whole version token and a stray byte.
  const uint8_t odd[] = {0x01, 0x01, 0xFE, 0xFF, 0xFF};
  EXPECT_NE(TranslateShaderBytes(odd).error.find("multiple of four"), std::string::npos);
}

TEST(ShaderDecoder, SkipsCommentsAnywhere) {
  // The upper half of a comment token is its length in tokens: 0x0002FFFE skips two and 0x0001FFFE
  // one. One comment precedes the mov and one follows it, so a payload read as code would break
  // the count below.
  const std::vector<uint32_t> tokens = {0xFFFE0101, 0x0002FFFE, 0x42415443, 0x0, 0x00000001, 0xD00F0000,
                                        0x90E40001, 0x0001FFFE, 0xDEADBEEF, 0xFFFF};
  const auto decoded = DecodeShader(tokens);
  ASSERT_TRUE(decoded.shader) << decoded.error;
  ASSERT_EQ(decoded.shader->instructions.size(), 1u);
  EXPECT_EQ(decoded.shader->instructions[0].op, Opcode::Mov);
}

TEST(ShaderTranslator, ReportsVertexInputsAndConstantRanges) {
  const auto s = Translate(
      "vs_1_1\n"
      "dcl_position v0\n"
      "dcl_blendweight v1\n"
      "dcl_blendindices v2\n"
      "dcl_normal v3\n"
      "dcl_texcoord0 v7\n"
      "def c10, 1, 2, 3, 4\n"
      "m4x4 oPos, v0, c2\n"
      "mul r0, c0, c10\n"
      "dp3 oD0, v3, c1\n"
      "mov oT0, v7\n"
      "mov oFog, c8.x\n");
  EXPECT_EQ(s.version.Name(), "vs_1_1");
  ASSERT_EQ(s.inputs.size(), 5u);
  // Inputs keep declaration order, so the index is not the register: the fifth entry is v7.
  EXPECT_EQ(s.inputs[2].usage, 2);
  EXPECT_EQ(s.inputs[2].reg, 2);
  EXPECT_EQ(s.inputs[4].usage, 5);
  EXPECT_EQ(s.inputs[4].reg, 7);
  // c10 is defined by the shader itself, so only c0..c5 and c8 come from the API.
  EXPECT_EQ(s.floatConstants, (std::vector<RegisterRange>{{0, 6}, {8, 1}}));
  // One past the highest register read from outside, c8; the shader's own c10 does not enlarge the
  // array.
  EXPECT_EQ(s.floatConstantArraySize, 9u);
  EXPECT_FALSE(s.relativeConstants);
  EXPECT_NE(s.glsl.find("layout(location = 7) in vec4 d3d_v7;"), std::string::npos);
}

// The index is known only at run time, so the size can't be derived from the registers named, here
// just c9.
TEST(ShaderTranslator, RelativeAddressingUsesTheWholeConstantFile) {
  const auto s = Translate("vs_1_1\ndcl_position v0\nmov a0.x, v0.x\nmov oPos, c[a0.x + 9]\n");
  EXPECT_TRUE(s.relativeConstants);
  EXPECT_EQ(s.floatConstantArraySize, 256u);
}

TEST(ShaderTranslator, ReportsSamplersByStage) {
  // Slots may have gaps, so an entry's position is not its slot: s3 comes second.
  const auto ps20 = Translate("ps_2_0\ndcl t0.xy\ndcl_2d s0\ndcl_cube s3\ntexld r0, t0, s0\ntexld r1, t0, s3\n"
                              "mul oC0, r0, r1\n");
  ASSERT_EQ(ps20.samplers.size(), 2u);
  EXPECT_EQ(ps20.samplers[0].slot, 0);
  EXPECT_EQ(ps20.samplers[1].slot, 3);
  EXPECT_EQ(ps20.samplers[1].type, SamplerType::Cube);
  // ps_1_1 declares no samplers; the slot comes from the tex register, and the type is 2D.
  const auto ps11 = Translate("ps_1_1\ntex t0\ntex t2\nmul r0, t0, t2\n");
  ASSERT_EQ(ps11.samplers.size(), 2u);
  EXPECT_EQ(ps11.samplers[1].slot, 2);
  EXPECT_EQ(ps11.samplers[1].type, SamplerType::Tex2D);
}

TEST(ShaderTranslator, NamesWhatItCannotTranslate) {
  struct Case {
    const char* source;
    const char* message;
  } cases[] = {
      {"ps_1_1\ntex t0\ntexm3x3pad t1, t0\ntexm3x3pad t2, t0\ntexm3x3spec t3, t0, c0\nmov r0, t3\n",
       "unsupported instruction texm3x3pad at token"},
      {"vs_2_0\nendif\n", "unbalanced endif"},
      {"vs_2_0\nif b0\nmov r0, r1\n", "unbalanced flow control"},
      {"ps_2_0\nmov oC1, r0\n", "unsupported destination register in mov"},
  };
  for (const auto& c : cases) {
    // These sources must assemble, so that the rejection comes from the translator.
    const auto result = TranslateShader(Assemble(c.source));
    EXPECT_FALSE(result.shader);
    EXPECT_NE(result.error.find(c.message), std::string::npos) << "got: " << result.error;
  }
}

}  // namespace
