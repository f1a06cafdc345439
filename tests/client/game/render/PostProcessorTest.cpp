// The post-processor over the recording device: target sizes, the chain of passes for each
// set of effects, the gaussian taps, MSAA and a resize, and the failure rule with the options
// it drives.
#include <cmath>
#include <sstream>

#include "RenderFixture.h"
#include "game/render/GaussianTaps.h"
#include "game/render/PostProcessor.h"
#include "game/windows/options/ClientSettings.h"
#include "game/windows/options/GpuCaps.h"
#include "game/windows/options/GraphicsValues.h"
#include "game/windows/options/OptionGlobals.h"

namespace {

using render_testing::RenderFixture;

// One full-screen pass as the device saw it: the render target and the pixel shader it was
// drawn with, named after the post-processor's fields.
struct Pass {
  // Both strings come from Name: a field's short name, or the raw pointer text when the pointer
  // matches none of them.
  std::string target, shader;
  bool operator==(const Pass&) const = default;
};

// Lets GoogleTest print a mismatching chain as readable pairs.
std::ostream& operator<<(std::ostream& out, const Pass& pass) {
  return out << "{" << pass.target << ", " << pass.shader << "}";
}

// Formats a pointer the way the recording device writes it in its call texts, so the two can be
// compared as strings.
std::string Text(const void* pointer) {
  std::ostringstream text;
  text << pointer;
  return text.str();
}

class PostProcessorTest : public RenderFixture {
protected:
  void SetUp() override {
    RenderFixture::SetUp();
    // The effect levels are globals and outlive a test, so they are cleared on both sides of each
    // one.
    g_FxaaOn = g_SharpenLevel = g_BloomLevel = 0;
  }
  void TearDown() override {
    g_FxaaOn = g_SharpenLevel = g_BloomLevel = 0;
    RenderFixture::TearDown();
  }
  void SetEffects(int fxaa, int sharpen, int bloom) {
    g_FxaaOn = fxaa;
    g_SharpenLevel = sharpen;
    g_BloomLevel = bloom;
  }
  PostProcessor& Post() { return device->postProcessor; }
  IDirect3DSurface9* BackBuffer() {
    IDirect3DSurface9* back = nullptr;
    device->device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    // GetBackBuffer adds a reference; giving it up at once leaves a borrowed pointer, good for
    // comparing while the device lives and not to be released by the caller.
    back->Release();
    return back;
  }
  // One frame as the frame renderer draws it, without a scene; true when it was redirected.
  bool Frame() {
    EXPECT_EQ(1, device->BeginFrame(true));
    const bool redirected = Post().BeginFrame(*device);
    // EndFrame runs the chain, so it is called only for a frame that BeginFrame redirected.
    if (redirected) Post().EndFrame(*device);
    device->DrawFPS(0);  // no frame-rate text among the passes
    return redirected;
  }
  // Looks the pointer up among the post-processor's current fields, so it has to be called before
  // a later frame or reset replaces the targets.
  std::string Name(const std::string& pointer) {
    PostProcessor& post = Post();
    std::vector<std::pair<const void*, std::string>> names = {
        {BackBuffer(), "back"}, {post.SceneTarget.surface, "scene"}, {post.PostTarget.surface, "post"},
        {post.MsaaSurface, "msaa"}, {nullptr, "none"}};
    // The order must match the indices of Shaders.
    const char* shaderNames[] = {"fxaa", "sharpen", "bright", "blur", "composite"};
    for (int i = 0; i < 5; ++i) names.emplace_back(post.Shaders[i], shaderNames[i]);
    for (int i = 0; i < 3; ++i) {
      names.emplace_back(post.BloomQuarter[i].surface, "quarter" + std::to_string(i));
      names.emplace_back(post.BloomEighth[i].surface, "eighth" + std::to_string(i));
    }
    // Targets that were not created have null surfaces, whose text equals that of a null shader.
    // Skipping null under every name but "none" keeps a null shader from being reported as, say,
    // "post".
    for (const auto& [p, name] : names)
      if ((p != nullptr || name == "none") && Text(p) == pointer) return name;
    return pointer;
  }
  // The passes drawn since the calls were last cleared.
  std::vector<Pass> Passes() {
    // Replays the recorded calls, remembering the last target and pixel shader set, and adds a
    // pass at each DrawPrimitiveUP. A draw with no target set since the clearing shows "?".
    std::vector<Pass> passes;
    std::string target = "?", shader = "none";
    for (const std::string& call : system.Calls()) {
      // The prefix is 19 characters long; taking 20 off the length also drops the closing bracket,
      // which leaves just the pointer. The shader line does the same with 15 and 16.
      if (call.rfind("SetRenderTarget(0, ", 0) == 0) target = Name(call.substr(19, call.size() - 20));
      if (call.rfind("SetPixelShader(", 0) == 0) shader = Name(call.substr(15, call.size() - 16));
      if (call.rfind("DrawPrimitiveUP(", 0) == 0) passes.push_back({target, shader});
    }
    return passes;
  }
  // Counts occurrences of the text, not lines.
  size_t LogLines(const std::string& text) {
    const std::string log = Log();
    size_t count = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
    return count;
  }
};

TEST_F(PostProcessorTest, BloomTargetsAreAQuarterAndAnEighthRoundedUp) {
  struct Case {
    uint32_t width, height, w4, h4, w8, h8;
  };
  // Sizes round up: 1366 / 4 = 341.5 gives 342 and 1366 / 8 = 170.75 gives 171; 601 / 4 = 150.25
  // gives 151 and 601 / 8 = 75.125 gives 76.
  for (const Case& c : {Case{1366, 768, 342, 192, 171, 96}, Case{801, 601, 201, 151, 101, 76}}) {
    ASSERT_TRUE(Create(c.width, c.height));
    SetEffects(0, 0, 1);
    ASSERT_TRUE(Post().Create(*device));
    for (const TargetTexture& target : Post().BloomQuarter) {
      EXPECT_EQ(c.w4, target.width);
      EXPECT_EQ(c.h4, target.height);
    }
    for (const TargetTexture& target : Post().BloomEighth) {
      EXPECT_EQ(c.w8, target.width);
      EXPECT_EQ(c.h8, target.height);
    }
    EXPECT_EQ(c.width, Post().SceneTarget.width);
    EXPECT_EQ(nullptr, Post().PostTarget.texture) << "one effect reads the scene directly";
    device.reset();
  }
}

TEST_F(PostProcessorTest, EffectsChainInOrderAndTheLastWritesTheBackBuffer) {
  // Bloom takes seven passes: the bright pass, two blurs at a quarter size, a shaderless draw down
  // to an eighth, two blurs there, and the composite. The index draws.size() - 7 below relies on
  // that number.
  const std::vector<Pass> bloomFrom = {{"quarter0", "bright"}, {"quarter1", "blur"}, {"quarter2", "blur"},
                                       {"eighth0", "none"},    {"eighth1", "blur"},  {"eighth2", "blur"},
                                       {"back", "composite"}};
  auto with = [](std::vector<Pass> first, const std::vector<Pass>& rest) {
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
  };
  struct Case {
    int fxaa, sharpen, bloom;
    std::vector<Pass> passes;
    bool postTarget;
    std::string bloomSource;  // the texture the bright pass and the composite read
  };
  // Effects before bloom alternate between the two full-size targets. Sharpen alone leaves its
  // result in "post", while FXAA followed by sharpen goes to "post" and back to "scene", so the
  // bloom source differs between the last two cases.
  const Case cases[] = {
      {1, 0, 0, {{"back", "fxaa"}}, false, ""},
      {0, 2, 0, {{"back", "sharpen"}}, false, ""},
      {1, 1, 0, {{"post", "fxaa"}, {"back", "sharpen"}}, true, ""},
      {0, 0, 2, bloomFrom, false, "scene"},
      {0, 1, 1, with({{"post", "sharpen"}}, bloomFrom), true, "post"},
      {1, 2, 2, with({{"post", "fxaa"}, {"scene", "sharpen"}}, bloomFrom), true, "scene"},
  };
  // One device serves all the cases, so targets must also follow a change of effects: the fourth
  // case needs no post target and expects the one from the third to be gone.
  ASSERT_TRUE(Create(1366, 768));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fxaa) + std::to_string(c.sharpen) + std::to_string(c.bloom));
    SetEffects(c.fxaa, c.sharpen, c.bloom);
    system.ClearCalls();
    system.ClearDraws();
    ASSERT_TRUE(Frame());
    EXPECT_EQ(c.passes, Passes());
    EXPECT_EQ(c.postTarget, Post().PostTarget.texture != nullptr);
    if (!c.bloomSource.empty()) {
      IDirect3DTexture9* source =
          c.bloomSource == "scene" ? Post().SceneTarget.texture : Post().PostTarget.texture;
      const auto& draws = system.Draws();
      EXPECT_EQ(source, draws[draws.size() - 7].texture0) << "bright pass";
      EXPECT_EQ(source, draws.back().texture0) << "composite";
      EXPECT_EQ(Post().BloomQuarter[2].texture, draws.back().texture1);
    }
    // Everything the chain changed is back and the frame ends in the back buffer.
    EXPECT_EQ(BackBuffer(), device->device->State().renderTargets[0]);
    EXPECT_EQ(nullptr, device->device->State().pixelShader);
    EXPECT_EQ(0, Post().Active);
  }
  // All off: the targets go, the shaders stay for the next time.
  SetEffects(0, 0, 0);
  system.ClearCalls();
  EXPECT_FALSE(Frame());
  EXPECT_EQ(nullptr, Post().SceneTarget.texture);
  EXPECT_EQ(nullptr, Post().BloomQuarter[0].texture);
  for (IDirect3DPixelShader9* shader : Post().Shaders) EXPECT_NE(nullptr, shader);
  EXPECT_EQ(0u, system.Count("DrawPrimitiveUP"));
}

