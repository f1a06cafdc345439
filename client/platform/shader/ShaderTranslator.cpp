/*
 * Turns decoded Direct3D 9 shader instructions into GLSL 3.30 source. One pass first gathers
 * constant definitions, inputs and sampler types. A second pass turns each instruction into an
 * expression string, queues it as a masked write and flushes the queue as a small GLSL block into
 * main or a label's body. While the text is built, the translator records which registers,
 * constants and samplers it names. The final assembly must therefore come last, because it writes
 * the global declarations and fills the caller's resource lists from those records.
 */
#include "platform/shader/ShaderTranslator.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

namespace platform::shader {
namespace {

// These sizes matter once a shader indexes constants relatively: the highest register it touches
// is then unknown, so the uniform array is declared at least this large.
constexpr uint32_t kVertexConstantFile = 256;
constexpr uint32_t kPixelConstantFile = 32;

// Functions with the exact Direct3D results at the edges (zero inputs, LIT clamping).
constexpr const char* kHelpers = R"(float d3d_Rcp(float x) { return x == 1.0 ? 1.0 : (x == 0.0 ? 3.402823466e38 : 1.0 / x); }
float d3d_Rsq(float x) { float a = abs(x); return a == 1.0 ? 1.0 : (a == 0.0 ? 3.402823466e38 : inversesqrt(a)); }
float d3d_Log(float x) { float a = abs(x); return a == 0.0 ? -3.402823466e38 : log2(a); }
vec4 d3d_Lit(vec4 s) {
  vec4 d = vec4(1.0, 0.0, 0.0, 1.0);
  if (s.x > 0.0) {
    d.y = s.x;
    if (s.y > 0.0) d.z = pow(s.y, clamp(s.w, -127.9961, 127.9961));
  }
  return d;
}
vec4 d3d_ExpP(float x) { float f = floor(x); return vec4(exp2(f), x - f, exp2(x), 1.0); }
vec4 d3d_LogP(float x) {
  float a = abs(x);
  if (a == 0.0) return vec4(-3.402823466e38, 1.0, -3.402823466e38, 1.0);
  float e = floor(log2(a));
  return vec4(e, a / exp2(e), log2(a), 1.0);
}
vec4 d3d_Nrm(vec4 v) { float d = dot(v.xyz, v.xyz); return v * (d == 0.0 ? 3.402823466e38 : inversesqrt(d)); }
vec4 d3d_DivZ(vec4 v) { return vec4(v.xy / v.z, v.z, v.w); }
vec4 d3d_DivW(vec4 v) { return vec4(v.xy / v.w, v.z, v.w); }
)";

// Prints a float so that GLSL reads back the same value. Infinities and NaNs have no GLSL literal,
// so they go through their bit pattern.
std::string FloatLiteral(uint32_t bits) {
  const float f = std::bit_cast<float>(bits);
  if (!std::isfinite(f)) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "uintBitsToFloat(0x%08Xu)", bits);
    return buf;
  }
  // Nine significant digits are enough for a 32-bit float to survive the round trip through text.
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(f));
  std::string s = buf;
  // Keeps the literal a float: "2" becomes "2.0", while "0.5" and "1e+10" already carry a point or
  // an exponent.
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

std::string Vec4Literal(const std::array<uint32_t, 4>& v) {
  return "vec4(" + FloatLiteral(v[0]) + ", " + FloatLiteral(v[1]) + ", " + FloatLiteral(v[2]) + ", " +
         FloatLiteral(v[3]) + ")";
}

// Lists the set components in x, y, z, w order, so 0x5 gives "xz". A zero mask gives an empty
// string, which is not a valid GLSL swizzle, so Write drops such writes first.
std::string MaskText(uint8_t mask) {
  std::string s;
  for (int i = 0; i < 4; ++i) {
    if (mask & (1 << i)) s += "xyzw"[i];
  }
  return s;
}

// Each component takes two bits, lowest pair first: 0x00 gives ".xxxx" and 0xFF gives ".wwww". The
// identity 0xE4 gives no text, which keeps plain register reads short.
std::string SwizzleText(uint8_t swizzle) {
  if (swizzle == kSwizzleIdentity) return {};
  std::string s = ".";
  for (int i = 0; i < 4; ++i) s += "xyzw"[(swizzle >> (2 * i)) & 3];
  return s;
}

// Merges register numbers into runs. The set iterates in ascending order without duplicates, so
// comparing with the last run is enough: {0, 1, 2, 5} becomes first 0 count 3, then first 5 count
// 1.
std::vector<RegisterRange> ToRanges(const std::set<uint32_t>& used) {
  std::vector<RegisterRange> out;
  for (uint32_t r : used) {
    if (!out.empty() && out.back().first + out.back().count == r) {
      ++out.back().count;
    } else {
      out.push_back({r, 1});
    }
  }
  return out;
}

// Holds the state of one translation. It keeps references to the shader and the options, so both
// must outlive it, and Run may be called once because Assemble moves the result out.
class Translator {
public:
  Translator(const DecodedShader& shader, const TranslateOptions& options)
      : shader_(shader), options_(options), v_(shader.version) {}

  TranslateResult Run() {
    // Must come before the first instruction, because FloatConstant and Sampler choose their text
    // at the moment of the read and need every definition by then.
    CollectDeclarations();
    for (size_t i = 0; i < shader_.instructions.size() && error_.empty(); ++i) {
      const Instruction& ins = shader_.instructions[i];
      Translate(ins);
      // A co-issued instruction belongs to the one before it. The queue is held back while the
      // next instruction carries the flag, so the whole group lands in a single block.
      const bool nextCoIssued = i + 1 < shader_.instructions.size() && shader_.instructions[i + 1].coIssue;
      if (!nextCoIssued) FlushWrites();
    }
    // Catches blocks that were opened and not closed. A surplus closing instruction is reported
    // earlier, by FlowControl.
    if (error_.empty() && depth_ != 0) error_ = "unbalanced flow control";
    if (!error_.empty()) return {std::nullopt, error_};
    return {Assemble(), {}};
  }

private:
  bool Pixel() const { return v_.IsPixel(); }
  bool Ps1() const { return Pixel() && v_.major == 1; }
  // ps_1_4 is split from the older 1.x versions because its texture instructions take their
  // coordinates from a source operand instead of from the destination's stage.
  bool Ps14() const { return Ps1() && v_.minor >= 4; }

