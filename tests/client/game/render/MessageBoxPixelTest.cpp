// The scene's question box drawn by the UI pass on OpenGL (llvmpipe) from the made game
// folder's pictures: a question as long as one line may be sits inside the box as drawn.
// With RYN_SCREENSHOTS set, the frame is saved there as "question-box.png".
#include "UIPixelFixture.h"
#include "game/render/texture/TextureManager.h"
#include "game/ui/controls/SMessageBox.h"

namespace {

using namespace ui_pixels;

class MessageBoxPixelTest : public UIPixelFixture {
protected:
  // The made folder's own texture lists and sets, in place of the fixture's.
  void SetUp() override {
    UIPixelFixture::SetUp();
    ASSERT_TRUE(texturefiles::SaveTextureFiles(folder.Path()));
    if (!created) return;
    g_TextureManager->ReleaseAll();
    ASSERT_EQ(g_TextureManager->InitTextureLists(), 1);
  }
};

// The first and last column of a band of rows holding a pixel that `matches`; {-1, -1}
// for none.
template <class Matches>
std::pair<int, int> Extent(const std::vector<uint32_t>& pixels, int top, int bottom, Matches matches) {
  std::pair<int, int> extent{-1, -1};
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < static_cast<int>(kWidth); ++x) {
      if (!matches(pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)])) continue;
      if (extent.first < 0 || x < extent.first) extent.first = x;
      extent.second = std::max(extent.second, x);
    }
  return extent;
}

TEST_F(MessageBoxPixelTest, AOneLineQuestionStaysInsideTheBoxAsDrawn) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  SMessageBox& box = *scene->QuestionBox;
  box.SetPos(32, 20);
  box.SetMessage("Voltar para a lista de servidores?", 0, nullptr);  // 34 characters: one line
  box.SetVisible(1);
  scene->GetControlContainer()->BuildDrawLayers();
  const std::vector<uint32_t> pixels = DrawFrame("question-box.png");

  const auto text = Extent(pixels, 20 + 36, 20 + 88, [](uint32_t p) {
    return ((p >> 16) & 0xFF) > 0xC0 && ((p >> 8) & 0xFF) > 0xC0 && (p & 0xFF) > 0xC0;
  });
  // The box's body, on a row between the question and the buttons.
  const auto body = Extent(pixels, 20 + 110, 20 + 111, [](uint32_t p) { return static_cast<bool>(Near(p, 0xFF604830, 16)); });
  ASSERT_GE(text.first, 0) << "the question is drawn";
  ASSERT_GE(body.first, 0) << "the box is drawn";
  EXPECT_LE(body.first, text.first);
  EXPECT_GE(body.second, text.second);
}

}  // namespace
