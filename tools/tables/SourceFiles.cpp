/*
 * Turns a readable text source into the bytes of one table file. BuildTable has the text split
 * into SourceLine entries, and Build picks a branch by kind, converts words and fields to the
 * record types of TableWriters and hands them to the matching writer. Errors travel as exceptions,
 * most with the source line number in the text, and BuildTable turns them into a false return with
 * a message.
 */
#include "SourceFiles.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace tables {
namespace {

// Base 0 lets the prefix choose the radix: "0x1F" gives 31, "010" gives 8 and "10" gives 10.
long Number(const std::string& text, int line) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 0);
  // An empty text leaves end on the terminator just as a full parse does, so it needs its own
  // test; for "12a" end stops at the 'a' and the text is refused.
  if (text.empty() || *end) throw std::runtime_error("line " + std::to_string(line) + ": not a number: " + text);
  return v;
}

// A short line raises an error with its number here instead of reading past the vector. The
// returned reference lives as long as l.
const std::string& Word(const SourceLine& l, size_t i) {
  if (i >= l.words.size()) throw std::runtime_error("line " + std::to_string(l.number) + ": too few values");
  return l.words[i];
}

// The rest of the line after the first `skip` words, as one text.
std::string Tail(const SourceLine& l, size_t skip) {
  std::string text;
  for (size_t i = skip; i < l.words.size(); ++i) text += (text.empty() ? "" : " ") + l.words[i];
  return text;
}

// The index is the first word; the rest comes from the fields in their order, so a repeated key
// overwrites the earlier value, except effect, which appends.
ItemSpec ItemFrom(const SourceLine& l) {
  ItemSpec item;
  item.index = static_cast<int>(Number(Word(l, 0), l.number));
  for (const auto& [key, value] : l.fields) {
    // Name and effect are taken before the numeric conversion below, which would refuse their
    // text.
    if (key == "name") { item.name = value; continue; }
    if (key == "effect") {
      const auto colon = value.find(':');
      if (colon == std::string::npos) throw std::runtime_error("line " + std::to_string(l.number) + ": effect needs code:value");
      item.effects.emplace_back(static_cast<int16_t>(Number(value.substr(0, colon), l.number)),
                                static_cast<int16_t>(Number(value.substr(colon + 1), l.number)));
      continue;
    }
    // The value is converted before the key is looked up, so an unknown key with a non-numeric
    // value is reported as "not a number".
    const long v = Number(value, l.number);
    if (key == "mesh") item.mesh = static_cast<int16_t>(v);
    else if (key == "texture") item.texture = static_cast<int16_t>(v);
    else if (key == "level") item.level = static_cast<int16_t>(v);
    else if (key == "req22") item.req22 = static_cast<int16_t>(v);
    else if (key == "req23") item.req23 = static_cast<int16_t>(v);
    else if (key == "req24") item.req24 = static_cast<int16_t>(v);
    else if (key == "req25") item.req25 = static_cast<int16_t>(v);
    else if (key == "price") item.price = static_cast<int32_t>(v);
    else if (key == "class") item.itemClass = static_cast<int16_t>(v);
    else if (key == "mask") item.positionMask = static_cast<uint32_t>(v);
    else if (key == "look") item.look = static_cast<int16_t>(v);
    else throw std::runtime_error("line " + std::to_string(l.number) + ": unknown item field " + key);
  }
  return item;
}