  void Fail(const Instruction& ins, const std::string& what) {
    // The first error wins. Helpers that fail still return some placeholder expression, so later
    // failures in the same instruction may only be consequences. Run discards the text once an
    // error is set.
    if (!error_.empty()) return;
    const OpcodeInfo* info = FindOpcode(static_cast<uint16_t>(ins.op));
    error_ = what + " " + std::string(info ? info->name : "?") + " at token " + std::to_string(ins.tokenOffset);
  }

  // --- declarations -------------------------------------------------------------------

  void CollectDeclarations() {
    for (const auto& ins : shader_.instructions) {
      if (ins.op == Opcode::Def) floatDefs_[ins.dst.number] = ins.literal;
      if (ins.op == Opcode::DefI) intDefs_[ins.dst.number] = ins.literal;
      // The boolean value sits in the first literal word; any nonzero word counts as true.
      if (ins.op == Opcode::DefB) boolDefs_[ins.dst.number] = ins.literal[0] != 0;
      if (ins.op != Opcode::Dcl) continue;
      if (!Pixel() && ins.dst.type == RegType::Input) {
        // Tells the caller which usage and index feed which register; the register number is also
        // the attribute location that Declarations emits.
        result_.inputs.push_back({ins.dclUsage, ins.dclUsageIndex, static_cast<uint8_t>(ins.dst.number)});
        declaredInputs_.insert(ins.dst.number);
      }
      if (ins.dst.type == RegType::Sampler) {
        // Type 0 means the token names no texture type and falls back to 2D. Other values are cast
        // directly, so SamplerType has to use the token's own numbers 2, 3 and 4.
        samplerTypes_[ins.dst.number] = ins.dclTextureType == 0 ? SamplerType::Tex2D
                                                                 : static_cast<SamplerType>(ins.dclTextureType);
      }
    }
  }

  // --- register names -----------------------------------------------------------------

  std::string FloatConstant(uint32_t n) {
    // Constants defined in the shader are inlined as literals and not recorded as used, so the
    // reported ranges leave them out and the caller need not upload them.
    if (auto it = floatDefs_.find(n); it != floatDefs_.end()) {
      // Pixel shader 1.x constants are limited to the range -1 to 1, so a literal 2.0 is read as
      // 1.0. Uniform constants get the same clamp below.
      return Ps1() ? "clamp(" + Vec4Literal(it->second) + ", -1.0, 1.0)" : Vec4Literal(it->second);
    }
    // This set later gives both the uniform array size and the upload ranges.
    usedFloatConstants_.insert(n);
    const std::string name = std::string(Pixel() ? glsl::kPixelFloatConstants : glsl::kVertexFloatConstants) + "[" +
                             std::to_string(n) + "]";
    return Ps1() ? "clamp(" + name + ", -1.0, 1.0)" : name;
  }

  std::string RelativeIndex(const RelativeAddress& rel, uint32_t offset) {
    std::string base;
    if (rel.type == RegType::Loop) {
      if (loopVars_.empty()) return "0";
      // The last entry belongs to the innermost open loop, which is the one whose aL is visible.
      base = loopVars_.back();
    } else {
      // The flag makes Declarations emit the a0 global; without it the text would name an
      // undeclared variable.
      usesA0_ = true;
      base = std::string("a0.") + "xyzw"[rel.component];
    }
    // The fixed register number is added to the index, so c5 addressed by a0.x becomes "(a0.x +
    // 5)".
    return "(" + base + " + " + std::to_string(offset) + ")";
  }

  std::string Register(const SrcParam& s, uint32_t offset, const Instruction& ins) {
    // The offset lets matrix instructions step through consecutive registers: with c4 as operand,
    // row 2 reads c6.
    const uint32_t n = s.number + offset;
    switch (s.type) {
      case RegType::Temp:
        // Declarations emits every temporary from r0 up to the highest number seen, so each read
        // or write that names one has to raise this mark.
        maxTemp_ = std::max<int>(maxTemp_, static_cast<int>(n));
        return "r" + std::to_string(n);
      case RegType::Input:
        if (Pixel()) {
          // Pixel shaders have two colour inputs here. A higher number leaves the switch and ends
          // in the failure below.
          if (n > 1) break;
          return std::string(n == 0 ? glsl::kColor0 : glsl::kColor1);
        }
        // Records the read so that an input used without a declaration still gets an attribute.
        readInputs_.insert(n);
        return "d3d_v" + std::to_string(n);
      case RegType::Const:
        if (s.relative) {
          // Any register may be hit at run time, so the read goes through a generated function
          // that checks the index, and the array grows to the full constant file.
          result_.relativeConstants = true;
          return "d3d_ReadVC(" + RelativeIndex(*s.relative, n) + ")";
        }
        return FloatConstant(n);
      case RegType::AddrOrTexture:
        if (!Pixel()) {
          usesA0_ = true;
          return "vec4(a0)";
        }
        if (n >= 8) break;
        // Before ps_1_4, t# is a register that texture instructions write and later ones read, so
        // it becomes a global variable. From ps_1_4 on it stands for the interpolated coordinate
        // itself.
        if (Ps1() && !Ps14()) {
          texRegs_.insert(n);
          return "t" + std::to_string(n);
        }
        return std::string(glsl::kTexCoord) + "[" + std::to_string(n) + "]";
      case RegType::ConstInt:
        return "vec4(" + IntConstant(n) + ")";
      case RegType::ConstBool:
        return "vec4(" + BoolConstant(n) + ")";
      case RegType::Loop:
        return loopVars_.empty() ? "vec4(0.0)" : "vec4(float(" + loopVars_.back() + "))";
      default:
        break;
    }
    // Reached through each break above. The zero vector merely keeps callers building a string
    // that Run will throw away.
    Fail(ins, "unsupported source register type " + std::to_string(static_cast<int>(s.type)) + " in");
    return "vec4(0.0)";
  }