TEST_F(PostProcessorTest, TheChainPutsTheCachedStatesBack) {
  ASSERT_TRUE(Create());
  SetEffects(1, 1, 1);
  // The frame is spelled out instead of using Frame(), because the states have to be set between
  // the redirection and the chain.
  ASSERT_EQ(1, device->BeginFrame(true));
  ASSERT_TRUE(Post().BeginFrame(*device));
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  device->SetRenderState(D3DRS_ZENABLE, 1);
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
  Post().EndFrame(*device);
  uint32_t value = 0;
  // Read from the device itself, past the render device's cache, to see what the chain really left
  // there.
  device->device->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
  EXPECT_EQ(1u, value);
  device->device->GetRenderState(D3DRS_ZENABLE, &value);
  EXPECT_EQ(1u, value);
  device->device->GetSamplerState(0, D3DSAMP_MINFILTER, &value);
  EXPECT_EQ(static_cast<uint32_t>(D3DTEXF_POINT), value);
  // A state the frame had not set before the chain is left as the device's default, and the
  // cache agrees with the device: the next change reaches it.
  device->device->GetRenderState(D3DRS_COLORWRITEENABLE, &value);
  // 15 is Direct3D's default, the four channel bits 1 + 2 + 4 + 8.
  EXPECT_EQ(15u, value);
  system.ClearCalls();
  // If the chain left its own value in the cache, a later change to that value would be dropped as
  // a repeat and the device would keep 15; exactly one call must get through.
  device->SetRenderState(D3DRS_COLORWRITEENABLE, 7);
  EXPECT_EQ(1u, system.Count("SetRenderState"));
  device->DrawFPS(1);
}

