// The field layout's switches and class badges draw pictures of the UI texture sets the
// folder writer saves: a switch the keys tick draws a set of its own, off and on pictures
// that differ (a check button also a socket while disabled), in the demo folder each
// switch's own; the character window's badge shows its class's picture; the trade window's
// own accept switch draws the switch set and the partner's mark a lamp that only its
// selected state lights. Without a set a check box or a panel draws its plain quad: a grey
// or dark square on the field.
#include <gtest/gtest.h>

#include <iterator>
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

// The sets of "UI\UITextureSetList.txt" by name, of a fixture's folder or the demo's.
std::map<std::string, SavedSet> SavedSets(bool painted = false) {
  const testsupport::TempFolder folder;
  const std::vector<texturefiles::UiPicture> none;
  EXPECT_TRUE(texturefiles::SaveTextureFiles(folder.Path(), {}, {}, painted ? &none : nullptr));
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

// The set saved at `index`, or an empty one.
SavedSet SetAt(const std::map<std::string, SavedSet>& sets, int index) {
  for (const auto& [name, set] : sets)
    if (set.index == index) return set;
  return {};
}

// A switch's five states: a check box draws entries 0 (off) and 1 (on); a check button 0
// to 4 (normal, hover, pressed, selected, disabled).
void ExpectSwitchStates(const SavedSet& set, const std::string& clear, const std::string& what) {
  ASSERT_EQ(set.entries.size(), 5u) << what << ": a check button's five states";
  EXPECT_NE(set.entries[0], clear) << what << ": a switch that is off shows, it is no see-through cell";
  EXPECT_NE(set.entries[0], set.entries[1]) << what << ": off and on differ";
  EXPECT_EQ(set.entries[3], set.entries[1]) << what << ": a selected button shows the check box's on picture";
  EXPECT_NE(set.entries[4], set.entries[0]) << what << ": a disabled button differs from one that is off";
  EXPECT_NE(set.entries[4], set.entries[1]) << what;
  EXPECT_NE(set.entries[4], clear) << what << ": a disabled button shows too";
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
  ASSERT_EQ(sets.count("Row highlight"), 1u);
  const std::string clear = sets.at("Row highlight").entries.at(1);  // a list row's see-through hover
  ExpectSwitchStates(switches, clear, "the switch set");
  ASSERT_EQ(badges.entries.size(), 3u) << "one per class from the first";
  for (size_t i = 0; i < badges.entries.size(); ++i) {
    EXPECT_EQ(Field(badges.entries[i], 0), "7") << "cut from the item icons";
    for (size_t j = 0; j < i; ++j) EXPECT_NE(badges.entries[i], badges.entries[j]) << "each class its own badge";
  }
  // The auto-run, N option, PK, R key display, guild chat, party and peace switches, each
  // with a set of its own; the four class badges.
  const uint32_t keySwitches[] = {316, 307, 306, fieldcontrols::kPkCheckBox, 298, 299, 5742};
  std::map<uint32_t, int> wanted = {{1923, badges.index}, {1924, badges.index}, {1925, badges.index}, {1157, badges.index}};
  // The trade's accept switches: a click turns the own one (617); the partner's mark (601)
  // stays unlit under the pointer, as a click on it does nothing, and lights while selected.
  ASSERT_EQ(sets.count("Partner's mark"), 1u);
  const SavedSet& mark = sets.at("Partner's mark");
  ASSERT_EQ(mark.entries.size(), 5u);
  for (const size_t state : {0u, 1u, 2u}) EXPECT_EQ(mark.entries[state], switches.entries[0]) << "state " << state;
  EXPECT_EQ(mark.entries[3], switches.entries[3]) << "lit while selected";
  EXPECT_EQ(mark.entries[4], switches.entries[4]);
  wanted[617] = switches.index;
  wanted[601] = mark.index;
  for (const uint32_t id : keySwitches) {
    wanted[id] = texturefiles::SwitchSetOf(id);
    EXPECT_NE(wanted[id], switches.index) << "switch " << id << " draws a set of its own";
    ExpectSwitchStates(SetAt(sets, wanted[id]), clear, "switch " + std::to_string(id));
  }
  std::map<uint32_t, int> found;
  for (const scenefiles::LayoutControl& c : scenefiles::FieldSceneLayout()) {
    const auto it = wanted.find(static_cast<uint32_t>(c.fields[kId]));
    if (it == wanted.end()) continue;
    ++found[it->first];
    EXPECT_EQ(c.fields[kTexture], it->second) << "control " << it->first;
  }
  for (const auto& [id, set] : wanted) EXPECT_EQ(found[id], 1) << "control " << id << " written once";
}

// In the demo folder each key switch shows a picture of its own: no two draw the same cells.
TEST(HudSwitchPictures, InTheDemoFolderEachKeySwitchHasItsOwnPictures) {
  const std::map<std::string, SavedSet> sets = SavedSets(true);
  const uint32_t keySwitches[] = {316, 307, 306, fieldcontrols::kPkCheckBox, 298, 299, 5742};
  const std::string clear = sets.at("Row highlight").entries.at(1);
  for (size_t i = 0; i < std::size(keySwitches); ++i) {
    const SavedSet set = SetAt(sets, texturefiles::SwitchSetOf(keySwitches[i]));
    ExpectSwitchStates(set, clear, "switch " + std::to_string(keySwitches[i]));
    for (size_t j = 0; j < i; ++j)
      EXPECT_NE(set.entries.at(0), SetAt(sets, texturefiles::SwitchSetOf(keySwitches[j])).entries.at(0))
          << keySwitches[i] << " and " << keySwitches[j];
  }
}

}  // namespace