  std::string IntConstant(uint32_t n) {
    if (auto it = intDefs_.find(n); it != intDefs_.end()) {
      // The literal words are raw 32 bits and are read as signed, so 0xFFFFFFFF prints as -1.
      return "ivec4(" + std::to_string(static_cast<int32_t>(it->second[0])) + ", " +
             std::to_string(static_cast<int32_t>(it->second[1])) + ", " +
             std::to_string(static_cast<int32_t>(it->second[2])) + ", " +
             std::to_string(static_cast<int32_t>(it->second[3])) + ")";
    }
    usedIntConstants_.insert(n);
    return std::string(Pixel() ? glsl::kPixelIntConstants : glsl::kVertexIntConstants) + "[" + std::to_string(n) + "]";
  }

  std::string BoolConstant(uint32_t n) {
    // A defined boolean becomes a GLSL keyword, which also keeps it out of the upload ranges.
    if (auto it = boolDefs_.find(n); it != boolDefs_.end()) return it->second ? "true" : "false";
    usedBoolConstants_.insert(n);
    return std::string(Pixel() ? glsl::kPixelBoolConstants : glsl::kVertexBoolConstants) + "[" + std::to_string(n) + "]";
  }

  // A source operand as a vec4 expression: register, swizzle, then modifier.
  std::string Source(const Instruction& ins, size_t index, uint32_t offset = 0) {
    const SrcParam& s = ins.src[index];
    // Each form returned below is a postfix expression or wrapped in parentheses. Callers rely on
    // this when they append ".w" or place the text after an operator such as minus.
    std::string e = Register(s, offset, ins) + SwizzleText(s.swizzle);
    switch (s.mod) {
      case SrcMod::None: return e;
      case SrcMod::Neg: return "(-" + e + ")";
      case SrcMod::Bias: return "(" + e + " - 0.5)";
      case SrcMod::BiasNeg: return "(0.5 - " + e + ")";
      case SrcMod::Sign: return "(2.0 * " + e + " - 1.0)";
      case SrcMod::SignNeg: return "(1.0 - 2.0 * " + e + ")";
      case SrcMod::Comp: return "(1.0 - " + e + ")";
      case SrcMod::X2: return "(2.0 * " + e + ")";
      case SrcMod::X2Neg: return "(-2.0 * " + e + ")";
      case SrcMod::Dz: return "d3d_DivZ(" + e + ")";
      case SrcMod::Dw: return "d3d_DivW(" + e + ")";
      case SrcMod::Abs: return "abs(" + e + ")";
      case SrcMod::AbsNeg: return "(-abs(" + e + "))";
      case SrcMod::Not: break;
    }
    Fail(ins, "unsupported source modifier in");
    return e;
  }

  // Scalar instructions read one component: the replicated one, or w without a swizzle.
  std::string Scalar(const Instruction& ins, size_t index) { return Source(ins, index) + ".w"; }

  // Gives the GLSL name of the destination and, like Register, records what must be declared.
  // Registers that do not exist in the current stage break out to the failure at the end.
  std::string DstName(const Instruction& ins) {
    const DstParam& d = ins.dst;
    const uint32_t n = d.number;
    switch (d.type) {
      case RegType::Temp:
        maxTemp_ = std::max<int>(maxTemp_, static_cast<int>(n));
        return "r" + std::to_string(n);
      case RegType::AddrOrTexture:
        if (!Pixel()) {
          usesA0_ = true;
          return "a0";
        }
        if (Ps1() && !Ps14() && n < 8) {
          texRegs_.insert(n);
          return "t" + std::to_string(n);
        }
        break;
      case RegType::RastOut:
        if (Pixel() || n > 2) break;
        // Makes the epilogue write gl_PointSize, which shaders without oPts leave alone.
        if (n == 2) writesPointSize_ = true;
        return n == 0 ? "oPos" : n == 1 ? "oFog" : "oPts";
      case RegType::AttrOut:
        if (Pixel() || n > 1) break;
        return "oD" + std::to_string(n);
      case RegType::TexCrdOut:
        if (Pixel() || n >= 8) break;
        return "oT" + std::to_string(n);
      case RegType::ColorOut:
        if (!Pixel() || n != 0) break;
        return "oC0";
      case RegType::DepthOut:
        if (!Pixel()) break;
        // Noted in the result for the caller, and makes the epilogue copy oDepth to gl_FragDepth.
        result_.writesDepth = true;
        return "oDepth";
      default:
        break;
    }
    Fail(ins, "unsupported destination register in");
    return "r0";
  }

  // --- writes -------------------------------------------------------------------------

  // Queues "dst.mask = modifiers(value)"; co-issued instructions compute every value
  // before any of them is written.
  void Write(const Instruction& ins, const std::string& value, uint8_t allowedMask = 0xF) {
    // allowedMask cuts the write down to the components an instruction defines, such as xyz for
    // crs, so that the others keep their old value.
    const uint8_t mask = ins.dst.mask & allowedMask;
    if (mask == 0) return;
    std::string e = value;
    if (ins.dst.shift != 0) {
      // Indexed by shift + 3: a shift of 1 picks entry 4, "2.0", and -1 picks entry 2, "0.5". The
      // empty middle entry belongs to shift 0, which does not get here.
      static constexpr const char* kScale[] = {"0.125", "0.25", "0.5", "", "2.0", "4.0", "8.0"};
      if (ins.dst.shift < -3 || ins.dst.shift > 3) return Fail(ins, "unsupported result shift in");
      // The parentheses are needed because values such as "a + b" arrive without any.
      e = "(" + e + ") * " + kScale[ins.dst.shift + 3];
    }
    // Saturation follows the scaling. A value of 0.75 with x2 becomes 1.5 and then 1.0; clamping
    // first would let 1.5 through.
    if (ins.dst.resultMod & kResultSaturate) e = "clamp(" + e + ", 0.0, 1.0)";
    // Numbered by position in the queue. Names repeat from one flush to the next, which works
    // because each flush opens its own scope.
    const std::string tmp = "d3d_t" + std::to_string(pending_.size());
    const std::string dst = DstName(ins);
    if (dst == "a0") {
      pending_.push_back({"vec4 " + tmp + " = " + e + ";",
                          "a0." + MaskText(mask) + " = ivec4(roundEven(" + tmp + "))." + MaskText(mask) + ";"});
      return;
    }
    pending_.push_back({"vec4 " + tmp + " = " + e + ";", dst + "." + MaskText(mask) + " = " + tmp + "." + MaskText(mask) + ";"});
  }

