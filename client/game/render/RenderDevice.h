#pragma once
// Stand-in for the render device until the renderer lands: the operations the start-up,
// the frame and the scene tree call, with the device's names. It draws nothing; it
// records each call by name so that tests can check the order of a frame.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Messages.h"

struct UISpriteRecord;

class RenderDevice {
public:
  RenderDevice(int width, int height, int bitsPerPixel, int startFullscreen);
  virtual ~RenderDevice();

  virtual int Create(platform::WindowHandle window);
  virtual void ApplyDisplayMode();
  virtual void SetViewport(int x, int y, int width, int height);
  virtual int BeginFrame(int clear);
  virtual void SetView(const float eye[3], const float lookAt[3]);
  virtual void SetLighting(int mode);
  virtual void SetUiTransforms(float aspect);
  virtual void SetDepthTest(bool on);
  virtual void DrawUISpriteRecord(const UISpriteRecord& record);
  virtual void DrawFPS(int present);
  virtual int GetAvailableTextureMemMb();

  void Record(std::string call) {
    if (RecordCalls) Calls.push_back(std::move(call));
  }

  int Width, Height, BitsPerPixel, StartFullscreen;
  platform::WindowHandle MainWindow = nullptr;
  int Borderless = 0;
  uint32_t FogColor = 0;
  uint32_t ClearColor = 0;
  int32_t FogEnabled = 1;
  int32_t NodeStatisticsRequest = 0;
  int32_t ShowFrameRate = 1;
  int32_t StartupFlag = 0;
  int32_t MeshDataLoaded = 0;
  int32_t PostProcessActive = 0;  // post-processing draws this frame (the overlay waits)
  int32_t TextureMemoryMb = 256;
  float Eye[3] = {0, 0, 0};
  float LookAt[3] = {0, 0, 0};
  bool RecordCalls = false;  // tests turn it on
  std::vector<std::string> Calls;
};

extern RenderDevice* g_RenderDevice;
// The base view range every scene resets; the sky rewrites it each frame.
extern float g_BaseViewRange;
