/*
 * Turns a skin's prefix, a part index and a look pair into a mesh name and a texture name.
 * BuildPartNames composes both, puts the texture through the rename rules, and then lets a costume
 * edit or replace the pair. Costume outfits come from tables searched in a fixed order, with a
 * counter of 1 to 6 choosing the part. The counter belongs to the caller and moves on by one for
 * each outfit name pair handed out, so the parts of one model must be named one after another with
 * the same counter.
 */
#include "game/render/skin/SkinPartNames.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace {

bool StartsWith(const std::string& text, const char* start) { return text.rfind(start, 0) == 0; }

// A result over 255 characters is cut, which still leaves it longer than both part name limits, so
// BuildPartNames refuses it.
std::string Format(const char* format, const std::string& prefix, int a, int b) {
  char name[256];
  std::snprintf(name, sizeof name, format, prefix.c_str(), a, b);
  return name;
}

// "mesh\ch" + race + part + look + extension, the names of the character costumes.
std::string CostumeName(int race, int part, int look, const char* extension) {
  char name[64];
  std::snprintf(name, sizeof name, "mesh\\ch%02d%02d%02d%s", race, part, look, extension);
  return name;
}

// Sets the characters that many places before the end of the name.
void SetFromEnd(std::string& name, std::initializer_list<std::pair<size_t, char>> places) {
  // Places count from 1 at the last character. In "mesh\ch020415.rnt" places 6 and 5 are the look
  // digits 1 and 5, place 7 is the part's second digit and place 9 the race's second digit. A name
  // too short for a place keeps its characters.
  for (const auto& [back, value] : places)
    if (name.size() >= back) name[name.size() - back] = value;
}

bool IsCharacterFolder(const std::string& name) {
  return StartsWith(name, "mesh\\ch01") || StartsWith(name, "mesh\\ch02");
}
bool IsFirstPartOfCharacter(const std::string& name) {
  return StartsWith(name, "mesh\\ch0101") || StartsWith(name, "mesh\\ch0201");
}

// Costume 2: race 01, look 30 for part 01 and look 31 for the others, in place.
void ApplyCostume2(std::string& texture, std::string& mesh) {
  // Texture and mesh are judged separately, each by its own name. "mesh\ch020415.msh" becomes
  // "mesh\ch010431.msh", while "mesh\ch020115.rnt" becomes "mesh\ch010130.rnt". Names outside the
  // two character folders stay as they are.
  for (std::string* name : {&texture, &mesh}) {
    // The first-part test has to come first, because a part-01 name passes the wider folder test
    // too and would get look 31.
    if (IsFirstPartOfCharacter(*name))
      SetFromEnd(*name, {{9, '1'}, {6, '3'}, {5, '0'}});
    else if (IsCharacterFolder(*name))
      SetFromEnd(*name, {{9, '1'}, {6, '3'}, {5, '1'}});
  }
}

// Costume 4: race 01, look 37, in place; a part-02 texture becomes the part-01 one.
void ApplyCostume4(std::string& texture, std::string& mesh) {
  // "mesh\ch010205.rnt" becomes "mesh\ch010137.rnt": place 7 turns part 02 into 01. That branch
  // must stand before the general folder test, which also matches the name but would leave the
  // part number alone.
  if (IsFirstPartOfCharacter(texture))
    SetFromEnd(texture, {{9, '1'}, {6, '3'}, {5, '7'}});
  else if (StartsWith(texture, "mesh\\ch0102"))
    SetFromEnd(texture, {{9, '1'}, {7, '1'}, {6, '3'}, {5, '7'}});
  else if (IsCharacterFolder(texture))
    SetFromEnd(texture, {{9, '1'}, {6, '3'}, {5, '7'}});
  // The mesh keeps its part number even where the texture moved to part 01, so part 02 still has
  // its own shape.
  if (IsCharacterFolder(mesh)) SetFromEnd(mesh, {{9, '1'}, {6, '3'}, {5, '7'}});
}

