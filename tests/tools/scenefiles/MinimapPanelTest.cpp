// The field layout's minimap panel and the UI texture sets the folder writer saves agree:
// the panel draws the set that frames the map composed from the fields' tiles (UI texture
// 4). A panel without it draws a white sheet where the map should be.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "SceneFileWriters.h"
#include "TempFolder.h"
#include "TextureFileWriters.h"
#include "game/field/scene/FieldSceneControls.h"

namespace {

constexpr int kId = 0, kTexture = 2;
constexpr int kComposedMinimap = 4;  // the UI texture the client composes the map into

TEST(MinimapPanel, DrawsTheSetThatFramesTheComposedMap) {
  const testsupport::TempFolder folder;
  ASSERT_TRUE(texturefiles::SaveTextureFiles(folder.Path()));
  const std::string sets = folder.Read("UI/UITextureSetList.txt");
  std::smatch found;
  ASSERT_TRUE(std::regex_search(sets, found, std::regex(R"(\[Minimap view\]\nSetIndex: (\d+)\nItemCount: 1\n(\d+),)")))
      << sets.substr(0, 400);
  EXPECT_EQ(std::stoi(found[2].str()), kComposedMinimap) << "the set's picture";
  int panels = 0;
  for (const scenefiles::LayoutControl& c : scenefiles::FieldSceneLayout()) {
    if (c.fields[kId] != static_cast<int32_t>(fieldcontrols::kMinimapPanel)) continue;
    ++panels;
    EXPECT_EQ(c.fields[kTexture], std::stoi(found[1].str())) << "the minimap panel's texture set";
  }
  EXPECT_EQ(panels, 1);
}

}  // namespace