  // Emits all computations before all stores, so co-issued instructions read the registers as they
  // were before the group. Code that calls Line directly for an instruction has to flush first, or
  // its text would overtake the queued writes.
  void FlushWrites() {
    if (pending_.empty()) return;
    Line("{");
    ++indent_;
    for (const auto& p : pending_) Line(p.compute);
    for (const auto& p : pending_) Line(p.store);
    --indent_;
    Line("}");
    pending_.clear();
  }

  void Line(const std::string& text) {
    // Segment 0 is main. Other segments share the map, including the one that collects text after
    // a ret.
    std::string& out = segment_ == 0 ? main_ : functions_[segment_];
    out += std::string(static_cast<size_t>(2 * (indent_ + 1)), ' ') + text + "\n";
  }

  // --- instructions -------------------------------------------------------------------

  std::string MatrixRow(const Instruction& ins, uint32_t k, int components) {
    const std::string a = Source(ins, 0);
    // The matrix operand advances by k registers while the vector operand stays the same for each
    // row.
    const std::string b = Source(ins, 1, k);
    if (components == 4) return "dot(" + a + ", " + b + ")";
    return "dot((" + a + ").xyz, (" + b + ").xyz)";
  }

  // Builds one dot product per row and fills the rest with 0.0. The mask keeps the filler from
  // being stored: m4x3 has 3 rows, (1 << 3) - 1 is 7, so w stays untouched.
  void Matrix(const Instruction& ins, int components, int rows) {
    std::string e = "vec4(";
    for (int k = 0; k < 4; ++k) {
      if (k) e += ", ";
      e += k < rows ? MatrixRow(ins, static_cast<uint32_t>(k), components) : "0.0";
    }
    Write(ins, e + ")", static_cast<uint8_t>((1 << rows) - 1));
  }

  std::string Sampler(uint32_t slot, const std::string& coord, int variant) {
    // A slot without a declaration is sampled as 2D, which is also the normal case for ps_1_x
    // shaders.
    SamplerType type = SamplerType::Tex2D;
    if (auto it = samplerTypes_.find(slot); it != samplerTypes_.end()) type = it->second;
    // The recorded type decides the uniform's GLSL sampler kind, so it has to be the type that
    // chose two or three coordinate components here.
    usedSamplers_[slot] = type;
    const std::string name = std::string(glsl::kSamplerPrefix) + std::to_string(slot);
    const std::string c = type == SamplerType::Tex2D ? "(" + coord + ").xy" : "(" + coord + ").xyz";
    // Variant 1 is the projected lookup, which divides the coordinate by w. Variant 2 passes w as
    // the level-of-detail bias.
    if (variant == 1) return "texture(" + name + ", " + c + " / (" + coord + ").w)";
    if (variant == 2) return "texture(" + name + ", " + c + ", (" + coord + ").w)";
    return "texture(" + name + ", " + c + ")";
  }

  std::string TexCoordOf(uint32_t stage) { return std::string(glsl::kTexCoord) + "[" + std::to_string(stage) + "]"; }

  // Discards when x, y or z is negative; w is not tested and zero survives. The line is emitted at
  // once instead of being queued.
  void Kill(const std::string& value) { Line("if (any(lessThan((" + value + ").xyz, vec3(0.0)))) discard;"); }

  std::string BumpCoord(const Instruction& ins) {
    // Each stage owns two vec4 entries, so stage 1 uses entries 2 and 3. The first holds the 2x2
    // matrix as x, y, z, w; u gains x * s.x + z * s.y and v gains y * s.x + w * s.y.
    usesBumpEnv_ = true;
    const std::string m = "d3d_BumpEnv[" + std::to_string(2 * ins.dst.number) + "]";
    const std::string s = Source(ins, 0);
    return "(" + TexCoordOf(ins.dst.number) + ".xy + vec2(" + m + ".x * (" + s + ").x + " + m + ".z * (" + s +
           ").y, " + m + ".y * (" + s + ").x + " + m + ".w * (" + s + ").y))";
  }

