/*
 * Turns shader assembly text into a Direct3D 9 token stream. Each call to Assemble builds a fresh
 * Assembler, whose Run walks the source line by line. The first line with content has to be the
 * version, because register names, operand counts and the token layout depend on it. Instructions
 * then append their tokens in source order, while constant and sampler directives only collect
 * entries that Run serialises at the end and inserts right after the version token. Parse errors
 * travel as exceptions that gain a line number in Run and become the error text of the result in
 * Assemble.
 */
#include "ShaderAssembler.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <map>

#include "platform/shader/ShaderBytecode.h"

namespace shaderasm {
namespace {

using namespace platform::shader;

// Thrown by the parse helpers without a position, since they see only a fragment of a line. Run
// adds the line number.
struct AsmError {
  std::string message;
};

// The cast to unsigned char matters: tolower is undefined for negative values, which a plain char
// can hold for non-ASCII bytes.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The result points into the caller's text, so it must not outlive that string.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// substr clamps to the length of s, so a text shorter than the prefix compares unequal instead of
// throwing.
bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// Accepts plain decimal digits that fill the whole text. A sign, a blank, trailing characters as
// in "12x", an empty text or a value beyond 32 bits throws, with the given label in the message.
uint32_t ParseNumber(std::string_view text, std::string_view what) {
  uint32_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
    throw AsmError{"bad " + std::string(what) + " '" + std::string(text) + "'"};
  }
  return v;
}

// Splits operands at top-level commas (commas inside [] belong to the operand).
std::vector<std::string> SplitOperands(std::string_view s) {
  std::vector<std::string> out;
  int bracket = 0;
  std::string cur;
  for (char c : s) {
    if (c == '[') ++bracket;
    if (c == ']') --bracket;
    if (c == ',' && bracket == 0) {
      out.emplace_back(Trim(cur));
      cur.clear();
    } else {
      cur += c;
    }
  }
  // A trailing comma still yields an empty last operand, so "r0," counts as two and fails the
  // operand check, while an empty text yields no operands at all.
  if (!Trim(cur).empty() || !out.empty()) out.emplace_back(Trim(cur));
  return out;
}

// Directive operands: separated by blanks or commas.
std::vector<std::string> SplitWords(std::string_view s) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == ',' || std::isspace(static_cast<unsigned char>(c))) {
      // A run of separators yields no empty words, so "c0, 4" gives "c0" and "4". The clear that
      // follows puts the moved-from string back into a known state.
      if (!cur.empty()) out.push_back(std::move(cur));
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(std::move(cur));
  return out;
}

struct Reg {
  RegType type;
  uint32_t number;
};

// Register names in both stages; a/t and o-names depend on the stage.
Reg ParseRegister(std::string_view name, const ShaderVersion& v) {
  const std::string n = Lower(name);
  // Returns nothing when no digit follows the prefix, so the caller can try the next one. Once a
  // digit is there the name is settled, and a bad rest such as "r1x" throws.
  auto numbered = [&](std::string_view prefix, RegType type) -> std::optional<Reg> {
    if (!StartsWith(n, prefix) || n.size() == prefix.size()) return std::nullopt;
    const std::string_view digits = std::string_view(n).substr(prefix.size());
    if (!std::isdigit(static_cast<unsigned char>(digits[0]))) return std::nullopt;
    return Reg{type, ParseNumber(digits, "register number")};
  };
  // These names carry no number of their own, so they are matched whole before the prefix table,
  // which insists on a digit.
  if (n == "opos") return {RegType::RastOut, 0};
  if (n == "ofog") return {RegType::RastOut, 1};
  if (n == "opts") return {RegType::RastOut, 2};
  if (n == "odepth") return {RegType::DepthOut, 0};
  if (n == "al") return {RegType::Loop, 0};
  if (n == "c") return {RegType::Const, 0};  // c[a0.x + n]
  static const std::pair<std::string_view, RegType> kPrefixes[] = {
      {"od", RegType::AttrOut}, {"ot", RegType::TexCrdOut}, {"oc", RegType::ColorOut}, {"r", RegType::Temp},
      {"v", RegType::Input},    {"c", RegType::Const},      {"i", RegType::ConstInt},  {"b", RegType::ConstBool},
      {"s", RegType::Sampler},  {"p", RegType::Predicate},  {"l", RegType::Label},     {"a", RegType::AddrOrTexture},
      {"t", RegType::AddrOrTexture},
  };
  // The order of the table does not matter: a digit must follow the prefix directly, so a name can
  // match one entry at most.
  for (const auto& [prefix, type] : kPrefixes) {
    // "a" and "t" share one register type, and the stage decides its meaning. Skipping the other
    // stage's letter makes a0 in a pixel shader or t0 in a vertex shader an unknown register.
    if (prefix == "a" && v.IsPixel()) continue;
    if (prefix == "t" && !v.IsPixel()) continue;
    if (auto r = numbered(prefix, type)) return *r;
  }
  throw AsmError{"unknown register '" + std::string(name) + "'"};
}

