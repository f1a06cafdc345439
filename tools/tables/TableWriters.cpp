/*
 * Lays out data tables as bytes, or as text for the help tables and one form of the server list.
 * Binary writers with a fixed record count allot the whole buffer first and place a record at its
 * index times the record size; the others append in the given order. Masking or scrambling, where
 * a format has it, comes after the plain values are in. SaveFile is a separate step that puts a
 * result on disk.
 */
#include "TableWriters.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "common/ByteWriter.h"
#include "game/core/data/DataFormat.h"

namespace tables {
namespace {

constexpr int kItems = 6500, kItemRecord = 156, kStrDefEntries = 2000, kStrDefEntry = 128;
constexpr int kSkills = 248, kSkillRecord = 104, kServerGroups = 10, kServerSlots = 11;

// XOR undoes itself, so a second call would restore the plain bytes: a buffer passes here once,
// after its records are written.
void Mask(std::vector<uint8_t>& bytes) {
  for (auto& b : bytes) b ^= dataformat::kTableMask;
}

int16_t OrMarker(int16_t v) { return v < 0 ? dataformat::kNoValueMarker : v; }

void PutU16(std::vector<uint8_t>& out, size_t at, int16_t v) {
  out[at] = static_cast<uint8_t>(v);
  out[at + 1] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
}
void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Needs an index within 0..6499, which WriteItemList checks. Bytes it does not touch, such as
// 68..69, 134..135 and 144 onwards, keep the filler.
void PutItem(std::vector<uint8_t>& file, const ItemSpec& item) {
  const size_t at = static_cast<size_t>(item.index) * kItemRecord;
  // 63 bytes leave room for the terminator, which is written by hand because the record holds
  // filler behind the name.
  const size_t nameBytes = std::min<size_t>(item.name.size(), 63);
  std::memcpy(&file[at], item.name.data(), nameBytes);
  file[at + nameBytes] = 0;
  PutU16(file, at + 64, OrMarker(item.mesh));
  PutU16(file, at + 66, OrMarker(item.texture));
  const int16_t fields[] = {item.level, item.req22, item.req23, item.req24, item.req25};
  for (int i = 0; i < 5; ++i) PutU16(file, at + 70 + 2 * i, fields[i]);
  for (size_t i = 0; i < 12; ++i) {
    // Unused effect slots get explicit zeros rather than filler, and effects past the twelfth are
    // dropped. Effect 3 goes to offsets 92 and 94.
    const auto effect = i < item.effects.size() ? item.effects[i] : std::pair<int16_t, int16_t>{0, 0};
    PutU16(file, at + 80 + 4 * i, effect.first);
    PutU16(file, at + 82 + 4 * i, effect.second);
  }
  PutU32(file, at + 128, static_cast<uint32_t>(item.price));
  PutU16(file, at + 132, item.itemClass);
  PutU32(file, at + 136, item.positionMask);
  PutU16(file, at + 142, item.look);
}

}  // namespace

std::vector<uint8_t> WriteItemList(const std::vector<ItemSpec>& items) {
  std::vector<uint8_t> file(static_cast<size_t>(kItems) * kItemRecord, dataformat::kItemFiller);
  // Items outside the index range are skipped without an error.
  for (const ItemSpec& item : items)
    if (item.index >= 0 && item.index < kItems) PutItem(file, item);
  Mask(file);
  return file;
}

std::vector<uint8_t> WriteStrDef(const std::map<int, std::string>& texts) {
  std::vector<uint8_t> file(static_cast<size_t>(kStrDefEntries) * kStrDefEntry, 0);
  for (const auto& [n, text] : texts) {
    if (n < 0 || n >= kStrDefEntries) continue;
    // At most 127 bytes are copied, so the last byte of the 128-byte entry is still zero when the
    // mask is applied.
    std::memcpy(&file[static_cast<size_t>(n) * kStrDefEntry], text.data(), std::min<size_t>(text.size(), 127));
  }
  Mask(file);
  // The check value covers the masked bytes and is itself stored unmasked, so it is computed after
  // Mask and before the buffer grows from 256000 to 256004 bytes.
  const uint32_t check = dataformat::StrDefCheckValue(file.data(), file.size());
  file.resize(file.size() + 4);
  PutU32(file, file.size() - 4, check);
  return file;
}

std::vector<uint8_t> WriteItemNames(const std::vector<std::pair<int32_t, std::string>>& names) {
  tools::ByteWriter w;
  for (const auto& [index, name] : names) {
    w.I32(index);
    uint8_t stored[64] = {};
    std::memcpy(stored, name.data(), std::min<size_t>(name.size(), 64));
    // The offsets go onto the first 62 bytes, zero padding included, and wrap at 256; the last two
    // bytes are stored as they are. A name of 64 bytes or more has no terminator.
    for (size_t j = 0; j < 62; ++j) stored[j] = static_cast<uint8_t>(stored[j] + dataformat::ItemNameOffset(j));
    w.Raw(stored, sizeof stored);
  }
  return w.Bytes();
}

std::vector<uint8_t> WriteServerListBin(const std::vector<ServerSpec>& servers) {
  std::vector<uint8_t> file(static_cast<size_t>(kServerGroups) * kServerSlots * 64, 0);
  for (const ServerSpec& s : servers) {
    if (s.group < 0 || s.group >= kServerGroups || s.slot < 0 || s.slot >= kServerSlots) continue;
    // Group 2, slot 3 is entry 2 * 11 + 3 = 25 and starts at byte 1600.
    std::memcpy(&file[static_cast<size_t>(s.group * kServerSlots + s.slot) * 64], s.address.data(),
                std::min<size_t>(s.address.size(), 63));
  }
  const auto key = dataformat::ServerListKey();
  // The key runs backwards through an entry: byte 0 gets key[63] and byte 63 gets key[0]. The sum
  // wraps at 256, and empty slots are scrambled too.
  for (size_t i = 0; i < file.size(); ++i) file[i] = static_cast<uint8_t>(file[i] + key[63 - i % 64]);
  return file;
}

std::string WriteServerListText(const std::vector<ServerSpec>& servers) {
  std::string text = "# group slot address\n";
  for (const ServerSpec& s : servers)
    text += std::to_string(s.group) + " " + std::to_string(s.slot) + " " + s.address + "\n";
  return text;
}

std::vector<uint8_t> WriteSkillData(const std::map<int, SkillWords>& skills) {
  std::vector<uint8_t> file(static_cast<size_t>(kSkills) * kSkillRecord + 4, 0);
  for (const auto& [n, words] : skills) {
    if (n < 0 || n >= kSkills) continue;
    // Word 12 of skill 2 lands at byte 2 * 104 + 4 * 12 = 256; word numbers outside 0..25 are
    // skipped.
    for (const auto& [word, value] : words)
      if (word >= 0 && word < kSkillRecord / 4) PutU32(file, static_cast<size_t>(n) * kSkillRecord + 4 * word, static_cast<uint32_t>(value));
  }
  // The trailing word is cut off before masking and put back after it, so it stays zero in the
  // file.
  file.resize(file.size() - 4);
  Mask(file);
  file.resize(file.size() + 4, 0);
  return file;
}

std::vector<uint8_t> WriteItemPrices(const std::vector<std::pair<int32_t, int32_t>>& prices) {
  tools::ByteWriter w;
  for (const auto& [index, price] : prices) w.I32(index).I32(price);
  return w.Bytes();
}

std::vector<uint8_t> WriteMixList(const std::vector<MixRecipeSpec>& recipes,
                                  const std::vector<MixCategorySpec>& categories) {
  constexpr size_t kRecipe = 2656, kCategory = 64, kCount = 100;
  std::vector<uint8_t> file(kCount * (kRecipe + kCategory), 0);
  const auto put = [&](size_t at, const tools::ByteWriter& w) {
    std::copy(w.Bytes().begin(), w.Bytes().end(), file.begin() + static_cast<std::ptrdiff_t>(at));
  };
  for (const MixRecipeSpec& r : recipes) {
    tools::ByteWriter w;
    // A recipe fills 96 of its 2656 bytes: 12 of keys, 2 of result, 12 of effects, 2 of packet
    // type, 64 of ingredients and 4 of price. The rest stays zero.
    w.I32(r.keys[0]).I32(r.keys[1]).I32(r.keys[2]).I16(r.result);
    for (size_t i = 0; i < 3; ++i) {
      const auto effect = i < r.resultEffects.size() ? r.resultEffects[i] : std::pair<uint8_t, uint8_t>{};
      w.Zeros(2).U8(effect.first).U8(effect.second);
    }
    w.U16(r.packetType);
    for (size_t j = 0; j < 8; ++j) {
      const auto ingredient = j < r.ingredients.size() ? r.ingredients[j] : std::pair<int32_t, int32_t>{};
      w.I32(ingredient.first).I32(ingredient.second);
    }
    w.U32(r.price);
    put(static_cast<size_t>(r.index) * kRecipe, w);
  }
  for (const MixCategorySpec& c : categories) {
    tools::ByteWriter w;
    // These writes must total 64 bytes, or put would run into the next category: 10 + 12 for the
    // rules + 2 + 24 for the ranges + 16.
    w.U32(c.nameEntry).U32(c.amount).I16(c.templateIndex);
    for (size_t i = 0; i < 3; ++i) {
      const auto rule = i < c.templateRules.size() ? c.templateRules[i] : std::pair<uint8_t, uint8_t>{};
      w.U8(rule.first).U8(rule.second).Zeros(2);
    }
    w.Zeros(2);
    for (const auto& range : c.ranges) w.U32(range[0]).U32(range[1]);
    w.U32(c.ability112[0]).U32(c.ability112[1]).U32(c.slotMask[0]).U32(c.slotMask[1]);
    put(kCount * kRecipe + static_cast<size_t>(c.index) * kCategory, w);
  }
  return file;
}

std::vector<uint8_t> WriteItemIcons(const std::map<int, uint32_t>& icons) {
  std::vector<uint8_t> file(static_cast<size_t>(kItems) * 4, 0);
  for (const auto& [index, icon] : icons)
    if (index >= 0 && index < kItems) PutU32(file, static_cast<size_t>(index) * 4, icon);
  return file;
}

std::string WriteItemHelp(const std::vector<HelpSpec>& items) {
  std::string text;
  char colour[16];
  for (const HelpSpec& item : items) {
    text += std::to_string(item.index) + "\n";
    for (const auto& [rgb, line] : item.lines) {
      // The mask holds the colour to six digits, so nine characters and the terminator fit the
      // buffer.
      std::snprintf(colour, sizeof colour, "%06X   ", rgb & 0xFFFFFF);
      text += colour + line + "\n";
    }
  }
  return text;
}

std::string WriteMixHelp(const std::vector<MixSpec>& records) {
  std::string text;
  char code[16];
  for (const MixSpec& r : records) {
    text += r.name + " " + std::to_string(r.index) + " " + std::to_string(r.value) + "\n";
    // A record takes ten lines of output whatever it holds: missing lines are written as code
    // 000000 with no text.
    for (size_t k = 0; k < 9; ++k) {
      const auto line = k < r.lines.size() ? r.lines[k] : std::pair<uint16_t, std::string>{0, ""};
      std::snprintf(code, sizeof code, "%06X   ", line.first);
      text += code + line.second + "\n";
    }
  }
  return text;
}

std::vector<uint8_t> WriteAttributeMap(const std::vector<AttributeArea>& areas) {
  constexpr int kSide = 1024;
  std::vector<uint8_t> file(static_cast<size_t>(kSide) * kSide, 0);
  // World cells are divided by 4 to reach map bytes, so x from 5 to 9 covers columns 1 and 2.
  // Overlapping areas combine through the OR, and cells beyond 4095 are cut off.
  for (const AttributeArea& a : areas)
    for (int z = std::max(a.z0, 0) / 4; z <= a.z1 / 4 && z < kSide; ++z)
      for (int x = std::max(a.x0, 0) / 4; x <= a.x1 / 4 && x < kSide; ++x)
        file[static_cast<size_t>(z) * kSide + static_cast<size_t>(x)] |= a.bits;
  return file;
}

bool SaveFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  // Binary mode keeps a byte of value 10 from being expanded to CR LF on Windows.
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool SaveFile(const std::string& path, const std::string& text) {
  return SaveFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace tables
