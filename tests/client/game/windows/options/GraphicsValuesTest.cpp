// Graphics presets against adapters: the class the Auto preset follows, read from a
// render device over scripted adapters, and the caps that resolving applies.
#include "game/windows/options/GraphicsValues.h"

#include <gtest/gtest.h>

#include "../../render/RenderFixture.h"
#include "game/windows/options/ClientSettings.h"

namespace {

// Scripts one display adapter, creates a render device on it and follows what ReadGpuCaps finds,
// first into the class that DetectClass gives and then into the values that resolving a preset
// leaves. The adapter has to be written before the device is created, and the device reset before
// the next adapter is scripted. The tests outside the fixture work without a device and call the
// preset, normalising and name helpers directly.
constexpr uint64_t kGiB = 1ull << 30;

struct Adapter {
  const char* description;
  uint32_t vendor;
  uint32_t pixelShader, vertexShader;
  uint64_t memory;
};

class ScriptedAdapter : public render_testing::RenderFixture {
protected:
  d3d9::AdapterDescription& Description() { return system.Description().adapters[0]; }
  D3DCAPS9& Hal() { return Description().devices[0]; }

  // Overwrites five fields and leaves the rest of the description alone, so sample counts or
  // MaxAnisotropy set by a test beforehand reach the device and stay set for a later call in the
  // same test.
  GpuCaps Caps(const Adapter& a) {
    Description().identifier.Description = a.description;
    Description().identifier.VendorId = a.vendor;
    Description().textureMemory = a.memory;
    Hal().PixelShaderVersion = a.pixelShader;
    Hal().VertexShaderVersion = a.vertexShader;
    EXPECT_TRUE(Create());
    return ReadGpuCaps();
  }
};

TEST_F(ScriptedAdapter, TheClassFollowsShadersVendorNameAndMemory) {
  const uint32_t ps3 = D3DPS_VERSION(3, 0), vs3 = D3DVS_VERSION(3, 0);
  // The adapter name that is repeated shows each limit alone: class 3 with 6 GiB and shader model
  // 3, class 2 with 1 GiB or pixel shader 2.0, class 1 with pixel shader 1.4 or vertex shader 1.0.
  const struct {
    Adapter adapter;
    int expected;
  } cases[] = {
      {{"NVIDIA GeForce 9400M G", 0x10DE, ps3, vs3, 6 * kGiB}, 2},
      {{"NVIDIA GeForce GTX 1060", 0x10DE, ps3, vs3, 6 * kGiB}, 3},
      {{"NVIDIA GeForce GTX 1060", 0x10DE, ps3, vs3, 1 * kGiB}, 2},
      {{"NVIDIA GeForce GTX 1060", 0x10DE, D3DPS_VERSION(2, 0), vs3, 6 * kGiB}, 2},
      {{"NVIDIA Vision Pro", 0x10DE, ps3, vs3, 6 * kGiB}, 3},
      {{"NVIDIA ION", 0x10DE, ps3, vs3, 6 * kGiB}, 2},
      {{"NVIDIA nForce 630a", 0x10DE, ps3, vs3, 6 * kGiB}, 2},
      {{"ATI Radeon HD 5450D", 0x1002, ps3, vs3, 6 * kGiB}, 2},
      {{"ATI Radeon HD 7970", 0x1002, ps3, vs3, 2 * kGiB}, 3},
      {{"AMD Radeon(TM) Graphics", 0x1002, ps3, vs3, 8 * kGiB}, 2},
      {{"Intel(R) Arc(TM) A770", 0x8086, ps3, vs3, 16 * kGiB}, 2},
      {{"NVIDIA GeForce GTX 1060", 0x10DE, D3DPS_VERSION(1, 4), vs3, 6 * kGiB}, 1},
      {{"NVIDIA GeForce GTX 1060", 0x10DE, ps3, D3DVS_VERSION(1, 0), 6 * kGiB}, 1},
  };
  for (const auto& c : cases) {
    const GpuCaps caps = Caps(c.adapter);
    EXPECT_EQ(caps.DetectClass(), c.expected) << c.adapter.description << " " << c.adapter.memory;
    // Default settings select the Auto preset. No caps are passed in, so this has to run while the
    // row's device still exists.
    g_Settings = ClientSettings{};
    EXPECT_EQ(ResolveEffectiveGraphics(g_Settings).anisotropy,
              GetGraphicsPresetValues(c.expected).anisotropy);
    device.reset();
  }
}

TEST_F(ScriptedAdapter, CustomValuesAreCappedByWhatTheAdapterOffers) {
  GraphicsValues custom;
  custom.msaa = 8, custom.anisotropy = 16, custom.vsync = 0, custom.shadows = 3, custom.bloom = 2;
  const Adapter plain{"Recording Display Adapter", 0x1AF4, D3DPS_VERSION(2, 0),
                      D3DVS_VERSION(2, 0), 1 * kGiB};

  // The 8 samples asked for fall to 4, the largest count offered, and anisotropy 16 falls to 8;
  // shadows 3 and vsync 0 pass unchanged.
  Description().multisampleCounts = {2, 4};
  Hal().MaxAnisotropy = 8;
  GraphicsValues v = ResolveGraphicsSettings(kPresetCustom, custom, Caps(plain));
  EXPECT_EQ(v, (GraphicsValues{8, 4, 0, 0, 3, 0, 1, 2, 1})) << "the rest from class 2 (Medium)";
  device.reset();

  Description().multisampleCounts = {};
  // A maximum of 1 means no anisotropic filtering, so the 16 asked for becomes 0, not 1. With
  // interval one as the sole choice, vsync 0 cannot be met and becomes 1.
  Hal().MaxAnisotropy = 1;
  Hal().PresentationIntervals = D3DPRESENT_INTERVAL_ONE;
  Hal().MaxTextureWidth = Hal().MaxTextureHeight = 512;  // too small for the shadow map
  v = ResolveGraphicsSettings(kPresetCustom, custom, Caps(plain));
  EXPECT_EQ(v.msaa, 0);
  EXPECT_EQ(v.anisotropy, 0);
  EXPECT_EQ(v.vsync, 1);
  EXPECT_EQ(v.shadows, 1);
}

TEST(GraphicsValues, WithoutADeviceAutoIsLowWithVsyncOnAndNoPostEffects) {
  ASSERT_EQ(g_RenderDevice, nullptr);
  const GpuCaps none = ReadGpuCaps();
  EXPECT_EQ(none.DetectClass(), 1);
  EXPECT_EQ(none.maxAnisotropy, 1);
  EXPECT_FALSE(IsMsaaSupported(none));
  EXPECT_EQ(ResolveGraphicsSettings(kPresetAuto, {}, none), (GraphicsValues{0, 0, 1, 60, 1, 0, 0, 0, 0}));
  // Ultra loses its filtering, samples and upper shadow levels too, but its frame cap 0 and last
  // value 3 come through.
  EXPECT_EQ(ResolveGraphicsSettings(kPresetUltra, {}, none), (GraphicsValues{0, 0, 1, 0, 1, 0, 0, 0, 3}));
}

TEST(GraphicsValues, PresetRowsAndNormalising) {
  EXPECT_EQ(GetGraphicsPresetValues(kPresetHigh), (GraphicsValues{16, 4, 1, 0, 3, 0, 1, 1, 2}));
  EXPECT_EQ(GetGraphicsPresetValues(0), GetGraphicsPresetValues(kPresetMedium));
  EXPECT_EQ(GetGraphicsPresetValues(kPresetCustom), GetGraphicsPresetValues(kPresetMedium));
  // Anisotropy 3 and 7 samples drop to the next lower power of two, 2 and 4, and a frame cap of
  // 1000 stops at 240. A value of -1 is kept, while -2 and below become 0.
  EXPECT_EQ(NormalizeGraphicsValues({3, 7, -1, 1000, -5, 0, 9, 1, -1}),
            (GraphicsValues{2, 4, -1, 240, 0, 0, 2, 1, -1}));
  EXPECT_EQ(NormalizeGraphicsValues({-2, -3, -4, -5, 4, 3, 2, 1, 0}),
            (GraphicsValues{0, 0, 0, 0, 3, 1, 2, 1, 0}));
}

TEST(GpuNames, WholeWordsAndAmdIntegratedModels) {
  EXPECT_TRUE(ContainsWholeWord("GEFORCE 9400M G", "9400M"));
  EXPECT_TRUE(ContainsWholeWord("ION", "ION"));
  // The first "ION" ends "VISION" and has a letter before it; the second stands between a space
  // and a hyphen, which both count as word ends.
  EXPECT_TRUE(ContainsWholeWord("VISION ION-2", "ION")) << "a rejected match does not end the search";
  EXPECT_FALSE(ContainsWholeWord("VISION", "ION"));
  EXPECT_FALSE(ContainsWholeWord("GT 93000", "9300"));
  EXPECT_TRUE(IsAmdIntegratedGpuName("Radeon HD 6550D"));
  EXPECT_TRUE(IsAmdIntegratedGpuName("Radeon 3000G (x)"));
  EXPECT_TRUE(IsAmdIntegratedGpuName("Radeon Vega 8 graphics"));
  // The accepted models have four digits, then D or G, then the end of the word. Five digits, a
  // further letter or a missing suffix each fail.
  EXPECT_FALSE(IsAmdIntegratedGpuName("Radeon HD 54500D"));
  EXPECT_FALSE(IsAmdIntegratedGpuName("Radeon HD 5450DX"));
  EXPECT_FALSE(IsAmdIntegratedGpuName("Radeon HD 7970"));
  EXPECT_FALSE(IsAmdIntegratedGpuName("Graphic"));
}

}  // namespace
