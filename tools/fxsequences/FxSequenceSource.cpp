#include "FxSequenceSource.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>

namespace fxsequences {

namespace {

constexpr int kTextureCount = 512;

FxStep DefaultStep() {
  FxStep step{};
  step.colour = 0xFFFFFF;
  step.drawWhenFaint = 1;
  step.frameCount = 1;
  step.frameDuration = 80;
  return step;
}

// Thrown inside the parser with the message of the line being read.
struct Refusal {
  std::string message;
};

std::vector<std::string_view> Words(std::string_view line) {
  if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const size_t begin = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > begin) words.push_back(line.substr(begin, i - begin));
  }
  return words;
}

int32_t Integer(std::string_view word) {
  int32_t value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size())
    throw Refusal{"'" + std::string(word) + "' is not a whole number"};
  return value;
}

float Number(std::string_view word) {
  float value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
    throw Refusal{"'" + std::string(word) + "' is not a number"};
  return value;
}

uint32_t Colour(std::string_view word) {
  uint32_t value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value, 16);
  if (word.size() != 6 || ec != std::errc() || end != word.data() + word.size())
    throw Refusal{"colour '" + std::string(word) + "' is not six hex digits RRGGBB"};
  return value;
}

// The attributes of a step line: how many values each takes and where they go.
struct Attribute {
  size_t arity;
  std::function<void(FxStep&, const std::vector<std::string_view>&)> set;
};

const std::map<std::string_view, Attribute>& Attributes() {
  using V = const std::vector<std::string_view>&;
  static const std::map<std::string_view, Attribute> attributes = {
      {"size", {2, [](FxStep& s, V v) { s.sizeAcross = Number(v[0]), s.sizeUp = Number(v[1]); }}},
      {"growth", {2, [](FxStep& s, V v) { s.growthAcross = Number(v[0]), s.growthUp = Number(v[1]); }}},
      {"at", {3, [](FxStep& s, V v) { s.forward = Number(v[0]), s.height = Number(v[1]), s.side = Number(v[2]); }}},
      {"motion", {4, [](FxStep& s, V v) {
         s.motionMode = Integer(v[0]);
         s.motionHeight = Number(v[1]), s.motionRadius = Number(v[2]), s.motionFrequency = Number(v[3]);
       }}},
      {"velocity", {3, [](FxStep& s, V v) {
         s.motionForward = Number(v[0]), s.motionUp = Number(v[1]), s.motionSide = Number(v[2]);
       }}},
      {"angle", {2, [](FxStep& s, V v) { s.angle = Number(v[0]), s.angleMode = Integer(v[1]); }}},
      {"spin", {1, [](FxStep& s, V v) { s.spinPeriod = Integer(v[0]); }}},
      {"colour", {1, [](FxStep& s, V v) { s.colour = Colour(v[0]); }}},
      {"curve", {1, [](FxStep& s, V v) { s.colourCurve = Integer(v[0]); }}},
      {"anchor", {1, [](FxStep& s, V v) { s.anchorBottom = Integer(v[0]); }}},
      {"faint", {1, [](FxStep& s, V v) { s.drawWhenFaint = Integer(v[0]); }}},
      {"grid", {1, [](FxStep& s, V v) { s.gridCells = Integer(v[0]); }}},
      {"frames", {2, [](FxStep& s, V v) { s.frameCount = Integer(v[0]), s.frameDuration = Integer(v[1]); }}},
  };
  return attributes;
}

int32_t Kind(std::string_view word) {
  if (word == "billboard") return kStepBillboard;
  if (word == "flat") return kStepFlat;
  if (word == "decal") return kStepDecal;
  throw Refusal{"unknown step kind '" + std::string(word) + "' (billboard, flat or decal)"};
}

FxStep Step(const std::vector<std::string_view>& words) {
  if (words.size() < 4) throw Refusal{"a step needs its kind, time, texture and life"};
  FxStep step = DefaultStep();
  step.kind = Kind(words[0]);
  step.time = Integer(words[1]);
  step.texture = Integer(words[2]);
  step.life = Integer(words[3]);
  if (step.time < 0) throw Refusal{"time " + std::to_string(step.time) + " is before the start"};
  if (step.texture < 0 || step.texture >= kTextureCount)
    throw Refusal{"texture " + std::to_string(step.texture) + " is outside 0..511"};
  for (size_t i = 4; i < words.size();) {
    const auto found = Attributes().find(words[i]);
    if (found == Attributes().end()) throw Refusal{"unknown attribute '" + std::string(words[i]) + "'"};
    const Attribute& attribute = found->second;
    if (i + attribute.arity >= words.size())
      throw Refusal{"'" + std::string(words[i]) + "' takes " + std::to_string(attribute.arity) + " values"};
    const std::vector<std::string_view> values(words.begin() + static_cast<long>(i) + 1,
                                               words.begin() + static_cast<long>(i + 1 + attribute.arity));
    attribute.set(step, values);
    i += 1 + attribute.arity;
  }
  return step;
}

