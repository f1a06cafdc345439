// Enumeration of adapters, modes and format combinations, and the choice of settings.
#include <gtest/gtest.h>

#include <algorithm>

#include "RenderFixture.h"

namespace render_testing {
namespace {

// The tests describe an adapter to the recording system, enumerate it and check the modes,
// combinations and settings that come out. Enumeration reads the description at the moment it
// runs, so a test edits the description first and enumerates afterwards. The device is used for
// its enumeration and choice logic alone and is never created through Create(). It is released
// before the base fixture is torn down, because its Direct3D object comes from that fixture's
// system.
class DisplayEnumerationTest : public RenderFixture {
protected:
  // Each call replaces the owned device, so references taken from an earlier call are dead
  // afterwards. The enumeration needs the Direct3D object set before it runs, and 1024 x 768 is
  // the wished size for the later choices.
  D3DDevice& Enumerated() {
    owner = std::make_unique<D3DDevice>();
    owner->direct3d = system.CreateDirect3D();
    owner->enumeration.direct3d = owner->direct3d;
    EXPECT_EQ(S_OK, owner->enumeration.Enumerate());
    owner->width = 1024;
    owner->height = 768;
    return *owner;
  }
  void TearDown() override {
    if (owner) owner->ReleaseDevice();
    owner.reset();
    RenderFixture::TearDown();
  }
  std::unique_ptr<D3DDevice> owner;
};

TEST_F(DisplayEnumerationTest, ModesAreSortedAndSmallOnesDropped) {
  auto& adapter = system.Description().adapters[0];
  adapter.modes = {{800, 600, 75, D3DFMT_X8R8G8B8}, {640, 480, 60, D3DFMT_X8R8G8B8},
                   {800, 600, 60, D3DFMT_X8R8G8B8}, {320, 240, 60, D3DFMT_X8R8G8B8},
                   {640, 400, 60, D3DFMT_X8R8G8B8}};
  const auto& modes = Enumerated().enumeration.adapters.at(0)->displayModes;
  // 320 x 240 and 640 x 400 are dropped. The rest come out as 640 x 480, then 800 x 600 at 60 Hz
  // and at 75 Hz, though 75 was listed first.
  ASSERT_EQ(3u, modes.size());
  EXPECT_EQ(640u, modes[0].Width);
  EXPECT_EQ(60u, modes[1].RefreshRate);
  EXPECT_EQ(75u, modes[2].RefreshRate);
}

TEST_F(DisplayEnumerationTest, WindowedCombosNeverOfferMultiFrameIntervals) {
  // The mask holds the immediate interval in its top bit and the one- to four-frame intervals in
  // its low four bits, so the adapter itself rules nothing out.
  system.Description().adapters[0].devices[0].PresentationIntervals = 0x8000000F;
  for (const auto& entry : Enumerated().enumeration.adapters.at(0)->devices)
    for (const auto& combo : entry->combos) {
      const auto& intervals = combo->presentationIntervals;
      const bool multiFrame = std::any_of(intervals.begin(), intervals.end(), [](uint32_t i) {
        return i == D3DPRESENT_INTERVAL_TWO || i == D3DPRESENT_INTERVAL_THREE ||
               i == D3DPRESENT_INTERVAL_FOUR;
      });
      // The equality works both ways: full-screen hardware combinations must offer a multi-frame
      // interval, and windowed or non-hardware ones must not.
      EXPECT_EQ(!combo->windowed && entry->deviceType == D3DDEVTYPE_HAL, multiFrame);
    }
}

TEST_F(DisplayEnumerationTest, VertexProcessingFollowsTheTransformCaps) {
  auto& hal = system.Description().adapters[0].devices[0];
  // Every call enumerates afresh and returns the list by value, so the result survives the next
  // call replacing the device.
  const auto kindsOf = [this]() {
    return Enumerated().enumeration.adapters.at(0)->devices.at(0)->combos.at(0)->vertexProcessingKinds;
  };
  EXPECT_EQ((std::vector<VertexProcessingKind>{kMixedVertexProcessing, kSoftwareVertexProcessing}),
            kindsOf());
  // Without any device capability bits the mixed kind disappears and software processing is all
  // that is left.
  hal.DevCaps = 0;
  EXPECT_EQ(std::vector<VertexProcessingKind>{kSoftwareVertexProcessing}, kindsOf());
}

TEST_F(DisplayEnumerationTest, ChoicesFollowTheDesktopFormat) {
  D3DDevice& chooser = Enumerated();
  ASSERT_TRUE(chooser.ChooseWindowedSettings(false));
  EXPECT_EQ(D3DDEVTYPE_HAL, chooser.windowedSettings.combo->deviceType);
  EXPECT_EQ(D3DFMT_X8R8G8B8, chooser.windowedSettings.combo->adapterFormat);
  EXPECT_EQ(D3DFMT_X8R8G8B8, chooser.windowedSettings.combo->backBufferFormat);
  ASSERT_TRUE(chooser.ChooseFullscreenSettings());
  // The desktop's width (1920 x 1080 at 60 Hz) wins over the wish of 1024 x 768.
  EXPECT_EQ(1920u, chooser.fullscreenSettings.displayMode.Width);
  EXPECT_EQ(1080u, chooser.fullscreenSettings.displayMode.Height);

  // The first device is released before Enumerated() destroys it; from then on chooser must not be
  // used. The new desktop format takes effect only through the second enumeration.
  owner->ReleaseDevice();
  system.Description().adapters[0].desktopMode.Format = D3DFMT_R5G6B5;
  D3DDevice& sixteen = Enumerated();
  ASSERT_TRUE(sixteen.ChooseWindowedSettings(false));
  for (const auto& entry : sixteen.enumeration.adapters.at(0)->devices)
    for (const auto& combo : entry->combos)
      if (combo->windowed) {
        EXPECT_EQ(D3DFMT_R5G6B5, combo->adapterFormat);
      }
  EXPECT_EQ(D3DFMT_R5G6B5, sixteen.windowedSettings.combo->backBufferFormat);
  // The argument asks for the reference device, which is chosen even though a hardware device is
  // available.
  ASSERT_TRUE(sixteen.ChooseWindowedSettings(true));
  EXPECT_EQ(D3DDEVTYPE_REF, sixteen.windowedSettings.combo->deviceType);
}

TEST(DisplayModeOrder, ComparesWidthHeightFormatThenRefresh) {
  const D3DDISPLAYMODE a{800, 600, 60, D3DFMT_X8R8G8B8};
  EXPECT_EQ(0, CompareDisplayModes(a, a));
  // Width decides first: 800 is below 1024, although 600 is above 480.
  EXPECT_EQ(-1, CompareDisplayModes(a, {1024, 480, 60, D3DFMT_X8R8G8B8}));
  EXPECT_EQ(1, CompareDisplayModes(a, {800, 480, 85, D3DFMT_X8R8G8B8}));
  // Formats compare by their numeric value, and X8R8G8B8 (22) is above A8R8G8B8 (21), so the lower
  // refresh rate is not reached. It decides just in the last case, where all else is equal.
  EXPECT_EQ(1, CompareDisplayModes(a, {800, 600, 85, D3DFMT_A8R8G8B8}));
  EXPECT_EQ(-1, CompareDisplayModes(a, {800, 600, 85, D3DFMT_X8R8G8B8}));
}

}  // namespace
}  // namespace render_testing
