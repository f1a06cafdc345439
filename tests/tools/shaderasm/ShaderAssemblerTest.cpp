/*
 * Assembles short shader sources and compares the resulting 32-bit tokens with fixed values.
 * Sources that must assemble go through one helper, which turns a failure into a test failure
 * carrying the assembler's message; the error cases call the assembler directly, because there the
 * missing tokens and the message are the result. The cases span vertex and pixel shaders of models
 * 1 and 2, whose instruction tokens differ: from model 2 on they carry their own length.
 */
#include "ShaderAssembler.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A failed assembly is reported here but doesn't stop the test: the caller gets an empty list, so
// a whole-list comparison then fails as well.
std::vector<uint32_t> Tokens(const char* source) {
  const auto result = shaderasm::Assemble(source);
  EXPECT_TRUE(result.tokens) << result.error;
  return result.tokens.value_or(std::vector<uint32_t>{});
}

// Encodings worked out by hand from the token format.
TEST(ShaderAssembler, EncodesVertexShaderModelOne) {
  EXPECT_EQ(Tokens("vs_1_1\n"
                   "dcl_position v0\n"
                   "dcl_color v1\n"
                   "m4x4 oPos, v0, c0   // transform\n"
                   "mov oD0, v1\n"),
            (std::vector<uint32_t>{0xFFFE0101, 0x0000001F, 0x80000000, 0x900F0000, 0x0000001F, 0x8000000A, 0x900F0001,
                                   0x00000014, 0xC00F0000, 0x90E40000, 0xA0E40000, 0x00000001, 0xD00F0000, 0x90E40001,
                                   0x0000FFFF}));
}

// From model 2 the instruction token holds the number of tokens after it in bits 24 to 27. The def
// gives 0x05000051: opcode 0x51 followed by five tokens, the register and four floats.
TEST(ShaderAssembler, EncodesPixelShaderModelTwoWithLengths) {
  EXPECT_EQ(Tokens("ps_2_0\n"
                   "def c1, 0.5, 0.5, 0.5, 1.0\n"
                   "dcl t0.xy\n"
                   "dcl_2d s0\n"
                   "texld r0, t0, s0\n"
                   "mul r0, r0, c0\n"
                   "mov oC0, r0\n"),
            (std::vector<uint32_t>{0xFFFF0200, 0x05000051, 0xA00F0001, 0x3F000000, 0x3F000000, 0x3F000000, 0x3F800000,
                                   0x0200001F, 0x80000000, 0xB0030000, 0x0200001F, 0x90000000, 0xA00F0800, 0x03000042,
                                   0x800F0000, 0xB0E40000, 0xA0E40800, 0x03000005, 0x800F0000, 0x80E40000, 0xA0E40000,
                                   0x02000001, 0x800F0800, 0x80E40000, 0x0000FFFF}));
}

// The table travels as a shader comment, whose token holds its length in the upper half:
// 0x0022FFFE announces 0x22 = 34 tokens. With the version and the comment token itself that makes
// the 36 values listed here.
TEST(ShaderAssembler, WritesTheConstantTableAfterTheVersion) {
  const auto t = Tokens("ps_2_0\n"
                        ".creator example\n"
                        ".constant Tint c0\n"
                        ".sampler Image s0\n"
                        "def c1, 0.5, 0.5, 0.5, 1.0\n"
                        "mov oC0, c0\n");
  const std::vector<uint32_t> table = {
      0xFFFF0200, 0x0022FFFE, 0x42415443, 0x0000001C, 0x0000007C, 0xFFFF0200, 0x00000002, 0x0000001C, 0x00000000,
      0x00000074, 0x00000044, 0x00000003, 0x00000001, 0x0000004C, 0x00000000, 0x0000005C, 0x00000002, 0x00000001,
      0x00000064, 0x00000000, 0x67616D49, 0xABAB0065, 0x000C0004, 0x00010001, 0x00000001, 0x00000000, 0x746E6954,
      0xABABAB00, 0x00030001, 0x00040001, 0x00000001, 0x00000000, 0x325F7370, 0xAB00305F, 0x6D617865, 0x00656C70};
  // Strictly greater, because the token just past the table is read below; a shorter result would
  // also put the copied range out of bounds.
  ASSERT_GT(t.size(), table.size());
  EXPECT_EQ(std::vector<uint32_t>(t.begin(), t.begin() + static_cast<long>(table.size())), table);
  EXPECT_EQ(t[table.size()], 0x05000051u);  // the def follows the table
}

