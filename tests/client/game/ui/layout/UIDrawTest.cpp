// Controls drawn through the scene's UI pass on the recording device: what the toolkit
// appends reaches the draws, in layer order, each gauge with its own crop of a shared entry.
#include "../../render/SceneDrawFixture.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/controls/SProgressBar.h"

namespace render_testing {
namespace {

class UIDrawTest : public SceneDrawFixture {
protected:
  void SetUp() override {
    SceneDrawFixture::SetUp();
    ui = scene->GetControlContainer();
    ui->cursor->SetVisible(0);
    PlaceTexture(20, 256, 256);
    PlaceSet(40, {{20, 0, 0, 100, 16, 0, 0}});
    system.ClearCalls();
    system.ClearDraws();
  }
  void Frame() {
    ui->BuildDrawLayers();
    objects->RenderUI();
  }

  SControlContainer* ui = nullptr;
};

TEST_F(UIDrawTest, TwoGaugesOnOneEntryDrawTheirOwnSlices) {
  SProgressBar* bars[2];
  const int values[2] = {25, 75};
  for (int i = 0; i < 2; ++i) {
    bars[i] = new SProgressBar(-2, 0, 100, 10, 10 + 30.0f * i, 100, 16, 0xFFFFFFFF, 0, 1);
    UseTextureSet(bars[i], 40, 100, 0);
    bars[i]->SetValue(values[i]);
    ui->AddControl(bars[i]);
  }
  Frame();
  ASSERT_EQ(2u, system.Draws().size());
  // Newest first: the second bar was added last, so it is walked first.
  const float rights[2] = {75.0f / 256, 25.0f / 256};
  for (size_t i = 0; i < 2; ++i) {
    const auto v = Vertices(system.Draws()[i]);
    EXPECT_NEAR(rights[i], v[2].u, 1.0f / 256) << i;  // texel centres
    EXPECT_NEAR(0, v[0].u, 1.0f / 256);
  }
}

TEST_F(UIDrawTest, APlainPanelUnderTheCursorWithItsCarriedItem) {
  auto* panel = new SPanel(-1, 10, 20, 50, 40, 0xFF102030, 4);
  ui->AddControl(panel);
  auto* item = new SPanel(-1, 0, 0, 16, 16, 0xFF00FF00, 4);
  item->SetVisible(0);
  ui->AddControl(item);
  ui->cursor->SetVisible(1);
  ui->cursor->sprite.textureIndex = -1;  // no cursor set here: a plain quad stands for it
  ui->cursor->sprite.color = 0xFFFF0000;
  ui->OnMouseEvent(512, 0, 300, 200);
  ui->cursor->PickUp(item);
  Frame();
  ASSERT_EQ(3u, system.Draws().size());
  const d3dx::SpriteVertex panelCorner = Vertex(system.Draws()[0], 0);
  EXPECT_EQ(0xFF102030u, panelCorner.colour);
  EXPECT_FLOAT_EQ(10, panelCorner.x);
  EXPECT_EQ(0xFF00FF00u, Vertex(system.Draws()[1], 0).colour) << "the item under the cursor";
  EXPECT_EQ(0xFFFF0000u, Vertex(system.Draws()[2], 0).colour) << "the cursor on top";
}

}  // namespace
}  // namespace render_testing