class Parser {
public:
  void Line(const std::vector<std::string_view>& words) {
    if (words.empty()) return;
    if (words[0] == "sequence") return Header(words);
    if (definitions_.empty()) throw Refusal{"a step before the first 'sequence' line"};
    const FxStep step = Step(words);
    Definition& current = definitions_.back();
    if (!current.steps.empty() && step.time < current.steps.back().time)
      throw Refusal{"time " + std::to_string(step.time) + " comes before the step above (" +
                    std::to_string(current.steps.back().time) + "): steps go in ascending time"};
    if (current.steps.size() == declared_) throw Refusal{"more steps than the " + std::to_string(declared_) + " declared"};
    current.steps.push_back(step);
  }
  std::vector<Definition> Finish() {
    CloseDefinition();
    return std::move(definitions_);
  }
  int headerLine = 0;  // where the definition being read started

private:
  void Header(const std::vector<std::string_view>& words) {
    if (words.size() != 6 || words[2] != "flag" || words[4] != "steps")
      throw Refusal{"a definition starts 'sequence ID flag 0|1 steps COUNT'"};
    CloseDefinition();
    const int32_t id = Integer(words[1]);
    if (id != static_cast<int32_t>(definitions_.size()))
      throw Refusal{"sequence " + std::string(words[1]) + " where " + std::to_string(definitions_.size()) + " comes next"};
    const int32_t flag = Integer(words[3]), count = Integer(words[5]);
    if (flag != 0 && flag != 1) throw Refusal{"flag must be 0 or 1"};
    if (count < 1) throw Refusal{"a definition has at least one step"};
    definitions_.push_back({flag, {}});
    declared_ = static_cast<size_t>(count);
  }
  void CloseDefinition() {
    if (definitions_.empty() || definitions_.back().steps.size() == declared_) return;
    throw Refusal{"sequence " + std::to_string(definitions_.size() - 1) + " declares " + std::to_string(declared_) +
                  " steps and has " + std::to_string(definitions_.back().steps.size())};
  }
  std::vector<Definition> definitions_;
  size_t declared_ = 0;
};

std::string Float(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  std::string s = text;
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s + "f";
}

}  // namespace

ParseResult Parse(std::string_view text) {
  Parser parser;
  int number = 0;
  try {
    size_t begin = 0;
    while (begin <= text.size()) {
      const size_t end = std::min(text.find('\n', begin), text.size());
      ++number;
      parser.Line(Words(text.substr(begin, end - begin)));
      begin = end + 1;
    }
    number = 0;  // the closing check speaks of the last definition, not a line
    std::vector<Definition> definitions = parser.Finish();
    if (definitions.empty()) return {std::nullopt, "no definitions"};
    return {std::move(definitions), {}};
  } catch (const Refusal& refusal) {
    return {std::nullopt, number > 0 ? "line " + std::to_string(number) + ": " + refusal.message : refusal.message};
  }
}

std::string WriteTable(const std::vector<Definition>& definitions, std::string_view sourceName) {
  std::ostringstream out;
  out << "// Made by ryn-fxsequences from " << sourceName << "; do not edit.\n"
      << "#include \"game/effects/sequences/FxSequenceDef.h\"\n\nnamespace {\n\n";
  size_t total = 0;
  for (const Definition& d : definitions) total += d.steps.size();
  out << "constexpr FxStep kSteps[" << total << "] = {\n";
  for (size_t id = 0; id < definitions.size(); ++id) {
    out << "    // " << id << "\n";
    for (const FxStep& s : definitions[id].steps) {
      char colour[16];
      std::snprintf(colour, sizeof colour, "0x%06Xu", s.colour);
      out << "    {" << s.kind << ", " << s.time << ", " << s.texture << ", " << s.life << ", " << Float(s.sizeAcross)
          << ", " << Float(s.sizeUp) << ", " << Float(s.growthAcross) << ", " << Float(s.growthUp) << ", "
          << Float(s.forward) << ", " << Float(s.height) << ", " << Float(s.side) << ", " << s.motionMode << ", "
          << Float(s.motionHeight) << ", " << Float(s.motionRadius) << ", " << Float(s.motionFrequency) << ", "
          << Float(s.motionForward) << ", " << Float(s.motionUp) << ", " << Float(s.motionSide) << ", "
          << Float(s.angle) << ", " << s.spinPeriod << ", " << colour << ", " << s.colourCurve << ", "
          << s.anchorBottom << ", " << s.drawWhenFaint << ", " << s.angleMode << ", " << s.gridCells << ", "
          << s.frameCount << ", " << s.frameDuration << "},\n";
    }
  }
  out << "};\n\n}  // namespace\n\nconst FxSequenceDef g_FxSequenceDefs[kFxSequenceDefCount] = {\n";
  size_t first = 0;
  for (const Definition& d : definitions) {
    out << "    {kSteps + " << first << ", " << d.steps.size() << ", " << d.flag << "},\n";
    first += d.steps.size();
  }
  out << "};\n";
  return out.str();
}

}  // namespace fxsequences
