// One UI layer of 500 texture-set records and 100 texts drawn through DrawUISpriteRecord on
// the render device, against the same quads drawn in plain OpenGL (a stream buffer per quad,
// one texture bind per quad, alpha blending). Reports the time of a frame both ways and
// their ratio (device / plain).
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DeviceVsPlainGl.h"
#include "SceneFileWriters.h"
#include "TempFolder.h"
#include "game/core/Log.h"
#include "game/render/DrawUISpriteRecord.h"
#include "game/render/KNFont2.h"
#include "game/render/RenderDevice.h"
#include "game/render/texture/TextureManager.h"
#include "game/ui/layout/UIScale.h"
#include "game/ui/layout/UISpriteRecord.h"
#include "platform/MessageLoop.h"
#include "platform/Window.h"
#include "platform/d3d9/gl/FixedFunctionProgram.h"
#include "platform/d3d9/gl/GlContext.h"

namespace {

// Two scene classes draw the same layer so their frame times can be compared: one through
// RenderDevice and draw records, the other with direct GL calls. Both take positions from SetQuad
// and TextQuad and atlas texels from AtlasTexels, so a change there reaches both sides. The device
// layer must be opened first, because the plain layer reads the measured text widths from it. Each
// Frame ends in glFinish, which puts the finished drawing, not just the queued calls, inside the
// measured time.
constexpr uint32_t kWidth = 800, kHeight = 600;
constexpr int kSetRecords = 500, kTexts = 100;
constexpr int kAtlasSize = 128;

struct Placed {
  float x, y, w, h;     // screen rectangle
  float u0, v0, u1, v1;
};

// Where record n goes and which quarter of the atlas it shows.
Placed SetQuad(int n) {
  // Rows of 25, stepping 31 by 20 pixels with 32-pixel quads, so neighbours overlap and blend.
  // Record 27 lands at x = 4 + 2 * 31 = 66, y = 4 + 20 = 24 with u = 0.75. The last row ends at y
  // = 416, just above the texts at 420.
  const float x = 4.0f + static_cast<float>(n % 25) * 31.0f, y = 4.0f + static_cast<float>(n / 25) * 20.0f;
  const float u = static_cast<float>(n % 4) * 0.25f;
  return {x, y, 32, 32, u, 0, u + 0.25f, 0.25f};
}
// Five texts to a row, rows 8 pixels apart: text 7 is at (310, 428). Dividing the size by the text
// atlas size maps one texel to one pixel.
Placed TextQuad(int n, float width, float height) {
  return {10.0f + static_cast<float>(n % 5) * 150.0f, 420.0f + static_cast<float>(n / 5) * 8.0f, width, height,
          0, 0, width / static_cast<float>(g_TextAtlasWidth), height / static_cast<float>(g_TextAtlasHeight)};
}

std::vector<uint32_t> AtlasTexels() {
  std::vector<uint32_t> texels(kAtlasSize * kAtlasSize);
  // A checkerboard of 8x8 squares: i / 8 counts squares along the row (plus 16 per row, which
  // keeps the parity), and i / 1024 counts rows of squares. Texel 8 gives 1, the opaque colour;
  // texel 1032 gives 129 + 1 = 130, the half-transparent one.
  for (int i = 0; i < kAtlasSize * kAtlasSize; ++i) texels[i] = ((i / 8 + i / (8 * kAtlasSize)) & 1) ? 0xFFC08040 : 0x804080C0;
  return texels;
}

// The layer drawn through the device from real draw records.
class DeviceLayer {
public:
  bool Open() {
    if (!scenefiles::MakeGameFolder(folder_.Path().string(), "127.0.0.1:1")) return false;
    LogOpen();
    g_UIScaleX = g_UIScaleY = 1.0f;
    window_ = bench_gl::OpenWindow("UI layer", kWidth, kHeight);
    if (window_ == nullptr) return false;
    device_ = std::make_unique<RenderDevice>(kWidth, kHeight, 32, 0);
    device_->textureManager = new TextureManager;  // textures placed below, no list files
    if (device_->Create(window_) != 1) return false;
    TextureManager& textures = *device_->textureManager;
    // A reference to the manager's own slot, so CreateTexture stores the atlas under 20, the
    // handle the set entries below name.
    IDirect3DTexture9*& atlas = textures.uiHandles[20];
    device_->device->CreateTexture(kAtlasSize, kAtlasSize, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &atlas, nullptr);
    D3DLOCKED_RECT locked;
    atlas->LockRect(0, &locked, nullptr, 0);
    const auto texels = AtlasTexels();
    // Copied row by row because the locked pitch may be wider than the 512 bytes of a row.
    for (int y = 0; y < kAtlasSize; ++y)
      std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch, &texels[y * kAtlasSize], kAtlasSize * 4);
    atlas->UnlockRect(0);
    UITextureSetSlot& set = textures.textureSets[30];
    set.count = 4;
    set.entries = std::make_unique<UITextureSetEntry[]>(4);
    // Entry i starts at texel i * 32, matching SetQuad's u: entry 3 starts at 96, and 96 / 128 =
    // 0.75.
    for (int i = 0; i < 4; ++i) set.entries[i] = {20, i * 32, 0, 32, 32, 0, 0};
    records_.resize(kSetRecords + kTexts);
    for (int n = 0; n < kSetRecords; ++n) {
      const Placed p = SetQuad(n);
      records_[n].Set(2, 30, p.x, p.y, p.w, p.h, 0xFFFFFFFF);
      records_[n].setEntry = n % 4;
    }
    for (int n = 0; n < kTexts; ++n) {
      // Each font is allocated on its own, so the pointer kept in its record stays valid while
      // fonts_ grows.
      fonts_.push_back(std::make_unique<KNFont2>());
      char text[32];
      std::snprintf(text, sizeof text, "Text number %d", n);
      fonts_.back()->SetText(text, 0xFFFFFFFF, 0);
      UISpriteRecord& record = records_[kSetRecords + n];
      // Only the position is used here; the zero size leaves the extent to the font.
      const Placed p = TextQuad(n, 0, 0);
      record.Set(0, -1, p.x, p.y, 0, 0, 0xFFFFFFFF);
      record.font = fonts_.back().get();
    }
    return true;
  }
  // The explicit order matters: left to the members' own destruction, the device would outlive the
  // window destroyed here. The null check covers an Open that failed before the window existed.
  ~DeviceLayer() {
    fonts_.clear();
    device_.reset();
    if (window_ != nullptr) window_->Destroy();
    LogClose();
  }
  // The width of text n's line, for the plain layer's quads.
  float TextWidth(int n) const { return static_cast<float>(fonts_[static_cast<size_t>(n)]->lineWidths[0]); }
  void Frame() {
    device_->BeginFrame(true);
    device_->SetUiTransforms(static_cast<float>(kWidth) / static_cast<float>(kHeight) * 0.94f);
    device_->SetDepthTest(false);
    for (const UISpriteRecord& record : records_) {
      // Set again before every record, so this call's cost counts towards the device side.
      device_->SetRenderState(D3DRS_FOGENABLE, 0);
      DrawUISpriteRecord(&record);
    }
    device_->device->EndScene();
    glFinish();
  }

private:
  testsupport::TempFolder folder_;
  platform::WindowHandle window_ = nullptr;
  std::unique_ptr<RenderDevice> device_;
  std::vector<UISpriteRecord> records_;
  std::vector<std::unique_ptr<KNFont2>> fonts_;
};