TEST_F(PostProcessorTest, BloomSigmasAndStrengthFollowTheLevelAndHeight) {
  ASSERT_TRUE(Create(1600, 900));
  SetEffects(0, 0, 1);
  ASSERT_TRUE(Frame());
  // The composite sets c0 (strength); c1..c8 still hold the last blur: the eighth-size one.
  const auto& constants = device->device->State().pixelConstants;
  EXPECT_FLOAT_EQ(0.66f, constants[0][0]);
  // 2.25 is the eighth-size sigma at 900 pixels high. Each constant from c1 on carries a tap's
  // offset in x and its weight in y.
  const GaussianTaps eighth = ComputeGaussianTaps(2.25f);
  for (int k = 0; k < 8; ++k) {
    EXPECT_FLOAT_EQ(eighth.offset[k], constants[k + 1][0]);
    EXPECT_FLOAT_EQ(eighth.weight[k], constants[k + 1][1]);
  }
  SetEffects(0, 0, 2);
  ASSERT_TRUE(Frame());
  // Strength is 0.66 per level, so level 2 doubles it. The reference still views the device's
  // constants, now those of the second frame.
  EXPECT_FLOAT_EQ(1.32f, constants[0][0]);
}

TEST_F(PostProcessorTest, GaussianTapsJoinTexelPairsAndSumToOne) {
  // Sigma 0 must not divide by zero: the centre takes the whole weight and the offsets stay on the
  // odd texels 1, 3, 5 and so on.
  const GaussianTaps none = ComputeGaussianTaps(0.0f);
  EXPECT_FLOAT_EQ(1.0f, none.centre);
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(0.0f, none.weight[k]);
    EXPECT_EQ(static_cast<float>(2 * k + 1), none.offset[k]);
  }
  for (float sigma : {1.5f, 2.25f, 6.0f}) {
    const GaussianTaps taps = ComputeGaussianTaps(sigma);
    float sum = taps.centre;
    for (int k = 0; k < 8; ++k) {
      // A tap is sampled on both sides of the centre, hence twice its weight. A sum of 1 means the
      // blur neither brightens nor darkens.
      sum += 2 * taps.weight[k];
      // Each bilinear tap lies between its two texels, nearer the heavier (inner) one.
      EXPECT_GE(taps.offset[k], 2 * k + 1.0f);
      // The upper bound is the midpoint of texels 2k + 1 and 2k + 2, which equal weights would
      // give.
      EXPECT_LE(taps.offset[k], 2 * k + 1.5f);
    }
    EXPECT_NEAR(1.0f, sum, 1e-5f) << sigma;
  }
  const GaussianTaps one = ComputeGaussianTaps(1.0f);
  // Unnormalised weights of texels 1 and 2 at sigma 1, about 0.607 and 0.135; their weighted mean
  // position is 0.877 / 0.742, about 1.18. Normalising cancels out of the ratio.
  const double g1 = std::exp(-0.5), g2 = std::exp(-2.0);
  EXPECT_NEAR((g1 + 2 * g2) / (g1 + g2), one.offset[0], 1e-5);
}

