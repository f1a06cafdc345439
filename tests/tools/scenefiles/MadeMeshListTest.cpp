// Every mesh index of a made folder's list names one file: the client keeps one mesh an
// index, so a scenery mesh given an index the list already holds (an effect's, say) would
// take that effect's place and draw the scenery wherever the effect plays.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "SceneFileWriters.h"
#include "TempFolder.h"

namespace {

class MadeMeshList : public ::testing::TestWithParam<scenefiles::FolderUse> {};

TEST_P(MadeMeshList, EachIndexNamesOneMesh) {
  testsupport::TempFolder folder;
  ASSERT_TRUE(scenefiles::MakeGameFolder(folder.Path().string(), "127.0.0.1", nullptr, GetParam()));
  std::ifstream list(folder.Path() / "Mesh" / "MeshList.txt");
  ASSERT_TRUE(list.good());
  std::map<int, std::string> named;
  for (std::string line; std::getline(list, line);) {
    std::istringstream fields(line);
    int index = -1;
    std::string path;
    ASSERT_TRUE(fields >> index >> path) << line;
    const auto [at, first] = named.emplace(index, path);
    EXPECT_TRUE(first) << "mesh " << index << " is both " << at->second << " and " << path;
  }
  EXPECT_GT(named.size(), 10u);
}

INSTANTIATE_TEST_SUITE_P(Folders, MadeMeshList,
                         ::testing::Values(scenefiles::FolderUse::kFixture, scenefiles::FolderUse::kDemo));

}  // namespace
