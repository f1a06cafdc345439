/*
 * Answers questions about equipment by item number: which mesh and texture an item wears, which
 * numbers are costumes or mounts, and how a mount is built, scaled and gauged. Item data comes
 * from g_ItemList through a bounds-checked lookup, and the rest from fixed ranges and tables. For
 * mounts the results chain: an item gives a model item, which feeds the scale and the capacity
 * row, and the row gives the capacity. The functions keep no state of their own, and unusable
 * numbers yield zero or empty results in the lookups.
 */
#include "game/characters/look/EquipmentRules.h"

#include <algorithm>

#include "game/core/data/GameTables.h"
#include "game/render/skin/SkinLogOnce.h"

namespace {

// As a signed word this is positive, so the tests for negative words do not catch it and it needs
// its own comparison.
constexpr uint16_t kFiller = 0x5A5A;

bool In(int v, int low, int high) { return v >= low && v <= high; }

// Item 0 means no item and gives null, as do negative numbers and those from kItemCount up.
const ItemListEntry* EntryOf(int item) {
  return item > 0 && item < kItemCount ? &g_ItemList[static_cast<size_t>(item)] : nullptr;
}

// Indexed by the row from MountCapacityIndex. The closing 0 doubles as the answer for rows outside
// the table.
constexpr int32_t kMountCapacity[28] = {7000,  8000,  8000,  7500,  9000,  9000,  10000, 10000, 11000, 11000,
                                        12000, 10000, 10000, 11000, 11000, 12000, 12000, 15000, 12000, 23000,
                                        15000, 25000, 10000, 15000, 20000, 20000, 20000, 0};

}  // namespace

// Negative and filler words become 0, and meshes 49 and 50 share mesh 48. Texture words get no
// such folding.
uint16_t LookMeshWord(int16_t word) {
  if (word < 0 || static_cast<uint16_t>(word) == kFiller) return 0;
  return word == 49 || word == 50 ? 48 : static_cast<uint16_t>(word);
}

uint16_t LookTextureWord(int16_t word) {
  return word < 0 || static_cast<uint16_t>(word) == kFiller ? 0 : static_cast<uint16_t>(word);
}

uint8_t ItemKindByte(int item) {
  const ItemListEntry* e = EntryOf(item);
  return e != nullptr ? static_cast<uint8_t>(e->Look & 0xFF) : 0;
}

LookPart ItemLookPart(int item) {
  const ItemListEntry* e = EntryOf(item);
  if (e == nullptr) return {};
  return {LookMeshWord(e->MeshIndex), LookTextureWord(e->TextureIndex)};
}

bool KeepsHelmPart(int item) { return In(item, 3500, 3502) || item == 3507; }

// Turns a stored entry into an index that is either 0 or inside the item list; a number too large
// is logged and treated as empty.
int RecordItem(const ItemData& entry) {
  if (entry.ItemIndex <= 0) return 0;
  if (entry.ItemIndex >= kItemCount) {
    LogOncePrintf("Record item %d is beyond the item list\r\n", entry.ItemIndex);
    return 0;
  }
  return entry.ItemIndex;
}

bool IsLookWordCostume(int word) { return In(word, 4150, 4200) || In(word, 4300, 4420); }

// Class 29 is left out for 4300 to 4420 only. Item 4200 does not count here, though
// IsLookWordCostume accepts it.
bool UsesCostumeSkin(int costume, int32_t classCode) {
  return In(costume, 4150, 4199) || (In(costume, 4300, 4420) && classCode != 29);
}

bool IsCostumeRange(int costume) { return In(costume, 4150, 4199) || In(costume, 4300, 4420); }

int MountAlias(int item) { return item == 2382 || item == 2383 ? kSpecialMount : item; }

bool IsMountItem(int item) { return In(item, 2360, 2389) || In(item, 2960, 2999) || In(item, 3980, 3998); }