  // Maps one instruction to a GLSL expression or statement. It indexes the sources without
  // checking their count and relies on the decoder having matched operands against the opcode
  // table.
  void Translate(const Instruction& ins) {
    if (ins.predicated) return Fail(ins, "predicated instructions are unsupported:");
    switch (ins.op) {
      // These produce no code: declarations and definitions were consumed by CollectDeclarations,
      // and phase is just a marker in the stream.
      case Opcode::Nop:
      case Opcode::Dcl:
      case Opcode::Def:
      case Opcode::DefI:
      case Opcode::DefB:
      case Opcode::Phase:
        return;
      case Opcode::Mov:
      case Opcode::Mova:
        return Write(ins, Source(ins, 0));
      case Opcode::Add: return Write(ins, Source(ins, 0) + " + " + Source(ins, 1));
      case Opcode::Sub: return Write(ins, Source(ins, 0) + " - " + Source(ins, 1));
      case Opcode::Mul: return Write(ins, Source(ins, 0) + " * " + Source(ins, 1));
      case Opcode::Mad: return Write(ins, Source(ins, 0) + " * " + Source(ins, 1) + " + " + Source(ins, 2));
      case Opcode::Rcp: return Write(ins, "vec4(d3d_Rcp(" + Scalar(ins, 0) + "))");
      case Opcode::Rsq: return Write(ins, "vec4(d3d_Rsq(" + Scalar(ins, 0) + "))");
      case Opcode::Dp3: return Write(ins, "vec4(dot((" + Source(ins, 0) + ").xyz, (" + Source(ins, 1) + ").xyz))");
      case Opcode::Dp4: return Write(ins, "vec4(dot(" + Source(ins, 0) + ", " + Source(ins, 1) + "))");
      case Opcode::Min: return Write(ins, "min(" + Source(ins, 0) + ", " + Source(ins, 1) + ")");
      case Opcode::Max: return Write(ins, "max(" + Source(ins, 0) + ", " + Source(ins, 1) + ")");
      // lessThan yields booleans, and the vec4 constructor turns them into 1.0 or 0.0 per
      // component.
      case Opcode::Slt: return Write(ins, "vec4(lessThan(" + Source(ins, 0) + ", " + Source(ins, 1) + "))");
      case Opcode::Sge: return Write(ins, "vec4(greaterThanEqual(" + Source(ins, 0) + ", " + Source(ins, 1) + "))");
      case Opcode::Exp: return Write(ins, "vec4(exp2(" + Scalar(ins, 0) + "))");
      case Opcode::Log: return Write(ins, "vec4(d3d_Log(" + Scalar(ins, 0) + "))");
      case Opcode::ExpP:
        // Version 1 returns four different partial results: for 2.5 they are 4, 0.5, about 5.657
        // and 1. Later versions replicate the plain power of two.
        return Write(ins, v_.major == 1 ? "d3d_ExpP(" + Scalar(ins, 0) + ")" : "vec4(exp2(" + Scalar(ins, 0) + "))");
      case Opcode::LogP:
        // For 12, version 1 gives exponent 3, mantissa 1.5, the full logarithm of about 3.585, and
        // 1. Later versions replicate the logarithm.
        return Write(ins, v_.major == 1 ? "d3d_LogP(" + Scalar(ins, 0) + ")" : "vec4(d3d_Log(" + Scalar(ins, 0) + "))");
      case Opcode::Lit: return Write(ins, "d3d_Lit(" + Source(ins, 0) + ")");
      case Opcode::Dst: {
        const std::string a = Source(ins, 0), b = Source(ins, 1);
        return Write(ins, "vec4(1.0, (" + a + ").y * (" + b + ").y, (" + a + ").z, (" + b + ").w)");
      }
      // GLSL's mix takes the weight last and returns its first argument at weight 0, so the
      // operands appear in reverse order.
      case Opcode::Lrp: return Write(ins, "mix(" + Source(ins, 2) + ", " + Source(ins, 1) + ", " + Source(ins, 0) + ")");
      case Opcode::Frc: return Write(ins, "fract(" + Source(ins, 0) + ")");
      case Opcode::M4x4: return Matrix(ins, 4, 4);
      case Opcode::M4x3: return Matrix(ins, 4, 3);
      case Opcode::M3x4: return Matrix(ins, 3, 4);
      case Opcode::M3x3: return Matrix(ins, 3, 3);
      case Opcode::M3x2: return Matrix(ins, 3, 2);
      case Opcode::Pow:
        // The base is made positive because GLSL leaves pow undefined for negative bases.
        return Write(ins, "vec4(pow(abs(" + Scalar(ins, 0) + "), " + Scalar(ins, 1) + "))");
      case Opcode::Crs:
        // A cross product has no fourth component, so the 0x7 mask leaves the destination's w as
        // it was.
        return Write(ins, "vec4(cross((" + Source(ins, 0) + ").xyz, (" + Source(ins, 1) + ").xyz), 0.0)", 0x7);
      case Opcode::Sgn: return Write(ins, "sign(" + Source(ins, 0) + ")");
      case Opcode::Abs: return Write(ins, "abs(" + Source(ins, 0) + ")");
      case Opcode::Nrm: return Write(ins, "d3d_Nrm(" + Source(ins, 0) + ")");
      case Opcode::SinCos: {
        const std::string a = Scalar(ins, 0);
        // Cosine goes to x and sine to y; the 0x3 mask protects z and w.
        return Write(ins, "vec4(cos(" + a + "), sin(" + a + "), 0.0, 0.0)", 0x3);
      }
      case Opcode::Cnd:
        // With a boolean selector mix picks per component without blending. Exactly 0.5 is not
        // greater than 0.5 and so selects the last source.
        return Write(ins, "mix(" + Source(ins, 2) + ", " + Source(ins, 1) + ", greaterThan(" + Source(ins, 0) +
                              ", vec4(0.5)))");
      case Opcode::Cmp:
        // Here zero counts as passing: a first source of 0.0 selects the second source, and a
        // negative one selects the third.
        return Write(ins, "mix(" + Source(ins, 2) + ", " + Source(ins, 1) + ", greaterThanEqual(" + Source(ins, 0) +
                              ", vec4(0.0)))");
      case Opcode::Dp2Add:
        return Write(ins, "vec4(dot((" + Source(ins, 0) + ").xy, (" + Source(ins, 1) + ").xy) + (" + Source(ins, 2) +
                              ").x)");
      case Opcode::Bem: {
        // The matrix comes from the stage with the destination register's number, laid out as in
        // BumpCoord.
        usesBumpEnv_ = true;
        const std::string m = "d3d_BumpEnv[" + std::to_string(2 * ins.dst.number) + "]";
        const std::string a = Source(ins, 0), b = Source(ins, 1);
        return Write(ins, "vec4((" + a + ").x + " + m + ".x * (" + b + ").x + " + m + ".z * (" + b + ").y, (" + a +
                              ").y + " + m + ".y * (" + b + ").x + " + m + ".w * (" + b + ").y, 0.0, 0.0)",
                     0x3);
      }
      case Opcode::Tex: return Texture(ins);
      case Opcode::TexCoord:
        if (Ps14()) return Write(ins, Source(ins, 0));
        return Write(ins, "vec4(clamp(" + TexCoordOf(ins.dst.number) + ".xyz, 0.0, 1.0), 1.0)");
      case Opcode::TexKill:
        // Writes of a co-issued group may still be queued, and the test below is emitted directly.
        FlushWrites();
        // Before ps_1_4 the operand names a texture stage, and its interpolated coordinate is
        // tested. Later versions test the register's current value.
        if (Ps1() && !Ps14()) return Kill(TexCoordOf(ins.dst.number));
        return Kill(Register(SrcParam{ins.dst.type, ins.dst.number, kSwizzleIdentity, SrcMod::None, std::nullopt}, 0, ins));
      case Opcode::TexBem:
        return Write(ins, Sampler(ins.dst.number, "vec4(" + BumpCoord(ins) + ", 0.0, 1.0)", 0));
      case Opcode::TexBemL: {
        // The second entry of the stage holds luminance scale in x and offset in y. With z 0.5,
        // scale 2 and offset 0.25 the sum 1.25 clamps to 1.0. Alpha is multiplied by 1.0 and so is
        // unchanged.
        const std::string l = "d3d_BumpEnv[" + std::to_string(2 * ins.dst.number + 1) + "]";
        return Write(ins, Sampler(ins.dst.number, "vec4(" + BumpCoord(ins) + ", 0.0, 1.0)", 0) + " * vec4(vec3(clamp((" +
                              Source(ins, 0) + ").z * " + l + ".x + " + l + ".y, 0.0, 1.0)), 1.0)");
      }
      case Opcode::TexReg2Ar:
        // Alpha becomes the first coordinate and red the second, hence the swizzle starting with
        // wx.
        return Write(ins, Sampler(ins.dst.number, "(" + Source(ins, 0) + ").wxzw", 0));
      case Opcode::TexReg2Gb:
        return Write(ins, Sampler(ins.dst.number, "(" + Source(ins, 0) + ").yzzw", 0));
      case Opcode::TexReg2Rgb:
        return Write(ins, Sampler(ins.dst.number, Source(ins, 0), 0));
      case Opcode::TexDepth:
        FlushWrites();
        result_.writesDepth = true;
        // The line below names r5 without going through Register, so the mark has to be raised by
        // hand to get r5 declared.
        maxTemp_ = std::max(maxTemp_, 5);
        // A zero divisor gives the far depth 1.0 instead of a division by zero.
        Line("oDepth = vec4(r5.y == 0.0 ? 1.0 : clamp(r5.x / r5.y, 0.0, 1.0));");
        return;
      case Opcode::Rep:
      case Opcode::Loop:
      case Opcode::If:
      case Opcode::Ifc:
      case Opcode::Else:
      case Opcode::EndIf:
      case Opcode::EndRep:
      case Opcode::EndLoop:
      case Opcode::Break:
      case Opcode::BreakC:
      case Opcode::Call:
      case Opcode::CallNz:
      case Opcode::Label:
      case Opcode::Ret:
        // Queued writes belong before the block boundary; flushed later they would end up inside
        // or outside the wrong braces.
        FlushWrites();
        return FlowControl(ins);
      default:
        return Fail(ins, "unsupported instruction");
    }
  }

