/*
 * Decodes Direct3D shader bytecode of models 1 and 2 into a list of instructions. Bytes become
 * 32-bit tokens, the first token is checked as a supported version, and a decoder then walks the
 * rest, looking up each opcode in a table that tells how many operands follow. Model 2
 * instructions also state their own length, and the two must agree. The outcome is either a whole
 * shader or an error text, never a partly decoded shader.
 */
#include "platform/shader/ShaderBytecode.h"

#include <cstdio>

namespace platform::shader {

// Stage in the high half, then one byte each for major and minor: ps_1_4 gives 0xFFFF0104.
// ParseVersionToken reverses this, so both numbers must stay below 256.
uint32_t ShaderVersion::Token() const {
  const uint32_t kind = stage == ShaderStage::Pixel ? 0xFFFF0000u : 0xFFFE0000u;
  return kind | (static_cast<uint32_t>(major) << 8) | static_cast<uint32_t>(minor);
}

std::string ShaderVersion::Name() const {
  return std::string(IsPixel() ? "ps_" : "vs_") + std::to_string(major) + "_" + std::to_string(minor);
}

// Checks only the stage marker. Any major and minor are accepted here, and DecodeShader decides
// which of them it supports.
std::optional<ShaderVersion> ParseVersionToken(uint32_t token) {
  ShaderVersion v;
  switch (token >> 16) {
    case 0xFFFE: v.stage = ShaderStage::Vertex; break;
    case 0xFFFF: v.stage = ShaderStage::Pixel; break;
    default: return std::nullopt;
  }
  v.major = static_cast<int>((token >> 8) & 0xFF);
  v.minor = static_cast<int>(token & 0xFF);
  return v;
}

namespace {

// hasDst / sources as the shader model 1 stream lays them out (and SM2 for the rest).
constexpr OpcodeInfo kOpcodes[] = {
    {Opcode::Nop, "nop", 0, 0},          {Opcode::Mov, "mov", 1, 1},
    {Opcode::Add, "add", 1, 2},          {Opcode::Sub, "sub", 1, 2},
    {Opcode::Mad, "mad", 1, 3},          {Opcode::Mul, "mul", 1, 2},
    {Opcode::Rcp, "rcp", 1, 1},          {Opcode::Rsq, "rsq", 1, 1},
    {Opcode::Dp3, "dp3", 1, 2},          {Opcode::Dp4, "dp4", 1, 2},
    {Opcode::Min, "min", 1, 2},          {Opcode::Max, "max", 1, 2},
    {Opcode::Slt, "slt", 1, 2},          {Opcode::Sge, "sge", 1, 2},
    {Opcode::Exp, "exp", 1, 1},          {Opcode::Log, "log", 1, 1},
    {Opcode::Lit, "lit", 1, 1},          {Opcode::Dst, "dst", 1, 2},
    {Opcode::Lrp, "lrp", 1, 3},          {Opcode::Frc, "frc", 1, 1},
    {Opcode::M4x4, "m4x4", 1, 2},        {Opcode::M4x3, "m4x3", 1, 2},
    {Opcode::M3x4, "m3x4", 1, 2},        {Opcode::M3x3, "m3x3", 1, 2},
    {Opcode::M3x2, "m3x2", 1, 2},        {Opcode::Call, "call", 0, 1},
    {Opcode::CallNz, "callnz", 0, 2},    {Opcode::Loop, "loop", 0, 2},
    {Opcode::Ret, "ret", 0, 0},          {Opcode::EndLoop, "endloop", 0, 0},
    {Opcode::Label, "label", 0, 1},      {Opcode::Dcl, "dcl", 1, 0},
    {Opcode::Pow, "pow", 1, 2},          {Opcode::Crs, "crs", 1, 2},
    {Opcode::Sgn, "sgn", 1, 3},          {Opcode::Abs, "abs", 1, 1},
    {Opcode::Nrm, "nrm", 1, 1},          {Opcode::SinCos, "sincos", 1, 3},
    {Opcode::Rep, "rep", 0, 1},          {Opcode::EndRep, "endrep", 0, 0},
    {Opcode::If, "if", 0, 1},            {Opcode::Ifc, "ifc", 0, 2},
    {Opcode::Else, "else", 0, 0},        {Opcode::EndIf, "endif", 0, 0},
    {Opcode::Break, "break", 0, 0},      {Opcode::BreakC, "breakc", 0, 2},
    {Opcode::Mova, "mova", 1, 1},        {Opcode::DefB, "defb", 1, 0},
    {Opcode::DefI, "defi", 1, 0},        {Opcode::TexCoord, "texcoord", 1, 0},
    {Opcode::TexKill, "texkill", 1, 0},  {Opcode::Tex, "tex", 1, 0},
    {Opcode::TexBem, "texbem", 1, 1},    {Opcode::TexBemL, "texbeml", 1, 1},
    {Opcode::TexReg2Ar, "texreg2ar", 1, 1}, {Opcode::TexReg2Gb, "texreg2gb", 1, 1},
    {Opcode::TexM3x2Pad, "texm3x2pad", 1, 1}, {Opcode::TexM3x2Tex, "texm3x2tex", 1, 1},
    {Opcode::TexM3x3Pad, "texm3x3pad", 1, 1}, {Opcode::TexM3x3Tex, "texm3x3tex", 1, 1},
    {Opcode::TexM3x3Spec, "texm3x3spec", 1, 2}, {Opcode::TexM3x3VSpec, "texm3x3vspec", 1, 1},
    {Opcode::ExpP, "expp", 1, 1},        {Opcode::LogP, "logp", 1, 1},
    {Opcode::Cnd, "cnd", 1, 3},          {Opcode::Def, "def", 1, 0},
    {Opcode::TexReg2Rgb, "texreg2rgb", 1, 1}, {Opcode::TexDp3Tex, "texdp3tex", 1, 1},
    {Opcode::TexM3x2Depth, "texm3x2depth", 1, 1}, {Opcode::TexDp3, "texdp3", 1, 1},
    {Opcode::TexM3x3, "texm3x3", 1, 1},  {Opcode::TexDepth, "texdepth", 1, 0},
    {Opcode::Cmp, "cmp", 1, 3},          {Opcode::Bem, "bem", 1, 2},
    {Opcode::Dp2Add, "dp2add", 1, 3},    {Opcode::Phase, "phase", 0, 0},
};

// A cursor over tokens it does not own. Next, Peek and Skip make no bounds check: the caller must
// test AtEnd or Left first, and a position past the end would make Left wrap to a huge number.
class Reader {
public:
  explicit Reader(std::span<const uint32_t> tokens) : tokens_(tokens) {}
  bool AtEnd() const { return pos_ >= tokens_.size(); }
  size_t Pos() const { return pos_; }
  size_t Left() const { return tokens_.size() - pos_; }
  uint32_t Next() { return tokens_[pos_++]; }
  uint32_t Peek() const { return tokens_[pos_]; }
  void Skip(size_t n) { pos_ += n; }

private:
  std::span<const uint32_t> tokens_;
  size_t pos_ = 0;
};

std::string At(size_t offset) {
  char buf[48];
  std::snprintf(buf, sizeof buf, " at token %zu", offset);
  return buf;
}

DstParam DecodeDst(uint32_t t) {
  DstParam d;
  d.type = static_cast<RegType>(RegTypeOf(t));
  d.number = t & 0x7FF;
  d.mask = static_cast<uint8_t>((t >> 16) & 0xF);
  d.resultMod = static_cast<uint8_t>((t >> 20) & 0xF);
  // A four-bit two's complement number: 1 stays 1, while 15 becomes -1 and 8 becomes -8.
  int shift = static_cast<int>((t >> 24) & 0xF);
  d.shift = static_cast<int8_t>(shift >= 8 ? shift - 16 : shift);
  return d;
}

SrcParam DecodeSrcToken(uint32_t t) {
  SrcParam s;
  s.type = static_cast<RegType>(RegTypeOf(t));
  s.number = t & 0x7FF;
  // Two bits for each component, lowest first: 0xE4 is 3, 2, 1, 0 from the top down and so leaves
  // xyzw in order.
  s.swizzle = static_cast<uint8_t>((t >> 16) & 0xFF);
  s.mod = static_cast<SrcMod>((t >> 24) & 0xF);
  return s;
}

// Good for one Run. The constructor steps over the version token, so the stream must not be empty;
// DecodeShader sees to that. The helpers return false and leave their reason in error_, which Run
// combines with the offset of the instruction's first token.
class Decoder {
public:
  Decoder(std::span<const uint32_t> tokens, ShaderVersion version) : in_(tokens), version_(version) {
    in_.Skip(1);
  }