// The costumes whose every part wears the race's standard part-01 texture of one look.
int StandardCostumeLook(int32_t costume, int& race) {
  // The race is an output that follows the table being searched. After a miss it is left at 2, so
  // the caller must not use it when the result is 0. Zero can mean "not found" because no row
  // yields look 0.
  race = 1;
  struct Range {
    int32_t first, last, look;
  };
  // Costume 28 falls in the row 26..33 with first look 107, giving 107 + (28 - 26) = 109. The
  // ranges do not overlap, so the order of the rows does not matter. Gaps such as 20 and 34 are
  // filled by the own-texture table.
  static constexpr Range kRace1[] = {
      {16, 16, 99},   {17, 17, 100},  {18, 18, 101},  {19, 19, 103},  {21, 21, 102},  {22, 22, 102},  {23, 23, 104},
      {24, 24, 106},  {25, 25, 105},  {26, 33, 107},  {35, 50, 118},  {51, 54, 138},  {55, 55, 151},
      {56, 56, 152},  {57, 67, 154},  {68, 90, 166},  {91, 91, 190},  {92, 92, 191},  {93, 116, 193},
      {117, 121, 221}, {122, 122, 115}, {124, 124, 117}, {149, 149, 164}, {150, 150, 166},
      {160, 160, 116}, {-1, -1, 115}};
  // Costume 140 gives 108 + (140 - 134) = 114, for race 2.
  static constexpr Range kRace2[] = {{130, 130, 100}, {131, 131, 101}, {132, 132, 102}, {133, 133, 103},
                                     {134, 142, 108}};
  // A range of costumes counts its looks up from the first.
  for (const Range& r : kRace1)
    if (costume >= r.first && costume <= r.last) return r.look + (costume - r.first);
  race = 2;
  for (const Range& r : kRace2)
    if (costume >= r.first && costume <= r.last) return r.look + (costume - r.first);
  return 0;
}

// One named texture covers the whole outfit, while race and look pick the meshes. The two need not
// agree: costume 151 takes look 127 meshes and a texture numbered 208.
struct OwnTextureCostume {
  int32_t costume;
  int race, look;
  const char* texture;
};
// StandardCostumeLook is asked before this table, so a costume number listed in both would not
// reach its row here.
constexpr OwnTextureCostume kOwnTextureCostumes[] = {
    {8, 2, 96, "mesh\\RedSanta.rnt"},       {9, 2, 96, "mesh\\WhiteSanta.rnt"},
    {10, 2, 94, "mesh\\PurpleRudol.rnt"},   {11, 2, 94, "mesh\\BlueRudol.rnt"},
    {12, 2, 95, "mesh\\BlackPolice.rns"},   {13, 2, 95, "mesh\\WhitePolice.rns"},
    {34, 2, 95, "mesh\\GreenPolice.rns"},   {14, 1, 89, "mesh\\DeathCos2.rns"},
    {15, 2, 89, "mesh\\DeathCos.rns"},      {3, 2, 90, "mesh\\SpiderCos.rnt"},
    {6, 1, 95, "mesh\\ch010195.rnt"},       {20, 1, 103, "mesh\\ch0102103.rns"},
    {128, 1, 103, "mesh\\ch0103103.rns"},   {129, 1, 103, "mesh\\ch0104103.rns"},
    {143, 2, 101, "mesh\\ch0202101.rns"},   {144, 2, 100, "mesh\\ch0202100.rns"},
    {145, 2, 100, "mesh\\ch0203100.rns"},   {146, 2, 101, "mesh\\ch0203101.rns"},
    {147, 2, 102, "mesh\\ch0202102.rns"},   {148, 1, 122, "mesh\\ch0102122.rns"},
    {151, 1, 127, "mesh\\ch0101208.rns"},   {152, 1, 127, "mesh\\ch0101209.rns"},
    {153, 1, 127, "mesh\\ch0101210.rns"},   {154, 1, 161, "mesh\\ch0101213.rns"},
    {155, 1, 151, "mesh\\ch0101214.rns"},
};

// Costumes whose parts 02..06 each have their own mesh, over two textures.
bool PerPartCostumeLook(int32_t costume, int& race, int& look) {
  // Position in the array sets the look, so reordering the numbers changes the outfits. Costume
  // 126 is at index 2 and gets look 136; costume 157 is at index 1 and gets look 105.
  static constexpr int32_t kRace1[] = {123, 125, 126, 127};
  static constexpr int32_t kRace2[] = {156, 157, 158, 159};
  for (int i = 0; i < 4; ++i) {
    if (costume == kRace1[i]) return race = 1, look = 134 + i, true;
    if (costume == kRace2[i]) return race = 2, look = 104 + i, true;
  }
  return false;
}