  void Texture(const Instruction& ins) {
    if (Pixel() && v_.major >= 2) {
      // From version 2 on, the sampler is the second source and its number picks the slot,
      // independent of the destination register.
      if (ins.src.size() < 2 || ins.src[1].type != RegType::Sampler) return Fail(ins, "texld needs a sampler in");
      return Write(ins, Sampler(ins.src[1].number, Source(ins, 0), ins.control));
    }
    // ps_1_4 reads the coordinate from its source but still samples the slot with the
    // destination's number. Older versions take both the slot and the coordinate from the
    // destination.
    if (Ps14()) return Write(ins, Sampler(ins.dst.number, Source(ins, 0), 0));
    if (Ps1()) return Write(ins, Sampler(ins.dst.number, TexCoordOf(ins.dst.number), 0));
    Fail(ins, "unsupported instruction");
  }

  std::string Compare(const Instruction& ins) {
    // Indexed by the control value, so 1 is ">" and 4 is "<". Entry 0 is a filler that the range
    // check keeps out of use.
    static constexpr const char* kOps[] = {"", ">", "==", ">=", "<", "!=", "<="};
    if (ins.control < 1 || ins.control > 6) {
      Fail(ins, "unknown comparison in");
      return "false";
    }
    // A comparison has to yield a single boolean, so only the x component of each swizzled source
    // takes part.
    return "(" + Source(ins, 0) + ").x " + kOps[ins.control] + " (" + Source(ins, 1) + ").x";
  }

  std::string BoolSource(const Instruction& ins, size_t index) {
    const SrcParam& s = ins.src[index];
    // Conditions are accepted from boolean constants alone; a predicate register, for instance,
    // ends the translation with an error.
    if (s.type != RegType::ConstBool) {
      Fail(ins, "unsupported condition register in");
      return "false";
    }
    return BoolConstant(s.number);
  }