// Modifiers share the operand's own token: _x2 sets 1 in bits 24 to 27 of the destination, _bx2
// sets 4 there in the source. The leading + pairs an instruction with the one before it through
// bit 30, so mov becomes 0x40000001.
TEST(ShaderAssembler, EncodesPixelShaderModelOneModifiers) {
  EXPECT_EQ(Tokens("ps_1_4\ntexld r0, t0\nmul_x2 r0, r0, v0_bx2\n"),
            (std::vector<uint32_t>{0xFFFF0104, 0x00000042, 0x800F0000, 0xB0E40000, 0x00000005, 0x810F0000, 0x80E40000,
                                   0x94E40000, 0x0000FFFF}));
  EXPECT_EQ(Tokens("ps_1_1\ntex t0\n+mov r0.a, t0.a\n"),
            (std::vector<uint32_t>{0xFFFF0101, 0x00000042, 0xB00F0000, 0x40000001, 0x80080000, 0xB0FF0000, 0x0000FFFF}));
}

TEST(ShaderAssembler, EncodesSourceModifiersAndRelativeAddressing) {
  const auto t = Tokens("vs_1_1\nmov r0, -r1.yzwx\nadd r0.xy, c[a0.x + 9], 1-r2\n");
  // Nine is the version, two instructions with their three and four tokens less any address token,
  // and the end token; an extra address token would shift the indices below.
  ASSERT_EQ(t.size(), 9u);
  EXPECT_EQ(t[3], 0x81390001u);  // negated r1, swizzle y z w x = 1 2 3 0 -> 0x39
  EXPECT_EQ(t[6], 0xA0E42009u);  // c9 with the relative bit, no extra token in vs_1_1
  EXPECT_EQ(t[7], 0x86E40002u);  // 1 - r2
  const auto v2 = Tokens("vs_2_0\nmov r0, c[a0.y + 3]\n");
  EXPECT_EQ(v2[1], 0x03000001u);  // length 3: dst, src, address token
  EXPECT_EQ(v2[3], 0xA0E42003u);
  EXPECT_EQ(v2[4], 0xB0550000u);  // a0 (type 3) with the y component replicated
}

TEST(ShaderAssembler, ReportsErrorsWithLineNumbers) {
  struct Case {
    const char* source;
    const char* message;
  } cases[] = {
      {"mov r0, r1\n", "line 1: expected a shader version"},
      {"vs_1_1\nmov r0, q1\n", "line 2: unknown register 'q1'"},
      {"vs_1_1\n\nfoo r0\n", "line 3: unknown instruction 'foo'"},
      {"vs_1_1\nmad r0, r1, r2\n", "line 2: mad takes 4 operands, got 3"},
      {"vs_1_1\nmov r0.yx, r1\n", "line 2: bad write mask"},
      {"ps_2_0\ndef c0, 1.0, abc, 0, 0\n", "line 2: bad number 'abc'"},
      {"vs_1_1\nmov r0, r1_foo\n", "line 2: unknown source modifier '_foo'"},
      {"", "no shader version line"},
      {"ps_2_0\n.constant Tint s0\n", "line 2: .constant needs a c# register"},
      {"ps_2_0\n.pragma x\n", "line 2: unknown directive '.pragma'"},
  };
  for (const auto& c : cases) {
    const auto result = shaderasm::Assemble(c.source);
    EXPECT_FALSE(result.tokens) << c.source;
    EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
  }
}

}  // namespace