// Names for the part the counter points at; false when the costume is not one of these.
bool CostumeOutfit(int32_t costume, int counter, std::string& texture, std::string& mesh) {
  // The counter must already be within 1..6, which both callers see to before calling. When the
  // result is false, texture and mesh are unchanged and the callers leave the counter where it
  // was.
  int race = 0, look = 0;
  if ((look = StandardCostumeLook(costume, race)) != 0) {
    // The counter goes into the mesh name alone. Costume 28 at counter 3 gives
    // "mesh\ch0101109.rns" over "mesh\ch0103109.msh".
    texture = CostumeName(race, 1, look, ".rns");
    mesh = CostumeName(race, counter, look, ".msh");
    return true;
  }
  for (const OwnTextureCostume& c : kOwnTextureCostumes) {
    if (c.costume != costume) continue;
    texture = c.texture;
    mesh = CostumeName(c.race, counter, c.look, ".msh");
    return true;
  }
  // These outfits have no part-01 mesh, so counters 1..5 map to parts 02..06 and counter 6 repeats
  // part 06. The first mesh wears the part-02 texture and the others part 03: costume 123 at
  // counter 4 gives "mesh\ch0105134.msh" with "mesh\ch0103134.rns".
  if (PerPartCostumeLook(costume, race, look)) {
    mesh = CostumeName(race, counter == 6 ? 6 : counter + 1, look, ".msh");
    texture = CostumeName(race, counter == 1 ? 2 : 3, look, ".rns");
    return true;
  }
  switch (costume) {
    case 1: {
      // Parts 1 and 2 come from look 61 and parts 3 to 6 from look 57. The counter indexes this
      // array directly, so a value outside 1..6 would read past its ends.
      static constexpr int kLooks[] = {61, 61, 57, 57, 57, 57};
      texture = CostumeName(2, counter, kLooks[counter - 1], ".rnt");
      mesh = CostumeName(2, counter, kLooks[counter - 1], ".msh");
      return true;
    }
    case 5:
      mesh = CostumeName(2, counter, 17, ".msh");
      // Parts 1 and 2 share the part-01 texture; from part 3 on the texture number follows the
      // mesh.
      texture = CostumeName(2, counter <= 2 ? 1 : counter, 17, ".rnt");
      return true;
    case 7:
      mesh = CostumeName(2, counter, 97, ".msh");
      texture = CostumeName(2, counter, 97, ".rnt");
      return true;
    default:
      return false;
  }
}

// Runs 1, 2, ... 6 and back to 1, so six outfit calls in a row go round all the parts.
void AdvanceCounter(int32_t& counter) { counter = counter >= 6 ? 1 : counter + 1; }

// The fixed texture renames, first match only.
void RenameTexture(std::string& texture) {
  struct Rename {
    const char* start;
    bool exact;
    const char* to;
  };
  // An exact row needs the whole name with its extension; the others match any name that begins
  // so, and "mesh\tr150203.rnt" becomes "mesh\tr130101.rnt". In "mesh\ch0102101" the last three
  // digits are a look of 101 on part 02.
  static constexpr Rename kRenames[] = {
      {"mesh\\ch020315.rnt", true, "mesh\\ch020314.rnt"}, {"mesh\\bm010102.rnt", true, "mesh\\mi010105.rnt"},
      {"mesh\\tr13", false, "mesh\\tr130101.rnt"},        {"mesh\\tr14", false, "mesh\\tr130101.rnt"},
      {"mesh\\tr15", false, "mesh\\tr130101.rnt"},        {"mesh\\tr16", false, "mesh\\tr130101.rnt"},
      {"mesh\\tr17", false, "mesh\\tr130101.rnt"},        {"mesh\\tr190101", false, "mesh\\tr180101.rnt"},
      {"mesh\\tr200101", false, "mesh\\tr180101.rnt"},    {"mesh\\tr190102", false, "mesh\\tr180102.rnt"},
      {"mesh\\tr200102", false, "mesh\\tr180102.rnt"},    {"mesh\\ch010237", false, "mesh\\ch010137.rnt"},
      {"mesh\\ch010238", false, "mesh\\ch010138.rnt"},    {"mesh\\ch0102101", false, "mesh\\ch010281.rnt"},
      {"mesh\\ch020217", false, "mesh\\ch020117.rnt"},
  };
  for (const Rename& r : kRenames) {
    if (r.exact ? texture == r.start : StartsWith(texture, r.start)) {
      texture = r.to;
      return;
    }
  }
}

// Race 02, look 13 wears race 01's look-30 textures on parts 1, 4 and 5.
void ShareRace2Look13(std::string& texture) {
  // Character 12 is read below, so shorter names must leave here. Index 8 holds the race's second
  // digit, 10 the part's and 11 to 12 the look: "mesh\ch020413.rnt" turns into
  // "mesh\ch010430.rnt".
  if (texture.size() < 13) return;
  if (texture[5] != 'c' || texture[6] != 'h' || texture[8] != '2' || texture[11] != '1' || texture[12] != '3')
    return;
  switch (texture[10]) {
    case '1': texture = "mesh\\ch010130.rnt"; break;
    case '4': texture = "mesh\\ch010430.rnt"; break;
    case '5': texture = "mesh\\ch010530.rnt"; break;
    default: break;
  }
}

// For these skin types BuildPartNames puts number 01 in the mesh name whatever the model number
// is, and in the texture name too when the part has its own texture.
bool HasOwnLookOne(int32_t skinType) {
  return skinType == 45 || skinType == 46 || skinType == 53 || skinType == 54;
}

// The mesh that goes with a texture shared between several mount and character looks.
void MatchSharedMesh(std::string& mesh, std::string& texture) {
  // The first case corrects the texture to suit the mesh; the later ones keep the texture and swap
  // the mesh.
  if (mesh == "mesh\\ch010218.msh" && texture == "mesh\\ch010219.rnt") {
    texture = "mesh\\ch010214.rnt";
  } else if (IsMergedMountTexture(texture)) {
    mesh = "mesh\\mt010131.msh";
  } else if (texture == "mesh\\mt010124.rnt") {
    mesh = "mesh\\mt010124.msh";
  } else if (StartsWith(texture, "mesh\\mt01013") && texture.size() == 17 && texture[12] >= '2' &&
             texture[12] <= '7' && texture.compare(13, 4, ".rnt") == 0) {
    // Looks 32 to 37 are drawn on the mesh of look 31. The length test keeps three-digit looks
    // such as 132 out of this case.
    mesh = "mesh\\mt010131.msh";
  }
}

}  // namespace

// The family is the two letters behind "mesh\", at indexes 5 and 6. The part is 0-based, so part 1
// means the second body part, the one numbered 02 in file names.
bool UsesFirstPartTexture(const std::string& prefix, int part) {
  if (prefix.size() < 7) return false;
  const char a = prefix[5], b = prefix[6];
  if (a == 'g' || a == 'o') return true;
  const std::string family{a, b};
  // The digit at index 8 ends the prefix number: "mesh\dr01" shares the first texture among all
  // parts, "mesh\dr02" lends it to the second part alone, and other digits give each part its own.
  if (family == "dr") {
    const char digit = prefix.size() > 8 ? prefix[8] : '\0';
    return digit == '1' || (digit == '2' && part == 1);
  }
  // Just the second part borrows here. The first part reaches the 01 texture through its own
  // number, and later parts keep their own files.
  if (family == "bd" || family == "hs") return part == 1;
  static constexpr const char* kFamilies[] = {"be", "bo", "bm", "bn", "bl", "sp", "wb", "wf", "cr", "cb",
                                              "tw", "tr", "tg", "hy", "mi", "mo", "et", "rc", "fn"};
  for (const char* f : kFamilies)
    if (family == f) return true;
  return false;
}

bool IsMergedMountTexture(const std::string& texture) {
  // Eleven fixed characters, three look digits and a four-character extension make 18, so the
  // digits are at indexes 11 to 13.
  if (texture.size() != 18 || !StartsWith(texture, "mesh\\mt0101") || texture.compare(14, 4, ".rnt") != 0)
    return false;
  int look = 0;
  for (int i = 11; i < 14; ++i) {
    if (texture[i] < '0' || texture[i] > '9') return false;
    look = look * 10 + (texture[i] - '0');
  }
  // "mesh\mt0101185.rnt" reads as look 185 and counts as merged. Look 194 is left out, so it keeps
  // the mesh built from its own number.
  return look >= 170 && look <= 200 && look != 194;
}