  void FlowControl(const Instruction& ins) {
    switch (ins.op) {
      case Opcode::Rep: {
        // The counter is numbered across the whole shader, so nested loops do not hide each
        // other's variables.
        const std::string n = "d3d_rep" + std::to_string(++loopCounter_);
        Line("for (int " + n + " = 0; " + n + " < " + IntConstant(ins.src[0].number) + ".x; ++" + n + ") {");
        ++indent_;
        ++depth_;
        return;
      }
      case Opcode::Loop: {
        // The integer constant holds count, start and step in x, y and z. With (3, 10, 2) the body
        // runs three times and aL takes the values 10, 12 and 14.
        const std::string i = IntConstant(ins.src[1].number);
        const std::string id = std::to_string(++loopCounter_);
        const std::string counter = "d3d_n" + id, al = "d3d_aL" + id;
        Line("for (int " + counter + " = 0, " + al + " = " + i + ".y; " + counter + " < " + i + ".x; ++" + counter +
             ", " + al + " += " + i + ".z) {");
        // Makes this loop's aL the one that relative reads see until the matching EndLoop pops it.
        loopVars_.push_back(al);
        ++indent_;
        ++depth_;
        return;
      }
      case Opcode::If:
        Line("if (" + BoolSource(ins, 0) + ") {");
        ++indent_;
        ++depth_;
        return;
      case Opcode::Ifc:
        Line("if (" + Compare(ins) + ") {");
        ++indent_;
        ++depth_;
        return;
      case Opcode::Else:
        // Else closes one block and opens another, so depth_ stays the same; it just needs some
        // open block.
        if (depth_ == 0) return Fail(ins, "unbalanced");
        --indent_;
        Line("} else {");
        ++indent_;
        return;
      case Opcode::EndLoop:
        // The variable leaves scope here; an enclosing loop's aL becomes current again. Closing
        // the brace is shared with the cases below.
        if (!loopVars_.empty()) loopVars_.pop_back();
        [[fallthrough]];
      case Opcode::EndIf:
      case Opcode::EndRep:
        if (depth_ == 0) return Fail(ins, "unbalanced");
        --indent_;
        --depth_;
        Line("}");
        return;
      case Opcode::Break: return Line("break;");
      case Opcode::BreakC: return Line("if (" + Compare(ins) + ") break;");
      case Opcode::Call: return Line(LabelName(ins.src[0].number) + "();");
      case Opcode::CallNz:
        return Line("if (" + BoolSource(ins, 1) + ") " + LabelName(ins.src[0].number) + "();");
      case Opcode::Label:
        if (depth_ != 0) return Fail(ins, "label inside a block:");
        // Shifted by one because segment 0 means main, so label 0 fills segment 1.
        segment_ = ins.src[0].number + 1;
        // Creates the entry even if no text follows; an empty label would otherwise be called
        // without being defined.
        functions_[segment_];
        return;
      case Opcode::Ret:
        if (depth_ != 0) return Fail(ins, "return inside a block is unsupported:");
        // Text after a ret goes to a segment that Assemble leaves out, until the next label
        // selects a new one.
        segment_ = kNoSegment;
        return;
      default:
        return;
    }
  }

  static std::string LabelName(uint32_t n) { return "d3d_label" + std::to_string(n); }

  // --- output -------------------------------------------------------------------------

  void Declarations(std::string& out) {
    const bool ps = Pixel();
    // Both stages use the same names for these variables, with out in the vertex shader and in in
    // the pixel shader, which is how GLSL links them.
    const std::string inOut = ps ? "in" : "out";
    out += inOut + " vec4 " + std::string(glsl::kColor0) + ";\n";
    out += inOut + " vec4 " + std::string(glsl::kColor1) + ";\n";
    out += inOut + " vec4 " + std::string(glsl::kTexCoord) + "[" + std::to_string(glsl::kTexCoordCount) + "];\n";
    out += inOut + " float " + std::string(glsl::kFog) + ";\n";
    if (!ps) {
      // Joins declared and read inputs, so a register found in both sets is still declared once.
      std::set<uint32_t> inputs = readInputs_;
      inputs.insert(declaredInputs_.begin(), declaredInputs_.end());
      for (uint32_t n : inputs) {
        out += "layout(location = " + std::to_string(n) + ") in vec4 d3d_v" + std::to_string(n) + ";\n";
      }
      out += "uniform vec4 " + std::string(glsl::kPositionFixup) + ";\n";
    } else {
      out += "layout(location = 0) out vec4 " + std::string(glsl::kFragColor) + ";\n";
      for (const auto& [slot, type] : usedSamplers_) {
        const char* kind = type == SamplerType::Cube ? "samplerCube" : type == SamplerType::Volume ? "sampler3D" : "sampler2D";
        out += "uniform " + std::string(kind) + " " + std::string(glsl::kSamplerPrefix) + std::to_string(slot) + ";\n";
      }
    }
    const uint32_t file = ps ? kPixelConstantFile : kVertexConstantFile;
    // The array must reach the highest register used: reading c0 and c5 gives size 6. No uniform
    // is declared when the size stays 0.
    uint32_t size = usedFloatConstants_.empty() ? 0 : *usedFloatConstants_.rbegin() + 1;
    if (result_.relativeConstants) size = std::max(size, file);
    result_.floatConstantArraySize = size;
    const std::string fc(ps ? glsl::kPixelFloatConstants : glsl::kVertexFloatConstants);
    if (size) out += "uniform vec4 " + fc + "[" + std::to_string(size) + "];\n";
    if (!usedIntConstants_.empty()) {
      out += "uniform ivec4 " + std::string(ps ? glsl::kPixelIntConstants : glsl::kVertexIntConstants) + "[16];\n";
    }
    if (!usedBoolConstants_.empty()) {
      out += "uniform bool " + std::string(ps ? glsl::kPixelBoolConstants : glsl::kVertexBoolConstants) + "[16];\n";
    }
    if (usesBumpEnv_) out += "uniform vec4 d3d_BumpEnv[16];\n";
    if (result_.relativeConstants) {
      // Out-of-range relative reads give zero; registers the shader defines keep their values.
      out += "vec4 d3d_ReadVC(int i) {\n";
      // Defined registers live outside the uniform array, so an index that hits one has to be
      // answered with its literal before the array is consulted.
      for (const auto& [n, value] : floatDefs_) {
        out += "  if (i == " + std::to_string(n) + ") return " + Vec4Literal(value) + ";\n";
      }
      out += "  return (i >= 0 && i < " + std::to_string(size) + ") ? " + fc + "[i] : vec4(0.0);\n}\n";
    }
    // Registers are globals so that subroutines (labels) see them.
    for (int i = 0; i <= maxTemp_; ++i) out += "vec4 r" + std::to_string(i) + " = vec4(0.0);\n";
    if (usesA0_) out += "ivec4 a0 = ivec4(0);\n";
    for (uint32_t n : texRegs_) out += "vec4 t" + std::to_string(n) + " = vec4(0.0);\n";
    if (ps) {
      out += "vec4 oC0 = vec4(0.0);\nvec4 oDepth = vec4(0.0);\n";
    } else {
      out += "vec4 oPos = vec4(0.0, 0.0, 0.0, 1.0);\nvec4 oFog = vec4(1.0);\nvec4 oPts = vec4(1.0);\n";
      out += "vec4 oD0 = vec4(0.0, 0.0, 0.0, 1.0);\nvec4 oD1 = vec4(0.0, 0.0, 0.0, 1.0);\n";
      for (int i = 0; i < glsl::kTexCoordCount; ++i) out += "vec4 oT" + std::to_string(i) + " = vec4(0.0, 0.0, 0.0, 1.0);\n";
    }
  }

