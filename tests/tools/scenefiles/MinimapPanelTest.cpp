// The field's panels and the UI texture sets the folder writer saves agree: the minimap
// panel draws the set that frames the map composed from the fields' tiles (UI texture 4),
// without which the panel is a white sheet where the map should be; the big map's zoom-out
// part, shown at the top right of its box, and the small map's two parts beside its corners
// draw nothing (plain buttons there were dark squares); and the friends list the client
// builds is framed by a picture of the folder, without which it is a bare caption and list.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "SceneFileWriters.h"
#include "TempFolder.h"
#include "TextureFileWriters.h"
#include "game/field/scene/FieldSceneControls.h"
#include "game/render/texture/UITextureSet.h"

namespace {

constexpr int kId = 0, kTexture = 2, kCaption = 9;
constexpr uint32_t kButton = 2;
constexpr int kComposedMinimap = 4;  // the UI texture the client composes the map into
constexpr int kSeeThrough = -2;      // a button's plain quad that blends away
// The big map's zoom-out part, and the small map's parts above and under it.
constexpr uint32_t kSeeThroughParts[] = {5715, 5714, 6136};
constexpr int kFriendsListSet = 226;  // the set the client's friends panel lays over its list
constexpr size_t kTextureListEntry = 528;

TEST(MinimapPanel, DrawsTheSetThatFramesTheComposedMapAndNothingBesideIt) {
  const testsupport::TempFolder folder;
  ASSERT_TRUE(texturefiles::SaveTextureFiles(folder.Path()));
  const std::string sets = folder.Read("UI/UITextureSetList.txt");
  std::smatch found;
  ASSERT_TRUE(std::regex_search(sets, found, std::regex(R"(\[Minimap view\]\nSetIndex: (\d+)\nItemCount: 1\n(\d+),)")))
      << sets.substr(0, 400);
  EXPECT_EQ(std::stoi(found[2].str()), kComposedMinimap) << "the set's picture";
  int panels = 0;
  std::map<uint32_t, int> seeThroughParts;
  for (const scenefiles::LayoutControl& c : scenefiles::FieldSceneLayout()) {
    const auto id = static_cast<uint32_t>(c.fields[kId]);
    if (std::find(std::begin(kSeeThroughParts), std::end(kSeeThroughParts), id) != std::end(kSeeThroughParts)) {
      SCOPED_TRACE(id);
      ++seeThroughParts[id];
      EXPECT_EQ(c.type, kButton) << "the client selects it as a button";
      EXPECT_EQ(c.fields[kTexture], kSeeThrough) << "no plate";
      EXPECT_EQ(c.fields[kCaption], 0) << "no caption";
    }
    if (c.fields[kId] != static_cast<int32_t>(fieldcontrols::kMinimapPanel)) continue;
    ++panels;
    EXPECT_EQ(c.fields[kTexture], std::stoi(found[1].str())) << "the minimap panel's texture set";
  }
  EXPECT_EQ(panels, 1);
  for (uint32_t id : kSeeThroughParts) EXPECT_EQ(seeThroughParts[id], 1) << id;
}

// Its one entry is a picture the UI texture list names, in a fixture's folder and the demo's.
TEST(FriendsPanel, IsFramedByAPictureOfTheFolder) {
  for (const bool painted : {false, true}) {
    SCOPED_TRACE(painted ? "the demo's folder" : "a fixture's folder");
    const testsupport::TempFolder folder;
    const std::vector<texturefiles::UiPicture> none;
    ASSERT_TRUE(texturefiles::SaveTextureFiles(folder.Path(), {}, {}, painted ? &none : nullptr));
    const std::string text = folder.Read("UI/UITextureSetList.txt");
    const UITextureSetParseResult sets = ParseUITextureSetList(text.data(), text.size());
    ASSERT_TRUE(sets.error.empty()) << sets.error;
    ASSERT_EQ(sets.sets.count(kFriendsListSet), 1u);
    ASSERT_EQ(sets.sets.at(kFriendsListSet).size(), 1u);
    const UITextureSetEntry& picture = sets.sets.at(kFriendsListSet).front();
    EXPECT_GT(picture.width, 16);
    EXPECT_GT(picture.height, 16);
    const std::string list = folder.Read("UI/UITextureListN.bin");
    const size_t at = static_cast<size_t>(picture.textureIndex) * kTextureListEntry;
    ASSERT_LT(at, list.size());
    EXPECT_NE(list[at], '\0') << "UI texture " << picture.textureIndex << " is listed by name";
  }
}

}  // namespace