using bench_gl::QuadVertex;

// The 800 and 600 repeat kWidth and kHeight and must change with them. Pixel (400, 0) becomes (0,
// 1), the middle of the top edge. The bgra swizzle puts red and blue of a packed 0xAARRGGBB colour
// back in place.
const char* kQuadVertex = R"(#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec2 aUv;
out vec4 vColour; out vec2 vUv;
void main() {
  gl_Position = vec4(2.0 * aPosition.x / 800.0 - 1.0, 1.0 - 2.0 * aPosition.y / 600.0, 0.0, 1.0);
  vColour = aColour.bgra; vUv = aUv;
})";

// The same quads written directly against OpenGL.
class PlainLayer {
public:
  // Needs a device layer whose Open succeeded, since its fonts supply the widths.
  bool Open(const DeviceLayer& device) {
    std::string error;
    context_ = d3d9::gl::GlContext::Create(nullptr, error);
    if (!context_) return false;
    context_->MakeCurrent();
    program_ = d3d9::gl::LinkProgram(kQuadVertex, bench_gl::kTexturedColourFragment, error);
    if (!program_) return false;
    glGenFramebuffers(1, &framebuffer_);
    glGenTextures(1, &colour_);
    glBindTexture(GL_TEXTURE_2D, colour_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    array_ = bench_gl::MakeQuadArray(buffer_);
    const auto texels = AtlasTexels();
    atlas_ = Texture(kAtlasSize, kAtlasSize, texels.data());
    // One texture per text, as each text keeps its own.
    const std::vector<uint32_t> blank(static_cast<size_t>(g_TextAtlasWidth * g_TextAtlasHeight), 0x80FFFFFF);
    for (int n = 0; n < kTexts; ++n) {
      texts_.push_back(Texture(g_TextAtlasWidth, g_TextAtlasHeight, blank.data()));
      textWidths_.push_back(device.TextWidth(n));
    }
    return true;
  }
  void Frame() {
    // The two layers use separate contexts, so this one must be made current before any GL call of
    // the frame.
    context_->MakeCurrent();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glBindVertexArray(array_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    for (int n = 0; n < kSetRecords; ++n) Draw(SetQuad(n), atlas_);
    for (int n = 0; n < kTexts; ++n)
      Draw(TextQuad(n, textWidths_[static_cast<size_t>(n)], static_cast<float>(g_TextFontHeight)), texts_[static_cast<size_t>(n)]);
    glFinish();
  }

private:
  static GLuint Texture(int width, int height, const uint32_t* texels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Only level 0 is uploaded; this limit keeps the texture complete without mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    return texture;
  }
  // Relies on Frame having bound the vertex array, buffer and program. The corners run clockwise
  // on screen from the top left, so the fan makes two triangles, and glBufferData replaces the
  // whole store for each quad.
  void Draw(const Placed& p, GLuint texture) {
    const QuadVertex quad[4] = {{p.x, p.y, 0.01f, 1, 0xFFFFFFFF, p.u0, p.v0},
                                {p.x + p.w, p.y, 0.01f, 1, 0xFFFFFFFF, p.u1, p.v0},
                                {p.x + p.w, p.y + p.h, 0.01f, 1, 0xFFFFFFFF, p.u1, p.v1},
                                {p.x, p.y + p.h, 0.01f, 1, 0xFFFFFFFF, p.u0, p.v1}};
    glBindTexture(GL_TEXTURE_2D, texture);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
  }

  std::shared_ptr<d3d9::gl::GlContext> context_;
  GLuint program_ = 0, framebuffer_ = 0, colour_ = 0, array_ = 0, buffer_ = 0, atlas_ = 0;
  std::vector<GLuint> texts_;
  std::vector<float> textWidths_;
};

void UILayerThroughDeviceAndPlainGl(benchmark::State& state) { bench_gl::CompareScenes<DeviceLayer, PlainLayer>(state); }
// A fixed count of 8 replaces the library's own choice of iterations.
BENCHMARK(UILayerThroughDeviceAndPlainGl)->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace
