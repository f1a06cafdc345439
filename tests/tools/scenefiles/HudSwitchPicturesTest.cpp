// The field layout's switches and class badges draw pictures of the UI texture sets the
// folder writer saves: a switch the keys tick shows an unlit lamp while off and a lit one
// while on (a check button also a socket while disabled), and the character window's badge
// shows its class's picture. Without a set a check box or
// a panel draws its plain quad: a grey or dark square on the field.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "SceneFileWriters.h"
#include "TempFolder.h"
#include "TextureFileWriters.h"
#include "game/field/scene/FieldSceneControls.h"

namespace {

constexpr int kId = 0, kTexture = 2;

struct SavedSet {
  int index = -1;
  std::vector<std::string> entries;  // "texture,x,y,width,height,..." per entry
};

// The sets of "UI\UITextureSetList.txt" by name.
std::map<std::string, SavedSet> SavedSets() {
  const testsupport::TempFolder folder;
  EXPECT_TRUE(texturefiles::SaveTextureFiles(folder.Path()));
  const std::string text = folder.Read("UI/UITextureSetList.txt");
  std::map<std::string, SavedSet> sets;
  const std::regex head(R"(\[([^\]]+)\]\nSetIndex: (\d+)\nItemCount: (\d+)\n)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), head); it != std::sregex_iterator(); ++it) {
    SavedSet& set = sets[(*it)[1].str()];
    set.index = std::stoi((*it)[2].str());
    size_t at = static_cast<size_t>(it->position() + it->length());
    for (int i = 0; i < std::stoi((*it)[3].str()); ++i) {
      const size_t end = text.find('\n', at);
      set.entries.push_back(text.substr(at, end - at));
      at = end + 1;
    }
  }
  return sets;
}

std::string Field(const std::string& entry, int n) {
  size_t at = 0;
  for (int i = 0; i < n; ++i) at = entry.find(',', at) + 1;
  return entry.substr(at, entry.find(',', at) - at);
}

TEST(HudSwitchPictures, EveryControlDrawsItsSetAndTheSetsHoldTheirStates) {
  const std::map<std::string, SavedSet> sets = SavedSets();
  ASSERT_EQ(sets.count("Switch"), 1u);
  ASSERT_EQ(sets.count("Class badges"), 1u);
  const SavedSet& switches = sets.at("Switch");
  const SavedSet& badges = sets.at("Class badges");
  // A check box draws entries 0 (off) and 1 (on); a check button 0 to 4 (normal, hover,
  // pressed, selected, disabled).
  ASSERT_EQ(switches.entries.size(), 5u) << "a check button's five states";
  ASSERT_EQ(sets.count("Row highlight"), 1u);
  const std::string clear = sets.at("Row highlight").entries.at(1);  // a list row's see-through hover
  EXPECT_NE(switches.entries[0], clear) << "a switch that is off shows, it is no see-through cell";
  EXPECT_NE(switches.entries[0], switches.entries[1]) << "off and on differ";
  EXPECT_EQ(switches.entries[3], switches.entries[1]) << "a selected button shows the check box's on lamp";
  EXPECT_NE(switches.entries[4], switches.entries[0]) << "a disabled button differs from one that is off";
  EXPECT_NE(switches.entries[4], switches.entries[1]);
  EXPECT_NE(switches.entries[4], clear) << "a disabled button shows too";
  ASSERT_EQ(badges.entries.size(), 3u) << "one per class from the first";
  for (size_t i = 0; i < badges.entries.size(); ++i) {
    EXPECT_EQ(Field(badges.entries[i], 0), "7") << "cut from the item icons";
    for (size_t j = 0; j < i; ++j) EXPECT_NE(badges.entries[i], badges.entries[j]) << "each class its own badge";
  }
  // The auto-run, N option, PK, R key display, guild chat and party switches; the four
  // class badges.
  const std::map<uint32_t, int> wanted = {{316, switches.index},  {307, switches.index},
                                          {306, switches.index},  {fieldcontrols::kPkCheckBox, switches.index},
                                          {298, switches.index},
                                          {299, switches.index},  {5742, switches.index},
                                          {1923, badges.index},   {1924, badges.index},
                                          {1925, badges.index},   {1157, badges.index}};
  std::map<uint32_t, int> found;
  for (const scenefiles::LayoutControl& c : scenefiles::FieldSceneLayout()) {
    const auto it = wanted.find(static_cast<uint32_t>(c.fields[kId]));
    if (it == wanted.end()) continue;
    ++found[it->first];
    EXPECT_EQ(c.fields[kTexture], it->second) << "control " << it->first;
  }
  for (const auto& [id, set] : wanted) EXPECT_EQ(found[id], 1) << "control " << id << " written once";
}

}  // namespace
