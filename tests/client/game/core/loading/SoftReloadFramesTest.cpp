// A soft reload of a distant field draws the loading screen as it goes: opened empty, the
// bar at 45 % once the terrain is read and 85 % once the objects are, then full when it
// closes; a reload whose object file is missing still ends on the full bar.
#include <filesystem>
#include <vector>

#include "../../world/SceneOnField.h"
#include "LoadingFixture.h"
#include "SceneFileWriters.h"

namespace loading_testing {
namespace {

constexpr float kFullBar = 1096;

class SoftReloadFrames : public LoadingFixture {
protected:
  // Field 16/16 current in a server-selection scene; field 16/15 on disk.
  KNScene* Start() {
    for (int y : {16, 15}) EXPECT_TRUE(scenefiles::SaveEmptyField(folder.Path().string(), 16, y));
    return SceneOnField(objects, kKindSelectServer, "env\\Field1616.trn");
  }
  // The bar's fill of each new frame, as a share of the full bar (0 without a fill).
  std::vector<float> Fills() {
    const float full = kFullBar * static_cast<float>(device->backBufferDesc.Height) / 1080;
    std::vector<float> fills;
    for (const auto& frame : NewFrames()) {
      const auto fill = frame.find(kLoadingBarFill);
      fills.push_back(fill == frame.end() ? 0 : fill->second.width / full);
    }
    return fills;
  }

  ObjectManager objects;
};

TEST_F(SoftReloadFrames, TheBarRisesAt45And85AndEndsFull) {
  ASSERT_TRUE(Open());
  KNScene* scene = Start();
  scene->ReloadFieldSoft(16, 15);
  ASSERT_EQ(scene->Ground->fieldY, 15);
  const std::vector<float> fills = Fills();
  ASSERT_EQ(fills.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(fills[i], (std::vector<float>{0, 0.45f, 0.85f, 1})[i], 2e-3) << i;
}

TEST_F(SoftReloadFrames, AMissingObjectFileStillEndsOnTheFullBar) {
  ASSERT_TRUE(Open());
  KNScene* scene = Start();
  std::filesystem::remove(folder.Path() / "Env/Field1615.dat");
  scene->ReloadFieldSoft(16, 15);
  EXPECT_EQ(scene->Ground->fieldY, 16);
  const std::vector<float> fills = Fills();
  ASSERT_EQ(fills.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(fills[i], (std::vector<float>{0, 0.45f, 1})[i], 2e-3) << i;
}

}  // namespace
}  // namespace loading_testing