void GetBasicCostumePartNames(int32_t costume, std::string& texture, std::string& mesh, int32_t& counter) {
  // Costumes 2 and 4 edit the names already built instead of replacing them, and neither reads nor
  // moves the counter.
  if (costume == 2) return ApplyCostume2(texture, mesh);
  if (costume == 4) return ApplyCostume4(texture, mesh);
  if (costume != -1 && (costume < 1 || costume > 7)) return;
  // A counter outside 1..6, such as a fresh 0, starts at the first part. This must precede
  // CostumeOutfit, which uses it as an array index.
  if (counter < 1 || counter > 6) counter = 1;
  if (CostumeOutfit(costume, counter, texture, mesh)) AdvanceCounter(counter);
}

void GetSpecialPartNames(int32_t costume, std::string& texture, std::string& mesh, int32_t& counter) {
  // Every number from 8 to 160 has an outfit in one of the tables, so past this line both names
  // are replaced and the counter moves.
  if (costume < 8 || costume > 160) return GetBasicCostumePartNames(costume, texture, mesh, counter);
  if (counter < 1 || counter > 6) counter = 1;
  if (CostumeOutfit(costume, counter, texture, mesh)) AdvanceCounter(counter);
}

std::optional<PartNames> BuildPartNames(const PartNameRequest& r, int32_t& counter) {
  const int p = r.part;
  // The alternate numbering lies 20 looks higher and applies to mesh and texture alike. Look 4
  // gives number 5, or 25 for a part that uses it.
  const int alt = r.textureVariant != 0 && (p < 2 || r.textureVariant == 2) ? 1 : 0;
  const int n = r.look + 1 + 20 * alt;
  // The low 12 bits shift the texture number and not the mesh. With prefix "mesh\ch01", part 2,
  // look 4 and a look word of 0x1003, the mesh is "mesh\ch010305.msh" and the texture
  // "mesh\ch010308.rnt".
  const int offset = r.lookWord & 0xFFF;
  const bool ownLookOne = HasOwnLookOne(r.skinType);
  PartNames names;
  names.mesh = Format("%s%02d%02d.msh", r.prefix, p + 1, ownLookOne ? 1 : n);
  if (UsesFirstPartTexture(r.prefix, p)) {
    // Skin type 53 is the exception among the sharing families: it keeps the part's own number and
    // fixes the look at 01.
    names.texture = r.skinType == 53 ? Format("%s%02d%02d.rnt", r.prefix, p + 1, 1)
                                     : Format("%s%02d%02d.rnt", r.prefix, 1, n + offset);
  } else {
    names.texture = Format("%s%02d%02d.rnt", r.prefix, p + 1, ownLookOne ? 1 : n + offset);
    // Needs both names finished, since one of its rules compares them as a pair.
    MatchSharedMesh(names.mesh, names.texture);
  }
  // For skin 85, costume 100 marks a coloured mount, and the first look pair's second word picks
  // among three textures; values above 1 share the last one.
  if (r.skinType == 85 && r.costume == 100) {
    names.mesh = "mesh\\newmt.msh";
    names.texture = r.firstLookWord == 0   ? "mesh\\newmtB000.rns"
                    : r.firstLookWord == 1 ? "mesh\\newmtR000.rns"
                                           : "mesh\\newmtW000.rns";
  }
  // Both rename steps come before the costume, so names a costume supplies are not put through
  // them.
  ShareRace2Look13(names.texture);
  RenameTexture(names.texture);
  // Costume 100 is held back from the outfit tables for every skin type, not just 85.
  if (r.costume != 0 && r.costume != 100) GetSpecialPartNames(r.costume, names.texture, names.mesh, counter);
  // Checked last, because an outfit may have replaced a name that was too long. A refusal does not
  // cost a counter step: outfit names are short enough to fit, and costumes 2 and 4 leave the
  // counter alone.
  if (names.mesh.size() > kMaxPartMeshName || names.texture.size() > kMaxPartTextureName) return std::nullopt;
  return names;
}