  DecodeResult Run() {
    DecodedShader out;
    out.version = version_;
    while (true) {
      if (in_.AtEnd()) return Fail("shader has no end token", in_.Pos());
      const size_t at = in_.Pos();
      const uint32_t t = in_.Next();
      // The end token is tested before anything else, so it never reaches the opcode lookup.
      if (t == token::kEnd) break;
      if ((t & 0xFFFF) == token::kComment) {
        // A comment carries its length in the 15 bits above its marker, counted in tokens without
        // itself: a length of 3 skips three more. Testing it against Left first keeps the cursor
        // inside the stream.
        const size_t n = (t >> 16) & 0x7FFF;
        if (n > in_.Left()) return Fail("truncated comment", at);
        in_.Skip(n);
        continue;
      }
      Instruction ins;
      // The offset reported is that of the instruction, even when a later operand is at fault.
      if (!DecodeInstruction(t, at, ins)) return Fail(error_, at);
      out.instructions.push_back(std::move(ins));
    }
    if (!in_.AtEnd()) return Fail("data after the end token", in_.Pos());
    return {std::move(out), {}};
  }

private:
  static DecodeResult Fail(const std::string& what, size_t at) { return {std::nullopt, what + At(at)}; }

  bool Error(std::string what) {
    error_ = std::move(what);
    return false;
  }