int ComponentIndex(char c) {
  switch (std::tolower(static_cast<unsigned char>(c))) {
    case 'x': case 'r': return 0;
    case 'y': case 'g': return 1;
    case 'z': case 'b': return 2;
    case 'w': case 'a': return 3;
    default: return -1;
  }
}

// Letters must be in ascending component order without repeats. For example "xzw" sets bits 0, 2
// and 3 and gives 0xD, while "yx" and "xx" throw.
uint32_t ParseMask(std::string_view s) {
  uint32_t mask = 0;
  int last = -1;
  for (char c : s) {
    const int i = ComponentIndex(c);
    if (i < 0 || i <= last) throw AsmError{"bad write mask '." + std::string(s) + "'"};
    mask |= 1u << i;
    last = i;
  }
  return mask;
}

// Packs four two-bit component numbers, the first in the lowest bits. A short swizzle repeats its
// last letter: "xy" is read as x, y, y, y and gives 0x54, and "w" gives 0xFF.
uint32_t ParseSwizzle(std::string_view s) {
  if (s.empty() || s.size() > 4) throw AsmError{"bad swizzle '." + std::string(s) + "'"};
  uint32_t sw = 0;
  for (size_t i = 0; i < 4; ++i) {
    const int c = ComponentIndex(s[std::min(i, s.size() - 1)]);
    if (c < 0) throw AsmError{"bad swizzle '." + std::string(s) + "'"};
    sw |= static_cast<uint32_t>(c) << (2 * i);
  }
  return sw;
}

// Good for one source only: the version, the table and the tokens build up over the lines and are
// not reset.
class Assembler {
public:
  std::vector<uint32_t> Run(std::string_view source) {
    size_t lineNo = 0;
    bool ended = false;
    while (!source.empty()) {
      const size_t nl = source.find('\n');
      std::string_view line = source.substr(0, nl);
      // Without a newline the rest becomes empty, which ends the loop after the last line.
      source = nl == std::string_view::npos ? std::string_view{} : source.substr(nl + 1);
      ++lineNo;
      try {
        if (Line(line)) ended = true;
      } catch (const AsmError& e) {
        // Lines count from 1 and include blank and comment lines, so the number matches what an
        // editor shows.
        throw AsmError{"line " + std::to_string(lineNo) + ": " + e.message};
      }
      if (ended) break;
    }
    if (!version_) throw AsmError{"no shader version line (e.g. vs_1_1)"};
    if (!table_.empty()) {
      const auto ctab = ConstantTable();
      // This has to wait until the whole source is read, because directives may stand on any line
      // after the version. Position 1 is right behind the version token, which Version put first.
      // Without table entries no comment block is written.
      out_.insert(out_.begin() + 1, ctab.begin(), ctab.end());
    }
    // Added whether or not the source has an "end" line.
    out_.push_back(token::kEnd);
    return out_;
  }

private:
  // Reads the version, so it may run only after Version has stored one; Line guarantees that
  // order.
  bool Sm2() const { return version_->major >= 2; }

  // Returns true at "end".
  bool Line(std::string_view line) {
    // Cutting at one marker and then at the other leaves the text before whichever comes first.
    // This also applies to the text of a .creator directive.
    for (std::string_view marker : {"//", ";"}) {
      const size_t p = line.find(marker);
      if (p != std::string_view::npos) line = line.substr(0, p);
    }
    line = Trim(line);
    if (line.empty()) return false;
    if (!version_) {
      Version(line);
      return false;
    }
    bool coIssue = false;
    // A leading plus marks an instruction that is issued together with the one before it; blanks
    // after the plus are allowed.
    if (line.front() == '+') {
      coIssue = true;
      line = Trim(line.substr(1));
    }
    const size_t sp = line.find_first_of(" \t");
    const std::string word = Lower(line.substr(0, sp));
    // The check is needed because substr throws when it starts at npos, as it would for a word
    // without operands.
    const std::string_view rest = sp == std::string_view::npos ? std::string_view{} : Trim(line.substr(sp));
    if (word == "end") return true;
    if (word.front() == '.') {
      // The directive gets the split words and the raw text too, since .creator keeps its blanks.
      // Only the first word was lowercased, so constant names keep their case.
      Directive(word, SplitWords(rest), rest);
      return false;
    }
    Instruction(word, SplitOperands(rest), coIssue);
    return false;
  }

