// Device creation, the reset and fallback chains, error boxes and screenshots, over the
// recording system.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "RenderFixture.h"

namespace render_testing {
namespace {

using D3DDeviceTest = RenderFixture;

// The tests create a render device over a recording system, make chosen calls fail and check which
// settings, retries and messages result. Create() builds the device from the global MSAA and VSync
// settings, so these must be set before it. FailCall arms failures for calls still to come, while
// Count looks back at calls made since the last ClearCalls. Log text and recorded message boxes
// show which fallback was taken.
TEST_F(D3DDeviceTest, CreatesAWindowedDeviceWithMixedVertexProcessing) {
  ASSERT_TRUE(Create());
  EXPECT_TRUE(device->windowed);
  EXPECT_EQ(D3DCREATE_MIXED_VERTEXPROCESSING, device->behaviorFlags);
  EXPECT_EQ(800u, device->presentParams.BackBufferWidth);
  EXPECT_EQ(D3DFMT_X8R8G8B8, device->presentParams.BackBufferFormat);
  EXPECT_EQ(D3DFMT_D24S8, device->presentParams.AutoDepthStencilFormat);
  EXPECT_EQ(D3DPRESENT_INTERVAL_ONE, device->presentParams.PresentationInterval);
  EXPECT_TRUE(device->objectsCreated && device->objectsRestored);
  EXPECT_EQ(1, device->dxt1Supported);
  EXPECT_EQ(0, device->lacksTextureOps);
  EXPECT_TRUE(device->adapterInfo.msaa8x);
  EXPECT_TRUE(device->adapterInfo.shadowSupport);
  EXPECT_TRUE(device->adapterInfo.postProcessingSupport);
}

TEST_F(D3DDeviceTest, PostProcessingNeedsEveryPostShaderToBeCreated) {
  // The five post-processing programs are the first pixel shaders the creation makes.
  for (int failing : {-1, 0, 4}) {
    SCOPED_TRACE(failing);
    system.ClearCalls();
    // The last argument is how many calls succeed before the failing one: 0 fails the first shader
    // and 4 the fifth.
    if (failing >= 0) system.FailCall("CreatePixelShader", D3DERR_INVALIDCALL, 1, failing);
    ASSERT_TRUE(Create()) << "the game runs on without post-processing";
    EXPECT_EQ(failing < 0, device->adapterInfo.postProcessingSupport);
    // No failure gives 5 + 6 = 11 calls, a failure at the first shader 1 + 6 = 7, and one at the
    // fifth 5 + 6 = 11 again.
    EXPECT_EQ(failing < 0 ? 5u + 6u : failing + 1u + 6u, system.Count("CreatePixelShader"))
        << "the probe stops at its first failure; the six effect shaders follow";
    device.reset();
  }
}

TEST_F(D3DDeviceTest, MsaaChoiceIsTheLargestSupportedCountNotAboveTheRequest) {
  struct Case {
    int request;
    std::vector<uint32_t> supported;
    // A cap of 0 means no limit. Any other cap excludes its own value: a request for 8 with cap 4
    // gives 2 samples, not 4.
    uint32_t cap;
    D3DMULTISAMPLE_TYPE expected;
  } cases[] = {
      {3, {2, 4, 8}, 0, D3DMULTISAMPLE_2_SAMPLES},
      {8, {2, 4}, 0, D3DMULTISAMPLE_4_SAMPLES},
      {8, {2, 4, 8}, 4, D3DMULTISAMPLE_2_SAMPLES},
      {0, {2, 4, 8}, 0, D3DMULTISAMPLE_NONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    system.Description().adapters[0].multisampleCounts = c.supported;
    g_DeviceMsaa = c.request;
    ASSERT_TRUE(Create());
    // Create() has already built the parameters without this cap, so they are built again to bring
    // it in.
    device->msaaCap = c.cap;
    device->BuildPresentParams();
    EXPECT_EQ(c.expected, device->presentParams.MultiSampleType);
    // The back buffer is lockable exactly when no multisampling is chosen, since Direct3D 9 does
    // not allow locking a multisampled one.
    EXPECT_EQ(c.expected == D3DMULTISAMPLE_NONE,
              (device->presentParams.Flags & D3DPRESENTFLAG_LOCKABLE_BACKBUFFER) != 0);
    device.reset();
  }
}

TEST_F(D3DDeviceTest, FailedResetsLowerTheMsaaCapStepByStep) {
  g_DeviceMsaa = 8;
  ASSERT_TRUE(Create());
  ASSERT_EQ(D3DMULTISAMPLE_8_SAMPLES, device->presentParams.MultiSampleType);
  // One Reset fails and the retry without MSAA succeeds, so the call as a whole reports D3D_OK.
  // The failed count stays behind as the cap, and the global setting drops to 0.
  system.FailCall("Reset", D3DERR_INVALIDCALL);
  EXPECT_EQ(D3D_OK, device->ResetForGraphics());
  EXPECT_EQ(8u, device->msaaCap);
  EXPECT_EQ(0, g_DeviceMsaa);
  EXPECT_NE(std::string::npos, Log().find("Reset failed with MSAA 8 (0x8876086C), retrying without MSAA"));
  // Asking for 8 again now gives 4, the largest count below the cap of 8. The next failure lowers
  // the cap to 4, which leaves 2.
  g_DeviceMsaa = 8;
  device->BuildPresentParams();
  EXPECT_EQ(D3DMULTISAMPLE_4_SAMPLES, device->presentParams.MultiSampleType);
  system.FailCall("Reset", D3DERR_INVALIDCALL);
  EXPECT_EQ(D3D_OK, device->ResetForGraphics());
  EXPECT_EQ(4u, device->msaaCap);
  g_DeviceMsaa = 8;
  device->BuildPresentParams();
  EXPECT_EQ(D3DMULTISAMPLE_2_SAMPLES, device->presentParams.MultiSampleType);
}

TEST_F(D3DDeviceTest, LostDeviceSkipsTheFallbacksAndLeavesAPendingReset) {
  g_DeviceMsaa = 4;
  ASSERT_TRUE(Create());
  // Clearing the record makes the Reset count below belong to this one attempt.
  system.ClearCalls();
  system.FailCall("Reset", D3DERR_DEVICELOST);
  EXPECT_EQ(D3DERR_DEVICELOST, device->ResetForGraphics());
  // A lost device cannot be reset until it is ready again, whatever the settings, so a second try
  // with other parameters would be pointless. The pending flag carries the work over.
  EXPECT_EQ(1u, system.Count("Reset"));
  EXPECT_TRUE(device->resetPending);
  const std::string log = Log();
  EXPECT_EQ(std::string::npos, log.find("retrying"));
  EXPECT_NE(std::string::npos,
            log.find("ResetForGraphics failed (0x88760868), recovering through TestCooperativeLevel"));
}

TEST_F(D3DDeviceTest, ResetFallsBackToVsyncThenLeavesItPending) {
  g_DeviceVsync = 0;
  ASSERT_TRUE(Create());
  // The adapter record (immediate presentation supported) is known once the device exists.
  ASSERT_EQ(D3D_OK, device->ResetForGraphics());
  ASSERT_EQ(D3DPRESENT_INTERVAL_IMMEDIATE, device->presentParams.PresentationInterval);
  // Two failures use up both the first Reset and its retry with VSync. The error is then returned,
  // and the VSync setting stays switched on.
  system.FailCall("Reset", D3DERR_INVALIDCALL, 2);
  EXPECT_EQ(D3DERR_INVALIDCALL, device->ResetForGraphics());
  EXPECT_EQ(1, g_DeviceVsync);
  EXPECT_TRUE(device->resetPending);
  EXPECT_NE(std::string::npos, Log().find("Reset failed (0x8876086C), retrying without MSAA and with VSync"));
  // Without MSAA and already with VSync there is nothing to retry.
  device->resetPending = false;
  system.ClearCalls();
  // Just one failure is armed, so a retry would succeed and bring the count to 2; a count of 1
  // with the reset still pending shows that none was made.
  system.FailCall("Reset", D3DERR_INVALIDCALL, 1);
  device->ResetForGraphics();
  EXPECT_EQ(1u, system.Count("Reset"));
  EXPECT_TRUE(device->resetPending);
}

TEST_F(D3DDeviceTest, CreationFallsBackWithoutMsaaThenToTheReferenceDevice) {
  g_DeviceMsaa = 4;
  // The two failures hit the creation with MSAA 4 and the retry without it, so the third attempt,
  // on the reference device, is the one that succeeds. That switch is announced with a warning
  // box, not a fatal one.
  system.FailCall("CreateDevice", D3DERR_NOTAVAILABLE, 2);
  ASSERT_TRUE(Create());
  EXPECT_NE(std::string::npos, Log().find("CreateDevice failed with MSAA 4 (0x8876086A), retrying without MSAA"));
  EXPECT_EQ(D3DDEVTYPE_REF, device->windowedSettings.combo->deviceType);
  ASSERT_EQ(1u, boxes.shown.size());
  EXPECT_NE(std::string::npos, boxes.shown[0].text.find("Switching to the reference rasterizer"));
  EXPECT_EQ(platform::MB_ICONWARNING, boxes.shown[0].style);
}

TEST_F(D3DDeviceTest, NoCompatibleDeviceEndsWithOneFatalBox) {
  // With no back buffer format there is no usable combination to choose, so creation ends before
  // any fallback could help.
  system.Description().adapters[0].backBufferFormats.clear();
  EXPECT_FALSE(Create());
  ASSERT_EQ(1u, boxes.shown.size());
  EXPECT_EQ("Could not find any compatible Direct3D\ndevices.\n\nThis sample will now exit.",
            boxes.shown[0].text);
  // Once a fatal box was shown, later errors return their code silently.
  EXPECT_EQ(E_OUTOFMEMORY, device->ShowError(E_OUTOFMEMORY, 1));
  EXPECT_EQ(1u, boxes.shown.size());
}

TEST_F(D3DDeviceTest, VendorFlagsComeFromTheUpperCasedDescription) {
  struct Case {
    const char* description;
    int vendorClass, nvidia, savage;
  } cases[] = {
      {"Geforce MX 440", -1, 0, 0},   {"nvidia geforce4 mx", 0, 1, 0},
      {"NVIDIA GeForce 8800", 1, 1, 0}, {"ATI Radeon 9800", 2, 0, 0},
      {"S3 Savaga", -1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    system.Description().adapters[0].identifier.Description = c.description;
    ASSERT_TRUE(Create());
    EXPECT_EQ(c.vendorClass, device->vendorClass);
    EXPECT_EQ(c.nvidia, device->nvidiaFlag);
    EXPECT_EQ(c.savage, device->savageFlag);
    device.reset();
  }
}

TEST_F(D3DDeviceTest, AcceptsOnlySoftwareOrMixedVertexProcessing) {
  D3DCAPS9 caps;
  caps.MaxVertexBlendMatrices = 2;
  EXPECT_TRUE(D3DDevice::AcceptVertexProcessing(caps, kSoftwareVertexProcessing, D3DFMT_X8R8G8B8));
  EXPECT_TRUE(D3DDevice::AcceptVertexProcessing(caps, kMixedVertexProcessing, D3DFMT_X8R8G8B8));
  // Two blend matrices are enough for the mixed case above, so the refusal here comes from the
  // processing kind alone. At the end of the test the kind is accepted and one matrix is too few.
  EXPECT_FALSE(D3DDevice::AcceptVertexProcessing(caps, kHardwareVertexProcessing, D3DFMT_X8R8G8B8));
  EXPECT_FALSE(D3DDevice::AcceptVertexProcessing(caps, kPureHardwareVertexProcessing, D3DFMT_X8R8G8B8));
  caps.MaxVertexBlendMatrices = 1;
  EXPECT_FALSE(D3DDevice::AcceptVertexProcessing(caps, kMixedVertexProcessing, D3DFMT_X8R8G8B8));
}

TEST_F(D3DDeviceTest, ScreenshotsFillGapsKeepNumberingAndMakeTheirFolder) {
  ASSERT_TRUE(Create(64, 48));
  device->BeginFrame(false);
  // This colour is red 0x20, green 0x40 and blue 0xC0, or (32,64,192) in decimal. The three values
  // differ, so swapped channels would show in the saved file.
  device->device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF2040C0, 1.0f, 0);
  device->DrawFPS(0);
  device->SaveScreenshot();  // no folder yet: it is made
  ASSERT_TRUE(std::filesystem::exists("ScreenShot/Capture0000.bmp"));
  // Number 1 is left free between 0 and 2, and the next screenshot must take it. The content does
  // not matter, since the file just has to occupy its name.
  folder.Write("ScreenShot/Capture0002.bmp", "x");
  device->SaveScreenshot();
  EXPECT_TRUE(std::filesystem::exists("ScreenShot/Capture0001.bmp"));
  // With 3 to 9999 filled, every four-digit number is taken. The next names grow to five digits,
  // as %04d sets a minimum width and not a limit.
  for (int n = 3; n <= 9999; ++n) {
    char name[64];
    std::snprintf(name, sizeof name, "ScreenShot/Capture%04d.bmp", n);
    std::FILE* f = std::fopen(name, "wb");
    ASSERT_NE(nullptr, f);
    std::fclose(f);
  }
  device->SaveScreenshot();
  device->SaveScreenshot();
  EXPECT_TRUE(std::filesystem::exists("ScreenShot/Capture10000.bmp"));
  EXPECT_TRUE(std::filesystem::exists("ScreenShot/Capture10001.bmp"));

  // ImageMagick reads the file with the back buffer's size and colour.
  const std::string command = "identify -format '%w %h %[pixel:p{32,24}]' ScreenShot/Capture0000.bmp";
  // The child process inherits the working directory, so the relative path finds the file. The
  // test needs ImageMagick's identify on the machine.
  std::FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(nullptr, pipe);
  char output[128] = {};
  // Reading one byte less than the zeroed buffer holds keeps the text null-terminated.
  const size_t read = std::fread(output, 1, sizeof output - 1, pipe);
  pclose(pipe);
  ASSERT_GT(read, 0u) << "identify produced nothing";
  const std::string text(output);
  EXPECT_EQ(0u, text.find("64 48 ")) << text;
  EXPECT_NE(std::string::npos, text.find("(32,64,192)")) << text;
}

TEST_F(D3DDeviceTest, MultisampledScreenshotIsResolvedFirst) {
  g_DeviceMsaa = 4;
  ASSERT_TRUE(Create(32, 32));
  ASSERT_EQ(D3DMULTISAMPLE_4_SAMPLES, device->presentParams.MultiSampleType);
  system.ClearCalls();
  device->SaveScreenshot();
  // GetRenderTargetData cannot copy a multisampled surface, so StretchRect first resolves it into
  // a plain one.
  EXPECT_EQ(1u, system.Count("StretchRect"));
  EXPECT_EQ(1u, system.Count("GetRenderTargetData"));
  EXPECT_TRUE(std::filesystem::exists("ScreenShot/Capture0000.bmp"));
  system.FailCall("StretchRect", D3DERR_INVALIDCALL);
  // When the resolve fails, the capture is given up, and both the cause and the outcome are
  // logged.
  device->SaveScreenshot();
  EXPECT_NE(std::string::npos, Log().find("Can't resolve MSAA back buffer for screenshot"));
  EXPECT_NE(std::string::npos, Log().find("Can't capture screen"));
}

}  // namespace
}  // namespace render_testing