  // From major version 2 on, an instruction token holds its operand count, and only then does the
  // budget mean anything.
  bool Sm2() const { return version_.major >= 2; }

  // The budget is the number of operand tokens the instruction still has to its name. Model 1
  // states no length, so there the end of the stream and the marker bit are the only signs that
  // the operands ran out.
  bool Param(uint32_t& t, size_t& budget) {
    if (in_.AtEnd() || (Sm2() && budget == 0)) return Error("truncated instruction");
    t = in_.Next();
    if (Sm2()) --budget;
    if (!(t & token::kParamBit)) return Error("parameter token without its marker bit");
    return true;
  }

  // Like Param but without the marker test, because a raw constant may have any bit pattern.
  bool Literal(uint32_t& t, size_t& budget) {
    if (in_.AtEnd() || (Sm2() && budget == 0)) return Error("truncated instruction");
    t = in_.Next();
    if (Sm2()) --budget;
    return true;
  }

  bool Source(SrcParam& s, size_t& budget) {
    uint32_t t = 0;
    if (!Param(t, budget)) return false;
    s = DecodeSrcToken(t);
    if (t & token::kRelativeBit) {
      if (!Sm2()) {
        // Model 1 has a single address register component, so the stream spends no token on naming
        // it.
        s.relative = RelativeAddress{RegType::AddrOrTexture, 0};  // vs_1_1: c[a0.x + n]
      } else {
        uint32_t r = 0;
        // The address register takes a token of its own, which counts against the budget: a
        // relative source uses two.
        if (!Param(r, budget)) return false;
        // Only the lowest swizzle pair is read, since an address is a single component.
        s.relative = RelativeAddress{static_cast<RegType>(RegTypeOf(r)), static_cast<uint8_t>((r >> 16) & 3)};
      }
    }
    return true;
  }

  // Operand layout of instructions whose count depends on the shader model.
  int SourceCount(const OpcodeInfo& info) const {
    // The table has room for one count per opcode, but some changed with the version. Tex, for
    // example, reads no source in ps_1_1, one in ps_1_4 and two in ps_2_0.
    switch (info.op) {
      case Opcode::Tex:
        if (!version_.IsPixel() || version_.major >= 2) return 2;
        return version_.minor >= 4 ? 1 : 0;
      case Opcode::TexCoord:
        return version_.IsPixel() && version_.major == 1 && version_.minor >= 4 ? 1 : 0;
      case Opcode::SinCos:
        return version_.major >= 3 ? 1 : 3;
      default:
        return info.sources;
    }
  }