  void Version(std::string_view line) {
    std::string n = Lower(line);
    // Dots become underscores, so "vs.1.1" and "VS_1_1" both pass the check below.
    for (char& c : n) c = c == '.' ? '_' : c;
    ShaderVersion v;
    // The length test comes first and makes the fixed indexes valid. It also limits both version
    // numbers to one digit.
    if (n.size() != 6 || (n[0] != 'v' && n[0] != 'p') || n[1] != 's' || n[2] != '_' || n[4] != '_' ||
        !std::isdigit(static_cast<unsigned char>(n[3])) || !std::isdigit(static_cast<unsigned char>(n[5]))) {
      throw AsmError{"expected a shader version such as vs_1_1 or ps_2_0, got '" + std::string(line) + "'"};
    }
    v.stage = n[0] == 'p' ? ShaderStage::Pixel : ShaderStage::Vertex;
    v.major = n[3] - '0';
    v.minor = n[5] - '0';
    version_ = v;
    out_.push_back(v.Token());
  }

  struct Mnemonic {
    std::string base;
    std::vector<std::string> modifiers;
  };

  // Cuts at each underscore: "mul_x2_sat" gives the base "mul" and the modifiers "x2" and "sat".
  static Mnemonic SplitMnemonic(const std::string& word) {
    Mnemonic m;
    size_t p = word.find('_');
    m.base = word.substr(0, p);
    while (p != std::string::npos) {
      const size_t q = word.find('_', p + 1);
      m.modifiers.push_back(word.substr(p + 1, q == std::string::npos ? std::string::npos : q - p - 1));
      p = q;
    }
    return m;
  }

  void Instruction(const std::string& word, const std::vector<std::string>& ops, bool coIssue) {
    Mnemonic m = SplitMnemonic(word);
    if (m.base == "dcl") return Declaration(m, ops);
    uint32_t control = 0;
    std::string base = m.base;
    // The three texture loads share one opcode and differ in the control field: 0 plain, 1
    // projected, 2 biased.
    if (base == "texld" || base == "texldp" || base == "texldb") {
      control = base == "texldp" ? 1 : base == "texldb" ? 2 : 0;
      base = "tex";
    }
    if (base == "texcrd") base = "texcoord";
    static const std::map<std::string, uint32_t> kCompare = {{"gt", 1}, {"eq", 2}, {"ge", 3}, {"lt", 4}, {"ne", 5}, {"le", 6}};
    uint32_t shift = 0, resultMod = 0;
    for (const auto& mod : m.modifiers) {
      // Comparison suffixes are valid on ifc and breakc alone; on another instruction they fall
      // through and end as an unknown modifier.
      if (auto it = kCompare.find(mod); it != kCompare.end() && (base == "ifc" || base == "breakc")) {
        control = it->second;
      } else if (mod == "sat") {
        resultMod |= kResultSaturate;
      } else if (mod == "pp") {
        resultMod |= kResultPartialPrecision;
      } else if (mod == "centroid") {
        resultMod |= kResultCentroid;
      } else if (mod == "x2" || mod == "x4" || mod == "x8" || mod == "d2" || mod == "d4" || mod == "d8") {
        // The shift is a signed four-bit number, so the divisions are negative: d2 is -1, stored
        // as 15, and d8 is -3, stored as 13.
        static const std::map<std::string, uint32_t> kShift = {{"x2", 1}, {"x4", 2}, {"x8", 3}, {"d2", 15}, {"d4", 14}, {"d8", 13}};
        shift = kShift.at(mod);
      } else {
        throw AsmError{"unknown instruction modifier '_" + mod + "'"};
      }
    }
    const OpcodeInfo* info = FindOpcode(base);
    if (!info) throw AsmError{"unknown instruction '" + base + "'"};

    std::vector<uint32_t> params;
    size_t next = 0;
    // Must run before the operands are indexed below, as it is what proves they exist.
    auto need = [&](size_t count) {
      if (ops.size() != count) {
        throw AsmError{std::string(info->name) + " takes " + std::to_string(count) + " operands, got " +
                       std::to_string(ops.size())};
      }
    };
    if (info->op == Opcode::Def || info->op == Opcode::DefI || info->op == Opcode::DefB) {
      // defb takes a register and one value, def and defi a register and four values.
      need(info->op == Opcode::DefB ? 2 : 5);
      params.push_back(Destination(ops[0], 0, 0));
      for (size_t i = 1; i < ops.size(); ++i) params.push_back(Literal(info->op, ops[i]));
      return Emit(*info, control, coIssue, params);
    }
    const size_t sources = SourceCount(*info);
    need(info->hasDst + sources);
    if (info->hasDst) params.push_back(Destination(ops[next++], shift, resultMod));
    // Source appends to the list itself because one operand can take two tokens when it is
    // addressed relatively.
    for (size_t i = 0; i < sources; ++i) Source(ops[next++], params);
    Emit(*info, control, coIssue, params);
  }