TEST_F(PostProcessorTest, MultisampledFramesResolveAndAResizeRemakesTheTargets) {
  // Set before Create so that the device is made with four samples; neither effect clearing nor
  // TearDown here resets it, so the test does so at its end.
  g_DeviceMsaa = 4;
  ASSERT_TRUE(Create(800, 600));
  SetEffects(1, 0, 0);
  system.ClearCalls();
  ASSERT_TRUE(Frame());
  ASSERT_NE(nullptr, Post().MsaaSurface);
  D3DSURFACE_DESC desc{};
  Post().MsaaSurface->GetDesc(&desc);
  EXPECT_EQ(D3DMULTISAMPLE_4_SAMPLES, desc.MultiSampleType);
  // The multisampled surface cannot be sampled as a texture, so it is resolved into the scene
  // target, once per frame, before FXAA reads it.
  EXPECT_EQ(1u, system.CountWithArguments(
                    "StretchRect", Text(Post().MsaaSurface) + ", " + Text(Post().SceneTarget.surface) + ", 0"));
  EXPECT_EQ((Pass{"back", "fxaa"}), Passes().back());

  device->clientRect = {0, 0, 1024, 768};  // the window was resized
  ASSERT_EQ(S_OK, device->ResetForGraphics());
  // The first frame after the reset makes the targets again at the new size; the surface is then
  // read afresh from the field, since the old pointer is gone.
  ASSERT_TRUE(Frame());
  Post().MsaaSurface->GetDesc(&desc);
  EXPECT_EQ(1024u, desc.Width);
  EXPECT_EQ(768u, desc.Height);
  EXPECT_EQ(1024u, Post().SceneTarget.width);
  g_DeviceMsaa = 0;
}