// Listed items have their own models, and the rest are offset by 2045, so 2366 gives 321. Items
// 3980 to 3988 cycle through three models: 3984 gives 342 + 4 % 3 = 343.
int MountModelItem(int a) {
  if (In(a, 3980, 3988)) return 342 + (a - 3980) % 3;
  switch (a) {
    case 2378: return 333;
    case 2387: case 2388: return 336;
    case 2389: return 346;
    case 3989: return 345;
    case 3990: return 334;
    case 3991: return 335;
    case 3992: return 318;
    case 3993: case 3994: return 200;
    case 3995: return 352;
    case 3996: return 389;
    case 3997: return 293;
    case 2960: return 344;
    case 2961: return 345;
    default: return a - 2045;
  }
}

// Tests on a come before those on d, so the listed items win whatever d holds. With d 323 and
// grade 5, part2Mesh is 2 and the grades are 0, 0, 5. The grade is cut to a byte.
MountPartRule MountPartRuleOf(int a, int d, bool special, int grade, uint16_t part0Mesh, uint16_t modelMesh) {
  const auto g = static_cast<uint8_t>(grade);
  MountPartRule r;
  auto grades = [&r](uint8_t g0, uint8_t g1, uint8_t g2) { r.grades[0] = g0, r.grades[1] = g1, r.grades[2] = g2; };
  if (a == 3993 || a == 3997 || a == 3994) {
    grades(12, 12, 0);
    if (a == 3994) r.part01Texture = 8;
  } else if (a == 3995) {
    r.part2Mesh = -1, r.mountType = 59;
  } else if (a == 3996) {
    // all zero
  } else if (In(d, 321, 325)) {
    r.part2Mesh = d - 320, grades(0, 0, g);
  } else if (In(d, 326, 330)) {
    r.part2Mesh = d - 325, grades(0, 0, g);
  } else if (d == 334 || d == 335) {
    r.part2Mesh = modelMesh, grades(g, g, g);
  } else if (In(d, 336, 338) && special) {
    // The special case must precede the plain one for the same range, or it would never be
    // reached.
    r.part2Mesh = 11, r.part01Mesh = 10, grades(0, 0, g);
  } else if (In(d, 336, 338)) {
    r.part2Mesh = part0Mesh, grades(g, g, g);
  } else if (In(d, 339, 341)) {
    r.part2Mesh = part0Mesh + d - 339, grades(g, g, g);
  } else if (d == 342) {
    r.part2Mesh = part0Mesh;
  } else if (d == 343 || d == 345) {
    r.part2Mesh = 11;
    if (d == 345) r.grades[2] = 7;
  } else if (d == 344) {
    r.part2Mesh = 10;
  } else {
    grades(g, g, 0);
  }
  return r;
}

// Model 333 is checked first and stays at 1 whatever its type; types 20, 25 and 29 scale only with
// the listed part meshes.
float MountScaleOf(int32_t mountType, uint16_t part0Mesh, int modelItem) {
  if (modelItem == 333) return 1.0f;
  if (mountType == 28) return 1.45f;
  if (mountType == 25 && part0Mesh == 1) return 1.4f;
  if (mountType == 20 && part0Mesh == 7) return 0.6f;
  if (mountType == 20 && part0Mesh == 0) return 1.3f;
  if (mountType == 29 && part0Mesh == 4) return 1.3f;
  return 1.0f;
}

// Item 2360 has model 315 and so row 0, a capacity of 7000; item 2378 is sent to row 18, 12000.
// Low models are clamped to row 0, but there is no upper limit here: model 352 gives row 37, which
// MountCapacity logs and answers with 0.
int MountCapacityIndex(int item, int modelItem) {
  switch (item) {
    case 2378: return 18;
    case 2379: return 19;
    case 2380: return 21;
    case 2381: case 2387: return 20;
    case 2388: return 21;
    case 2389: return 22;
    default: return std::max(0, modelItem - 315);
  }
}

int32_t MountCapacity(int row) {
  if (row >= 0 && row < 28) return kMountCapacity[row];
  LogOncePrintf("Mount gauge row %d is beyond its table\r\n", row);
  return kMountCapacity[27];
}

// The listed classes get variant 2 unless a costume is worn; otherwise the caller's value passes
// through.
int GetCostumeSkinVariant(int value, int16_t costume, int32_t classCode) {
  const bool twoVariantClass = classCode == 4 || classCode == 8 || classCode == 36 || classCode == 39 ||
                               classCode == 40 || classCode == 60 || classCode == 63;
  return twoVariantClass && !IsCostumeRange(costume) ? 2 : value;
}
