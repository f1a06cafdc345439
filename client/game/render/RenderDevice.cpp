#include "game/render/RenderDevice.h"

RenderDevice* g_RenderDevice = nullptr;
float g_BaseViewRange = 540.0f;

RenderDevice::RenderDevice(int width, int height, int bitsPerPixel, int startFullscreen)
    : Width(width), Height(height), BitsPerPixel(bitsPerPixel), StartFullscreen(startFullscreen) {
  g_RenderDevice = this;
}

RenderDevice::~RenderDevice() {
  if (g_RenderDevice == this) g_RenderDevice = nullptr;
}

int RenderDevice::Create(platform::WindowHandle window) {
  MainWindow = window;
  Record("Create");
  return 1;
}

void RenderDevice::ApplyDisplayMode() { Record("ApplyDisplayMode"); }

void RenderDevice::SetViewport(int, int, int, int) { Record("SetViewport"); }

int RenderDevice::BeginFrame(int) {
  Record("BeginFrame");
  return 1;
}

void RenderDevice::SetView(const float eye[3], const float lookAt[3]) {
  for (int i = 0; i < 3; ++i) {
    Eye[i] = eye[i];
    LookAt[i] = lookAt[i];
  }
  Record("SetView");
}

void RenderDevice::SetLighting(int mode) { Record("SetLighting " + std::to_string(mode)); }

void RenderDevice::SetUiTransforms(float) { Record("SetUiTransforms"); }

void RenderDevice::SetDepthTest(bool on) { Record(on ? "DepthOn" : "DepthOff"); }

void RenderDevice::DrawUISpriteRecord(const UISpriteRecord&) { Record("DrawUISpriteRecord"); }

void RenderDevice::DrawFPS(int) {
  NodeStatisticsRequest = 0;
  Record("DrawFPS");
}

int RenderDevice::GetAvailableTextureMemMb() { return TextureMemoryMb; }