  std::string Epilogue() {
    std::string out;
    if (Pixel()) {
      const std::string color = Ps1() ? "clamp(r0, 0.0, 1.0)" : "oC0";
      // The result of a ps_1_x shader is r0. If no instruction named it, maxTemp_ is still -1, and
      // raising it to 0 gets r0 declared.
      if (Ps1()) maxTemp_ = std::max(maxTemp_, 0);
      out += "  " + std::string(glsl::kFragColor) + " = " + std::string(glsl::kFinishPixel) + "(" + color + ");\n";
      if (result_.writesDepth) out += "  gl_FragDepth = oDepth.x;\n";
      return out;
    }
    const std::string f(glsl::kPositionFixup);
    // Direct3D clips depth to 0..w and OpenGL to -w..w, so z becomes 2z - w: 0 maps to -w and w
    // stays w. The xy offset is multiplied by w so that it remains constant after the perspective
    // divide, and the fixup's z scales y and can flip it.
    out += "  gl_Position = vec4(oPos.x + " + f + ".x * oPos.w, (oPos.y + " + f + ".y * oPos.w) * " + f +
           ".z, 2.0 * oPos.z - oPos.w, oPos.w);\n";
    out += "  " + std::string(glsl::kColor0) + " = clamp(oD0, 0.0, 1.0);\n";
    out += "  " + std::string(glsl::kColor1) + " = clamp(oD1, 0.0, 1.0);\n";
    for (int i = 0; i < glsl::kTexCoordCount; ++i) {
      out += "  " + std::string(glsl::kTexCoord) + "[" + std::to_string(i) + "] = oT" + std::to_string(i) + ";\n";
    }
    out += "  " + std::string(glsl::kFog) + " = oFog.x;\n";
    if (writesPointSize_) out += "  gl_PointSize = oPts.x;\n";
    return out;
  }

  TranslatedShader Assemble() {
    // Has to run before Declarations, which reads maxTemp_.
    const std::string epilogue = Epilogue();  // may declare r0 for ps_1_x
    std::string out = "#version 330 core\n// Translated from " + v_.Name() + " bytecode.\n";
    std::string decls;
    Declarations(decls);
    out += decls;
    out += kHelpers;
    if (Pixel()) {
      // Custom epilogue text must define the function that the pixel epilogue calls. It is placed
      // after the uniforms and helpers, so it can refer to them.
      out += options_.pixelEpilogue.empty() ? "vec4 d3d_FinishPixel(vec4 color) { return color; }\n" : options_.pixelEpilogue + "\n";
    }
    for (const auto& [segment, body] : functions_) {
      // Prototypes come first, so labels can call one another whatever order their bodies have.
      if (segment != kNoSegment) out += "void " + LabelName(segment - 1) + "();\n";
    }
    for (const auto& [segment, body] : functions_) {
      if (segment != kNoSegment) out += "void " + LabelName(segment - 1) + "() {\n" + body + "}\n";
    }
    // The epilogue is appended to main alone, so the outputs are copied once, after all calls have
    // returned.
    out += "void main() {\n" + main_ + epilogue + "}\n";

    TranslatedShader r = std::move(result_);
    r.version = v_;
    r.glsl = std::move(out);
    r.floatConstants = ToRanges(usedFloatConstants_);
    r.intConstants = ToRanges(usedIntConstants_);
    r.boolConstants = ToRanges(usedBoolConstants_);
    for (const auto& [slot, type] : usedSamplers_) r.samplers.push_back({static_cast<uint8_t>(slot), type});
    return r;
  }

  // One queued write, split in two so that a flush can put every temporary before the first store.
  struct PendingWrite {
    std::string compute;
    std::string store;
  };
  static constexpr uint32_t kNoSegment = 0xFFFFFFFF;

  const DecodedShader& shader_;
  const TranslateOptions& options_;
  ShaderVersion v_;
  TranslatedShader result_;
  std::string error_;
  std::string main_;
  std::map<uint32_t, std::string> functions_;  // label + 1 -> body; kNoSegment collects code after ret
  // Selects where Line appends.
  uint32_t segment_ = 0;
  int indent_ = 0;
  // Counts open blocks and has to be 0 at each label, at each ret and at the end of the shader.
  int depth_ = 0;
  int loopCounter_ = 0;
  std::vector<std::string> loopVars_;
  // Stays empty between instructions except inside a co-issued group.
  std::vector<PendingWrite> pending_;
  std::map<uint32_t, std::array<uint32_t, 4>> floatDefs_, intDefs_;
  std::map<uint32_t, bool> boolDefs_;
  std::map<uint32_t, SamplerType> samplerTypes_, usedSamplers_;
  std::set<uint32_t> declaredInputs_, readInputs_, texRegs_;
  std::set<uint32_t> usedFloatConstants_, usedIntConstants_, usedBoolConstants_;
  // Highest temporary register named so far; -1 means none, and then no r# is declared.
  int maxTemp_ = -1;
  bool usesA0_ = false;
  bool usesBumpEnv_ = false;
  bool writesPointSize_ = false;
};

}  // namespace

// The decoded shader is a local that lives until Run returns, which satisfies the translator's
// reference to it. A decoding error is passed on unchanged.
TranslateResult TranslateShader(std::span<const uint32_t> tokens, const TranslateOptions& options) {
  DecodeResult decoded = DecodeShader(tokens);
  if (!decoded.shader) return {std::nullopt, decoded.error};
  return Translator(*decoded.shader, options).Run();
}

TranslateResult TranslateShaderBytes(std::span<const uint8_t> bytes, const TranslateOptions& options) {
  const auto tokens = TokensFromBytes(bytes);
  // Tokens are four bytes each, so a size such as 10 bytes is rejected here, before any decoding.
  if (!tokens) return {std::nullopt, "shader file size is not a multiple of four bytes"};
  return TranslateShader(*tokens, options);
}

}  // namespace platform::shader