  // Reads operands in stream order: the usage token of a declaration, the destination, raw
  // constants, then sources. Each step moves the shared cursor, so the steps cannot be reordered.
  bool DecodeInstruction(uint32_t t, size_t at, Instruction& ins) {
    const uint16_t value = static_cast<uint16_t>(t & 0xFFFF);
    const OpcodeInfo* info = FindOpcode(value);
    if (!info) return Error("unknown opcode " + std::to_string(value));
    ins.op = info->op;
    ins.tokenOffset = at;
    ins.control = static_cast<uint8_t>((t >> 16) & 0xFF);
    ins.coIssue = (t & token::kCoIssueBit) != 0;
    ins.predicated = (t & token::kPredicatedBit) != 0;
    // Four bits, so at most 15 operand tokens. In model 1 it stays 0 and is ignored by the checks.
    size_t budget = Sm2() ? ((t >> 24) & 0xF) : 0;
    // Phase has no operands, so it ends here, before the length checks.
    if (info->op == Opcode::Phase) return true;
    if (Sm2() && budget > in_.Left()) return Error("truncated instruction " + std::string(info->name));

    if (info->op == Opcode::Dcl) {
      // The usage token comes ahead of the register, so a declaration takes two tokens although
      // the table lists only a destination.
      uint32_t d = 0;
      if (!Param(d, budget)) return false;
      ins.dclUsage = static_cast<uint8_t>(d & 0x1F);
      ins.dclUsageIndex = static_cast<uint8_t>((d >> 16) & 0xF);
      ins.dclTextureType = static_cast<uint8_t>((d >> 27) & 0xF);
    }
    if (info->hasDst) {
      uint32_t d = 0;
      if (!Param(d, budget)) return false;
      ins.hasDst = true;
      ins.dst = DecodeDst(d);
    }
    // Def and DefI carry four raw values and DefB one. The table does not count them as sources.
    const int literals = info->op == Opcode::Def || info->op == Opcode::DefI ? 4 : info->op == Opcode::DefB ? 1 : 0;
    for (int i = 0; i < literals; ++i) {
      if (!Literal(ins.literal[static_cast<size_t>(i)], budget)) return false;
    }
    const int sources = SourceCount(*info);
    ins.src.resize(static_cast<size_t>(sources));
    for (auto& s : ins.src) {
      if (!Source(s, budget)) return false;
    }
    if (ins.predicated) {
      ins.src.emplace_back();
      if (!Source(ins.src.back(), budget)) return false;
    }
    // The stated length must be used up exactly. An add in model 2 needs 3 tokens, a destination
    // and two sources; a stated 4 would leave 1 over and is refused, as the next instruction would
    // otherwise be read from the wrong place.
    if (Sm2() && budget != 0) return Error("instruction " + std::string(info->name) + " has unexpected extra tokens");
    return true;
  }

  Reader in_;
  ShaderVersion version_;
  std::string error_;
};

}  // namespace

// Searches the table in order and returns a pointer into it, valid for the life of the program, or
// null for a value it does not list.
const OpcodeInfo* FindOpcode(uint16_t value) {
  for (const auto& info : kOpcodes) {
    if (static_cast<uint16_t>(info.op) == value) return &info;
  }
  return nullptr;
}

const OpcodeInfo* FindOpcode(std::string_view name) {
  for (const auto& info : kOpcodes) {
    if (info.name == name) return &info;
  }
  return nullptr;
}

DecodeResult DecodeShader(std::span<const uint32_t> tokens) {
  if (tokens.empty()) return {std::nullopt, "empty shader"};
  const auto version = ParseVersionToken(tokens[0]);
  if (!version) return {std::nullopt, "not a shader version token"};
  // Accepts ps_1_1 to ps_1_4, ps_2_0, vs_1_1 and vs_2_0. A well-formed token outside these, such
  // as ps_3_0, is refused by name.
  const bool known = version->IsPixel() ? (version->major == 1 && version->minor >= 1 && version->minor <= 4) ||
                                              (version->major == 2 && version->minor == 0)
                                        : (version->major == 1 && version->minor == 1) ||
                                              (version->major == 2 && version->minor == 0);
  if (!known) return {std::nullopt, "unsupported shader version " + version->Name()};
  return Decoder(tokens, *version).Run();
}

std::optional<std::vector<uint32_t>> TokensFromBytes(std::span<const uint8_t> bytes) {
  // A partial token at the end refuses the whole input. No bytes at all give an empty list, which
  // DecodeShader then reports as an empty shader.
  if (bytes.size() % 4 != 0) return std::nullopt;
  std::vector<uint32_t> tokens(bytes.size() / 4);
  for (size_t i = 0; i < tokens.size(); ++i) {
    const uint8_t* p = bytes.data() + 4 * i;
    // Put together byte by byte, low byte first, so neither the host's byte order nor the
    // alignment of the input matters: 01 01 FE FF becomes 0xFFFE0101, which is vs_1_1. The casts
    // come before the shifts because a byte would otherwise be widened to a signed int, which a
    // shift by 24 can overflow.
    tokens[i] = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
  }
  return tokens;
}

}  // namespace platform::shader