// Skill fields by name: the word offsets of the skill record.
int SkillWord(const std::string& key, int line) {
  // The number in a wordNN name is a byte offset, four times the index beside it: word28 is word
  // 7. Words 13 and 15 have no name here, so a source cannot set them.
  static const std::pair<const char*, int> kWords[] = {
      {"learn", 0},   {"target", 1},  {"mana", 2},     {"delay", 3},       {"range", 4},
      {"kind", 5},    {"base", 6},    {"word28", 7},   {"word32", 8},      {"word36", 9},
      {"base2", 10},  {"word44", 11}, {"effects", 12}, {"effects2", 14},   {"word64", 16},
      {"word68", 17}, {"aggressive", 18}, {"targets", 19}, {"word80", 20}, {"word84", 21},
      {"passive", 22}};
  for (const auto& [name, word] : kWords)
    if (key == name) return word;
  throw std::runtime_error("line " + std::to_string(line) + ": unknown skill field " + key);
}

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<uint8_t> Build(const std::string& kind, const std::vector<SourceLine>& lines) {
  if (kind == "items") {
    std::vector<ItemSpec> items;
    for (const auto& l : lines) items.push_back(ItemFrom(l));
    return WriteItemList(items);
  }
  if (kind == "strings") {
    std::map<int, std::string> texts;
    // A number given twice keeps the later text, as the map holds one entry for it.
    for (const auto& l : lines) texts[static_cast<int>(Number(Word(l, 0), l.number))] = Tail(l, 1);
    return WriteStrDef(texts);
  }
  if (kind == "names") {
    std::vector<std::pair<int32_t, std::string>> names;
    for (const auto& l : lines) names.emplace_back(static_cast<int32_t>(Number(Word(l, 0), l.number)), Tail(l, 1));
    return WriteItemNames(names);
  }
  if (kind == "servers" || kind == "servers-text") {
    std::vector<ServerSpec> servers;
    for (const auto& l : lines)
      servers.push_back({static_cast<int>(Number(Word(l, 0), l.number)), static_cast<int>(Number(Word(l, 1), l.number)), Word(l, 2)});
    return kind == "servers" ? WriteServerListBin(servers) : Bytes(WriteServerListText(servers));
  }
  if (kind == "skills") {
    std::map<int, SkillWords> skills;
    for (const auto& l : lines) {
      // operator[] creates the skill on first sight, so several lines with one number add up to
      // one record, and a word set twice keeps the later value.
      SkillWords& words = skills[static_cast<int>(Number(Word(l, 0), l.number))];
      for (const auto& [key, value] : l.fields) words[SkillWord(key, l.number)] = static_cast<int32_t>(Number(value, l.number));
    }
    return WriteSkillData(skills);
  }
  if (kind == "prices") {
    std::vector<std::pair<int32_t, int32_t>> prices;
    for (const auto& l : lines)
      prices.emplace_back(static_cast<int32_t>(Number(Word(l, 0), l.number)), static_cast<int32_t>(Number(Word(l, 1), l.number)));
    return WriteItemPrices(prices);
  }
  if (kind == "icons") {
    std::map<int, uint32_t> icons;
    for (const auto& l : lines) icons[static_cast<int>(Number(Word(l, 0), l.number))] = static_cast<uint32_t>(Number(Word(l, 1), l.number));
    return WriteItemIcons(icons);
  }
  if (kind == "help") {  // <item> <RRGGBB> <text>: lines of one item follow each other
    std::vector<HelpSpec> items;
    for (const auto& l : lines) {
      const int index = static_cast<int>(Number(Word(l, 0), l.number));
      // A new block starts when the number differs from the line before: 5, 5, 7, 5 gives three
      // blocks, the last one for 5 again.
      if (items.empty() || items.back().index != index) items.push_back({index, {}});
      items.back().lines.emplace_back(static_cast<uint32_t>(std::strtoul(Word(l, 1).c_str(), nullptr, 16)), Tail(l, 2));
    }
    return Bytes(WriteItemHelp(items));
  }
  if (kind == "mix") {  // "record <index> <value> <name>", then up to 9 "line <code> <text>"
    std::vector<MixSpec> records;
    for (const auto& l : lines) {
      if (Word(l, 0) == "record") {
        records.push_back({Tail(l, 3), static_cast<int>(Number(Word(l, 1), l.number)), static_cast<int>(Number(Word(l, 2), l.number)), {}});
      } else if (Word(l, 0) == "line" && !records.empty() && records.back().lines.size() < 9) {
        // Lines attach to the latest record, so one before any record, or a tenth within a record,
        // falls to the error below.
        records.back().lines.emplace_back(static_cast<uint16_t>(std::strtoul(Word(l, 1).c_str(), nullptr, 16)), Tail(l, 2));
      } else {
        throw std::runtime_error("line " + std::to_string(l.number) + ": expected a record or one of its 9 lines");
      }
    }
    return Bytes(WriteMixHelp(records));
  }
  if (kind == "attributes") {  // <x0> <z0> <x1> <z1> <bits>, world cells
    std::vector<AttributeArea> areas;
    for (const auto& l : lines) {
      AttributeArea a;
      a.x0 = static_cast<int>(Number(Word(l, 0), l.number));
      a.z0 = static_cast<int>(Number(Word(l, 1), l.number));
      a.x1 = static_cast<int>(Number(Word(l, 2), l.number));
      a.z1 = static_cast<int>(Number(Word(l, 3), l.number));
      a.bits = static_cast<uint8_t>(Number(Word(l, 4), l.number));
      areas.push_back(a);
    }
    return WriteAttributeMap(areas);
  }
  throw std::runtime_error("unknown table kind " + kind);
}

}  // namespace

// Blank lines and lines whose first visible character is '#' yield no entry but still count, so
// the numbers in messages match the source. A '#' further along is ordinary text.
std::vector<SourceLine> ReadSourceLines(const std::string& text) {
  std::vector<SourceLine> lines;
  std::istringstream in(text);
  std::string raw;
  for (int number = 1; std::getline(in, raw); ++number) {
    // getline leaves the '\r' of a CRLF ending, which would otherwise stick to the last word and
    // make a number fail to parse.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    const size_t first = raw.find_first_not_of(" \t");
    if (first == std::string::npos || raw[first] == '#') continue;
    SourceLine line;
    line.number = number;
    size_t i = first;
    while (i < raw.size()) {
      if (raw[i] == ' ' || raw[i] == '\t') { ++i; continue; }
      size_t end = raw.find_first_of(" \t", i);
      const size_t equals = raw.find('=', i);
      // The '=' must lie before the next blank; without that test a plain word would swallow the
      // field after it.
      if (equals != std::string::npos && equals < std::min(end, raw.size())) {
        std::string key = raw.substr(i, equals - i), value;
        // For name="Long Sword" the token ends at the closing quote, not at the blank, so end
        // moves past the quote and scanning resumes there.
        if (equals + 1 < raw.size() && raw[equals + 1] == '"') {
          const size_t close = raw.find('"', equals + 2);
          if (close == std::string::npos) throw std::runtime_error("line " + std::to_string(number) + ": unclosed quote");
          value = raw.substr(equals + 2, close - equals - 2);
          end = close + 1;
        } else {
          value = raw.substr(equals + 1, end == std::string::npos ? std::string::npos : end - equals - 1);
        }
        line.fields.emplace_back(std::move(key), std::move(value));
      } else {
        line.words.push_back(raw.substr(i, end == std::string::npos ? std::string::npos : end - i));
      }
      i = end == std::string::npos ? raw.size() : end;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

bool BuildTable(const std::string& kind, const std::string& source, std::vector<uint8_t>& out, std::string& error) {
  try {
    // out is assigned after Build has returned, so a failed build leaves the caller's buffer as it
    // was.
    out = Build(kind, ReadSourceLines(source));
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

}  // namespace tables