TEST_F(PostProcessorTest, TheFirstFailureLogsOnceAndSwitchesTheEffectsOffForTheSession) {
  struct Case {
    const char* call;
    int skip;  // calls of that name let through first
    const char* step;
    bool msaa;
  };
  // With all three effects on, the textures are created in the order scene, post, bloom, so
  // letting two calls through makes the first bloom target fail. The two MSAA steps are reached
  // only with multisampling on.
  const Case cases[] = {
      {"CreatePixelShader", 0, "CreatePixelShader", false},
      {"CreateTexture", 0, "CreateTexture (scene)", false},
      {"CreateTexture", 2, "CreateTexture (bloom 1/4)", false},
      {"CreateRenderTarget", 0, "CreateRenderTarget (MSAA scene)", true},
      {"GetRenderTarget", 0, "GetRenderTarget", false},
      {"SetRenderTarget", 0, "SetRenderTarget (scene)", false},
      {"SetRenderTarget", 2, "SetRenderTarget (post pass)", false},
      {"StretchRect", 0, "StretchRect (MSAA resolve)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    g_DeviceMsaa = c.msaa ? 4 : 0;
    ASSERT_TRUE(Create());
    SetEffects(1, 1, 2);
    // E_OUTOFMEMORY is the 0x8007000E expected in the log line.
    system.FailCall(c.call, E_OUTOFMEMORY, 1, c.skip);
    // The result is ignored: a failure while creating targets prevents the redirection, whereas
    // one in a later pass comes after it.
    Frame();
    EXPECT_EQ(1u, LogLines(std::string("PostProcess: ") + c.step +
                           " failed (0x8007000E); post-processing off for this session"));
    EXPECT_EQ(1, Post().OffForSession);
    EXPECT_EQ(nullptr, Post().SceneTarget.texture);
    // A failure releases the shaders too, unlike switching the effects off, which keeps them.
    EXPECT_EQ(nullptr, Post().Shaders[0]);
    // Holds even when the chain broke off halfway with another target bound; otherwise the frame
    // would go on drawing into a released surface.
    EXPECT_EQ(BackBuffer(), device->device->State().renderTargets[0]);
    // Later frames draw normally and log nothing more.
    EXPECT_FALSE(Frame());
    EXPECT_EQ(1u, LogLines("PostProcess: "));
    EXPECT_EQ(0, ReadGpuCaps().postSupport);
    // The options then resolve all three effects to 0 (what Apply stores).
    ClientSettings settings;
    // The custom preset makes the values below count, so the zeros come from the missing support
    // and not from a preset.
    settings.gfx_preset = kPresetCustom;
    settings.custom.fxaa = 1;
    settings.custom.sharpen = settings.custom.bloom = 2;
    const GraphicsValues values = ResolveEffectiveGraphics(settings);
    EXPECT_EQ(0, values.fxaa + values.sharpen + values.bloom);
    device.reset();
    // The log is closed, emptied and reopened so that each case counts its own single failure
    // line.
    LogClose();
    folder.Write(kLogFileName, "");
    LogOpen();
  }
  g_DeviceMsaa = 0;
}

}  // namespace
