#pragma once
// The Direct3D 9 shader token format: constants, the opcode table and a decoder that turns
// a token stream into checked instructions. The translator reads the decoded form; the
// shader assembler in tools/ writes the same tokens from the same opcode table.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::shader {

enum class ShaderStage : uint8_t { Vertex, Pixel };

struct ShaderVersion {
  ShaderStage stage = ShaderStage::Vertex;
  int major = 0;
  int minor = 0;

  uint32_t Token() const;
  bool IsPixel() const { return stage == ShaderStage::Pixel; }
  bool AtLeast(int maj, int min) const { return major > maj || (major == maj && minor >= min); }
  std::string Name() const;  // "vs_1_1", "ps_2_0"
};

// Version tokens: 0xFFFE major minor for vertex shaders, 0xFFFF major minor for pixel shaders.
std::optional<ShaderVersion> ParseVersionToken(uint32_t token);

namespace token {
inline constexpr uint32_t kEnd = 0x0000FFFF;
inline constexpr uint32_t kComment = 0xFFFE;
inline constexpr uint32_t kPhase = 0xFFFD;
inline constexpr uint32_t kCoIssueBit = 1u << 30;
inline constexpr uint32_t kPredicatedBit = 1u << 28;
inline constexpr uint32_t kParamBit = 1u << 31;
inline constexpr uint32_t kRelativeBit = 1u << 13;
inline constexpr uint32_t kCtabFourCC = 0x42415443;  // "CTAB"
}  // namespace token

enum class RegType : uint8_t {
  Temp = 0,
  Input = 1,
  Const = 2,
  AddrOrTexture = 3,  // a0 in vertex shaders, t# in pixel shaders
  RastOut = 4,        // oPos 0, oFog 1, oPts 2
  AttrOut = 5,        // oD0, oD1
  TexCrdOut = 6,      // oT0..oT7
  ConstInt = 7,
  ColorOut = 8,
  DepthOut = 9,
  Sampler = 10,
  Const2 = 11,
  Const3 = 12,
  Const4 = 13,
  ConstBool = 14,
  Loop = 15,
  TempFloat16 = 16,
  MiscType = 17,
  Label = 18,
  Predicate = 19,
};

// Parameter-token register type: bits 28-30 hold bits 0-2, bits 11-12 hold bits 3-4.
inline uint32_t RegTypeOf(uint32_t t) { return ((t >> 28) & 7) | ((t >> 8) & 0x18); }
inline uint32_t EncodeRegType(uint32_t type) { return ((type & 7) << 28) | ((type & 0x18) << 8); }

enum class Opcode : uint16_t {
  Nop = 0, Mov = 1, Add = 2, Sub = 3, Mad = 4, Mul = 5, Rcp = 6, Rsq = 7, Dp3 = 8, Dp4 = 9,
  Min = 10, Max = 11, Slt = 12, Sge = 13, Exp = 14, Log = 15, Lit = 16, Dst = 17, Lrp = 18,
  Frc = 19, M4x4 = 20, M4x3 = 21, M3x4 = 22, M3x3 = 23, M3x2 = 24, Call = 25, CallNz = 26,
  Loop = 27, Ret = 28, EndLoop = 29, Label = 30, Dcl = 31, Pow = 32, Crs = 33, Sgn = 34,
  Abs = 35, Nrm = 36, SinCos = 37, Rep = 38, EndRep = 39, If = 40, Ifc = 41, Else = 42,
  EndIf = 43, Break = 44, BreakC = 45, Mova = 46, DefB = 47, DefI = 48,
  TexCoord = 64, TexKill = 65, Tex = 66, TexBem = 67, TexBemL = 68, TexReg2Ar = 69,
  TexReg2Gb = 70, TexM3x2Pad = 71, TexM3x2Tex = 72, TexM3x3Pad = 73, TexM3x3Tex = 74,
  TexM3x3Spec = 76, TexM3x3VSpec = 77, ExpP = 78, LogP = 79, Cnd = 80, Def = 81,
  TexReg2Rgb = 82, TexDp3Tex = 83, TexM3x2Depth = 84, TexDp3 = 85, TexM3x3 = 86,
  TexDepth = 87, Cmp = 88, Bem = 89, Dp2Add = 90, Phase = 0xFFFD,
};

// One row of the opcode table. Operand counts are for shader model 1 streams, which carry
// no instruction length; SM2 streams carry it, and the decoder checks it against these.
struct OpcodeInfo {
  Opcode op;
  std::string_view name;  // assembly mnemonic
  uint8_t hasDst;         // 1 when the first operand is a destination
  uint8_t sources;        // source operands after the destination
};

const OpcodeInfo* FindOpcode(uint16_t value);
const OpcodeInfo* FindOpcode(std::string_view name);

// Source modifiers (bits 24-27 of a source token).
enum class SrcMod : uint8_t {
  None = 0, Neg = 1, Bias = 2, BiasNeg = 3, Sign = 4, SignNeg = 5, Comp = 6, X2 = 7,
  X2Neg = 8, Dz = 9, Dw = 10, Abs = 11, AbsNeg = 12, Not = 13,
};

// Result modifier flags (bits 20-23 of a destination token).
inline constexpr uint8_t kResultSaturate = 1;
inline constexpr uint8_t kResultPartialPrecision = 2;
inline constexpr uint8_t kResultCentroid = 4;

inline constexpr uint8_t kSwizzleIdentity = 0xE4;

struct DstParam {
  RegType type = RegType::Temp;
  uint32_t number = 0;
  uint8_t mask = 0xF;       // bit 0 x .. bit 3 w
  uint8_t resultMod = 0;    // kResult* flags
  int8_t shift = 0;         // ps_1_x: 1 x2, 2 x4, 3 x8, -1 d2, -2 d4, -3 d8
};

struct RelativeAddress {
  RegType type = RegType::AddrOrTexture;  // a0, or Loop for aL
  uint8_t component = 0;                  // 0 x .. 3 w
};

struct SrcParam {
  RegType type = RegType::Temp;
  uint32_t number = 0;
  uint8_t swizzle = kSwizzleIdentity;
  SrcMod mod = SrcMod::None;
  std::optional<RelativeAddress> relative;
};

struct Instruction {
  Opcode op = Opcode::Nop;
  uint8_t control = 0;  // texld variant, or the comparison of ifc/breakc
  bool coIssue = false;
  bool predicated = false;
  bool hasDst = false;
  DstParam dst;
  std::vector<SrcParam> src;
  // DCL: usage and index for vertex inputs; texture type for samplers (0 unknown, 2 2D,
  // 3 cube, 4 volume). DEF/DEFI/DEFB: the literal words.
  uint8_t dclUsage = 0;
  uint8_t dclUsageIndex = 0;
  uint8_t dclTextureType = 0;
  std::array<uint32_t, 4> literal{};
  size_t tokenOffset = 0;  // position of the instruction token, for messages
};

struct DecodedShader {
  ShaderVersion version;
  std::vector<Instruction> instructions;
};

struct DecodeResult {
  std::optional<DecodedShader> shader;
  std::string error;  // set when shader is empty
};

// Decodes a whole token stream (version token first, end token last). Comments are
// skipped; truncated streams, unknown opcodes and operand counts that do not match give an
// error naming the token offset.
DecodeResult DecodeShader(std::span<const uint32_t> tokens);

// Little-endian bytes of a shader file to tokens; an empty result when the size is not a
// multiple of four.
std::optional<std::vector<uint32_t>> TokensFromBytes(std::span<const uint8_t> bytes);

}  // namespace platform::shader