  // The same mnemonic takes different operands by version. Before ps_1_4 a texture load names just
  // its destination, ps_1_4 adds the coordinates, and from version 2 on a sampler follows too.
  // sincos needs two extra operands before version 3.
  size_t SourceCount(const OpcodeInfo& info) const {
    const ShaderVersion& v = *version_;
    switch (info.op) {
      case Opcode::Tex:
        if (v.major >= 2) return 2;
        return v.minor >= 4 ? 1 : 0;
      case Opcode::TexCoord: return v.IsPixel() && v.major == 1 && v.minor >= 4 ? 1 : 0;
      case Opcode::SinCos: return v.major >= 3 ? 1 : 3;
      default: return info.sources;
    }
  }

  void Emit(const OpcodeInfo& info, uint32_t control, bool coIssue, const std::vector<uint32_t>& params) {
    uint32_t t = static_cast<uint32_t>(info.op) | (control << 16);
    // From version 2 on the instruction token holds the number of tokens that follow, which is not
    // the operand count: "mov r0, c[a0.x + 3]" in vs_2_0 stores 3, as the address register has a
    // token of its own. Version 1 leaves the field zero.
    if (Sm2()) t |= static_cast<uint32_t>(params.size()) << 24;
    if (coIssue) t |= token::kCoIssueBit;
    out_.push_back(t);
    out_.insert(out_.end(), params.begin(), params.end());
  }

  // Returns the raw 32 bits to store: 1 or 0 for defb, two's complement for defi, and the IEEE
  // bits for def, so 1.0 becomes 0x3F800000.
  uint32_t Literal(Opcode op, const std::string& text) {
    const std::string_view s = Trim(text);
    if (op == Opcode::DefB) {
      const std::string l = Lower(s);
      if (l == "true") return 1;
      if (l == "false") return 0;
      throw AsmError{"defb needs true or false"};
    }
    if (op == Opcode::DefI) {
      int32_t v = 0;
      const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
      if (ec != std::errc() || end != s.data() + s.size()) throw AsmError{"bad integer '" + std::string(s) + "'"};
      return static_cast<uint32_t>(v);
    }
    // strtof needs a terminated string, which a view does not promise. The end check below refuses
    // leftovers such as "1.0f".
    const std::string copy(s);
    char* end = nullptr;
    const float f = std::strtof(copy.c_str(), &end);
    if (copy.empty() || end != copy.c_str() + copy.size()) throw AsmError{"bad number '" + copy + "'"};
    return std::bit_cast<uint32_t>(f);
  }

  uint32_t RegisterToken(const Reg& r) const { return token::kParamBit | EncodeRegType(static_cast<uint32_t>(r.type)) | r.number; }

  // Without a mask all four components are written. The mask starts at bit 16, the result
  // modifiers at 20 and the shift at 24, so "r1.xy" with _x2 adds 0x00030000 and 0x01000000 to the
  // register token.
  uint32_t Destination(const std::string& text, uint32_t shift, uint32_t resultMod) {
    std::string_view s = Trim(text);
    uint32_t mask = 0xF;
    if (const size_t dot = s.find('.'); dot != std::string_view::npos) {
      mask = ParseMask(s.substr(dot + 1));
      s = s.substr(0, dot);
    }
    const Reg r = ParseRegister(s, *version_);
    return RegisterToken(r) | (mask << 16) | (resultMod << 20) | (shift << 24);
  }

  void Declaration(const Mnemonic& m, const std::vector<std::string>& ops) {
    if (ops.size() != 1) throw AsmError{"dcl takes one register"};
    uint32_t dcl = token::kParamBit;
    if (!m.modifiers.empty()) {
      static const std::map<std::string, uint32_t> kTextures = {{"2d", 2}, {"cube", 3}, {"volume", 4}};
      static const std::map<std::string, uint32_t> kUsages = {
          {"position", 0}, {"blendweight", 1}, {"blendindices", 2}, {"normal", 3},  {"psize", 4},
          {"texcoord", 5}, {"tangent", 6},     {"binormal", 7},     {"tessfactor", 8}, {"positiont", 9},
          {"color", 10},   {"fog", 11},        {"depth", 12},       {"sample", 13}};
      const std::string& name = m.modifiers[0];
      if (auto t = kTextures.find(name); t != kTextures.end()) {
        dcl |= t->second << 27;
      } else {
        // Splits trailing digits off as the usage index: dcl_texcoord3 has usage 5 and index 3,
        // which adds 0x00030005. Without digits the index stays 0.
        size_t digits = name.size();
        while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1]))) --digits;
        const auto u = kUsages.find(name.substr(0, digits));
        if (u == kUsages.end()) throw AsmError{"unknown declaration 'dcl_" + name + "'"};
        dcl |= u->second;
        if (digits < name.size()) dcl |= ParseNumber(std::string_view(name).substr(digits), "usage index") << 16;
      }
    }
    const OpcodeInfo& info = *FindOpcode(static_cast<uint16_t>(Opcode::Dcl));
    Emit(info, 0, false, {dcl, Destination(ops[0], 0, 0)});
  }

  // Source: [-][1-]reg[index][.swizzle][_modifier]
  void Source(const std::string& text, std::vector<uint32_t>& params) {
    std::string_view s = Trim(text);
    bool negate = false, complement = false;
    if (!s.empty() && s.front() == '-') {
      negate = true;
      s = Trim(s.substr(1));
    }
    if (StartsWith(s, "1-")) {
      complement = true;
      s = Trim(s.substr(2));
    }
    // The register (with any [index]) comes first; a .swizzle and an _modifier follow in
    // either order.
    const size_t close = s.find(']');
    // The search starts at the closing bracket because the index may hold a dot itself, as in
    // "c[a0.x + 2].xyz".
    const size_t tail = s.find_first_of("._", close == std::string_view::npos ? 0 : close);
    std::string modifier;
    uint32_t swizzle = kSwizzleIdentity;
    if (tail != std::string_view::npos) {
      std::string_view rest = s.substr(tail);
      s = s.substr(0, tail);
      while (!rest.empty()) {
        // Starting at 1 skips the separator that opens the current part.
        const size_t end = rest.find_first_of("._", 1);
        const std::string_view part = rest.substr(1, end == std::string_view::npos ? std::string_view::npos : end - 1);
        if (rest.front() == '.') swizzle = ParseSwizzle(part);
        else modifier = Lower(part);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
      }
    }
    std::optional<uint32_t> relative;
    const size_t open = s.find('[');
    if (open != std::string_view::npos) {
      if (close == std::string_view::npos || close < open) throw AsmError{"unclosed '['"};
      uint32_t offset = 0;
      // Fills in the offset as well, so it has to run before the source token is built.
      relative = RelativeToken(s.substr(open + 1, close - open - 1), offset);
      const std::string_view base = Trim(s.substr(0, open));
      const Reg r = ParseRegister(base, *version_);
      // The constant part of the index is folded into the register number: "c4[a0.x + 2]" becomes
      // register 6 with the relative bit set.
      params.push_back(SourceToken({r.type, r.number + offset}, swizzle, negate, complement, modifier) | token::kRelativeBit);
      // Version 1 tokens have no place for the address register, so there the relative bit alone
      // marks the access.
      if (Sm2()) params.push_back(*relative);
      return;
    }
    params.push_back(SourceToken(ParseRegister(s, *version_), swizzle, negate, complement, modifier));
  }

  // "a0.x + 9", "aL", "9 + a0.x": the address register token and the constant offset.
  uint32_t RelativeToken(std::string_view inside, uint32_t& offset) {
    std::optional<uint32_t> address;
    size_t start = 0;
    std::string s(inside);
    while (start <= s.size()) {
      const size_t plus = s.find('+', start);
      const std::string_view part = Trim(std::string_view(s).substr(start, plus == std::string::npos ? std::string::npos : plus - start));
      // Parts may come in any order and numbers add up, so "4 + a0.x + 5" gives an offset of 9. An
      // empty part, as after a trailing plus, goes to the register branch and throws there.
      if (!part.empty() && std::isdigit(static_cast<unsigned char>(part[0]))) {
        offset += ParseNumber(part, "offset");
      } else {
        std::string_view reg = part;
        uint32_t component = 0;
        if (const size_t dot = reg.find('.'); dot != std::string_view::npos) {
          // ParseSwizzle puts the first letter in the lowest two bits, and the mask keeps just
          // that one.
          component = ParseSwizzle(reg.substr(dot + 1)) & 3;
          reg = reg.substr(0, dot);
        }
        const std::string l = Lower(reg);
        if (l != "a0" && l != "al") throw AsmError{"relative addressing needs a0 or aL, got '" + std::string(reg) + "'"};
        const RegType type = l == "a0" ? RegType::AddrOrTexture : RegType::Loop;
        // Multiplying by 0x55 copies the two-bit component into all four swizzle fields: w is 3
        // and gives 0xFF.
        address = token::kParamBit | EncodeRegType(static_cast<uint32_t>(type)) | (component * 0x55u) << 16;
      }
      if (plus == std::string::npos) break;
      start = plus + 1;
    }
    // Reached by a purely numeric index such as "c[3]".
    if (!address) throw AsmError{"relative addressing without an address register"};
    return *address;
  }

  // The token has one modifier field, so a minus sign cannot be stored beside a modifier; it
  // selects the negated twin of that modifier instead.
  uint32_t SourceToken(const Reg& r, uint32_t swizzle, bool negate, bool complement, const std::string& modifier) {
    SrcMod mod = SrcMod::None;
    if (complement) {
      if (negate || !modifier.empty()) throw AsmError{"1- combines with no other modifier"};
      mod = SrcMod::Comp;
    } else if (modifier.empty()) {
      mod = negate ? SrcMod::Neg : SrcMod::None;
    } else if (modifier == "bias") {
      mod = negate ? SrcMod::BiasNeg : SrcMod::Bias;
    } else if (modifier == "bx2") {
      mod = negate ? SrcMod::SignNeg : SrcMod::Sign;
    } else if (modifier == "x2") {
      mod = negate ? SrcMod::X2Neg : SrcMod::X2;
    } else if (modifier == "abs") {
      // The divide modifiers below have no negated twin, so a minus sign with them ends in the
      // error branch.
      mod = negate ? SrcMod::AbsNeg : SrcMod::Abs;
    } else if ((modifier == "dz" || modifier == "db") && !negate) {
      mod = SrcMod::Dz;
    } else if ((modifier == "dw" || modifier == "da") && !negate) {
      mod = SrcMod::Dw;
    } else {
      throw AsmError{"unknown source modifier '_" + modifier + "'"};
    }
    return RegisterToken(r) | (swizzle << 16) | (static_cast<uint32_t>(mod) << 24);
  }

  // .constant NAME cN [COUNT] / .sampler NAME sN / .creator TEXT: the constant table the
  // compiler would write, as a comment after the version token.
  void Directive(const std::string& word, const std::vector<std::string>& ops, std::string_view rest) {
    if (word == ".creator") {
      creator_ = std::string(rest);
      return;
    }
    if (word != ".constant" && word != ".sampler") throw AsmError{"unknown directive '" + word + "'"};
    const bool sampler = word == ".sampler";
    if (ops.size() < 2 || ops.size() > (sampler ? 2u : 3u)) throw AsmError{word + " takes a name, a register" + (sampler ? "" : " and a count")};
    const Reg r = ParseRegister(ops[1], *version_);
    if (r.type != (sampler ? RegType::Sampler : RegType::Const)) throw AsmError{word + " needs a " + (sampler ? "s#" : "c#") + " register"};
    // The count is in registers and defaults to one: ".constant World c0 4" covers c0 to c3.
    const uint32_t count = ops.size() == 3 ? ParseNumber(Trim(ops[2]), "register count") : 1;
    table_.push_back({ops[0], sampler, r.number, count});
  }

  struct TableEntry {
    std::string name;
    bool sampler;
    uint32_t reg, count;
  };

  // Lays the table out as bytes: a 28-byte header, 20 bytes per record, then names and type
  // blocks, with offsets counted from the start of the header. With a single constant "World" the
  // name lands at 48 and its type block at 56.
  std::vector<uint32_t> ConstantTable() {
    std::sort(table_.begin(), table_.end(), [](const TableEntry& a, const TableEntry& b) { return a.name < b.name; });
    std::vector<uint8_t> data;
    // Writes by index, not through a pointer, because the buffer grows and may move between
    // writes.
    auto u16 = [&](size_t at, uint32_t v) {
      data[at] = static_cast<uint8_t>(v);
      data[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    auto u32 = [&](size_t at, uint32_t v) {
      u16(at, v & 0xFFFF);
      u16(at + 2, v >> 16);
    };
    // Appends a terminated string and returns where it starts. Padding to a multiple of four keeps
    // the next block aligned and lets the final loop read whole words.
    auto text = [&](const std::string& t) {
      const uint32_t at = static_cast<uint32_t>(data.size());
      data.insert(data.end(), t.begin(), t.end());
      data.push_back(0);
      while (data.size() % 4) data.push_back(0xAB);
      return at;
    };
    constexpr uint32_t kHeader = 28, kRecord = 20;
    // resize fills with zeros, so header and record fields that are not written below stay 0.
    data.resize(kHeader + kRecord * table_.size());
    for (size_t i = 0; i < table_.size(); ++i) {
      const TableEntry& e = table_[i];
      const size_t record = kHeader + kRecord * i;
      u32(record, text(e.name));
      u16(record + 4, e.sampler ? 3 : 2);
      u16(record + 6, e.reg);
      u16(record + 8, e.count);
      const uint32_t type = static_cast<uint32_t>(data.size());
      data.resize(data.size() + 16);
      // sampler2D {OBJECT, SAMPLER2D, 1, 1, 1}; float4 {VECTOR, FLOAT, 1, 4, count}
      u16(type, e.sampler ? 4 : 1);
      u16(type + 2, e.sampler ? 12 : 3);
      u16(type + 4, 1);
      u16(type + 6, e.sampler ? 1 : 4);
      u16(type + 8, e.sampler ? 1 : e.count);
      u32(record + 12, type);
    }
    // Both strings are appended before the header is filled in, since it stores their offsets.
    const uint32_t target = text(version_->Name());
    const uint32_t creator = text(creator_);
    u32(0, kHeader);
    u32(4, creator);
    u32(8, version_->Token());
    u32(12, static_cast<uint32_t>(table_.size()));
    u32(16, kHeader);
    u32(24, target);
    // The length in the comment token counts the four-character code as well, hence the extra 1.
    std::vector<uint32_t> out = {token::kComment | static_cast<uint32_t>(data.size() / 4 + 1) << 16, token::kCtabFourCC};
    for (size_t i = 0; i < data.size(); i += 4) {
      out.push_back(static_cast<uint32_t>(data[i]) | static_cast<uint32_t>(data[i + 1]) << 8 |
                    static_cast<uint32_t>(data[i + 2]) << 16 | static_cast<uint32_t>(data[i + 3]) << 24);
    }
    return out;
  }

  std::vector<TableEntry> table_;
  std::string creator_ = "shaderasm";
  std::optional<ShaderVersion> version_;
  std::vector<uint32_t> out_;
};

}  // namespace

// Failure shows as missing tokens with a message. Only AsmError is caught; other exceptions, such
// as a failed allocation, pass through to the caller.
AssembleResult Assemble(std::string_view source) {
  try {
    return {Assembler().Run(source), {}};
  } catch (const AsmError& e) {
    return {std::nullopt, e.message};
  }
}

std::vector<uint8_t> ToBytes(const std::vector<uint32_t>& tokens) {
  std::vector<uint8_t> bytes;
  bytes.reserve(tokens.size() * 4);
  for (uint32_t t : tokens) {
    // Shifting makes the order independent of the host: 0xFFFE0101 becomes 01 01 FE FF.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(t >> (8 * i)));
  }
  return bytes;
}

}  // namespace shaderasm
