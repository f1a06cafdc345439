// A whole field drawn by KNGround::Render (one quad at a time from client memory, each
// through the screen test) against the same quads from one vertex buffer in one draw,
// through our GL device. Reports both frame times and their ratio (Render / buffer).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "../render/DeviceVsPlainGl.h"
#include "TimedInTurn.h"
#include "TerrainWriters.h"
#include "game/core/TimerManager.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/RenderDevice.h"
#include "game/world/KNCamera.h"
#include "game/world/terrain/KNGround.h"
#include "platform/d3d9/Device.h"
#include "platform/d3d9/Direct3D.h"
#include "platform/d3d9/gl/GlSystem.h"

namespace {

// Writes a field of rolling hills to a temporary folder, loads it into a KNGround and sets up a
// fixed view from straight above. BuildBuffer then works out the terrain's quads once and stores
// them in a vertex buffer, so that DrawByRender and DrawByBuffer can put the same ground on the
// same target. Both draws share the clearing before and the wait after, which leaves the way the
// quads are submitted as the difference. Open must succeed before either draw.
constexpr uint32_t kSize = 512;
constexpr int kCameraTile = 32;

// The member order is the one kFvf prescribes: position, normal, diffuse colour, then two texture
// coordinate pairs, 44 bytes in all. Change the two together.
struct Vertex {
  float x, y, z, nx, ny, nz;
  uint32_t colour;
  float u0, v0, u1, v1;
};
constexpr uint32_t kFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX2;

// The width of a tile along one axis as the terrain draws it around the camera's tile.
int Span(int index) {
  const int d = std::abs(index - kCameraTile);
  // Up to 16 tiles away each tile is drawn on its own; farther out, odd distances draw double
  // width and even ones nothing. Tile 48 gives 1, tile 49 gives 2 and so reaches over tile 50,
  // which gives 0.
  return d <= 16 ? 1 : (d & 1) == 0 ? 0 : 2;
}

class GroundScene {
public:
  bool Open() {
    if (!bench_gl::OpenDevice(kSize, direct3d_, device_)) return false;
    folder_ = std::filesystem::temp_directory_path() / "ryn-ground-bench";
    std::filesystem::create_directories(folder_ / "Env");
    // The field is loaded by a relative path, so the current folder has to change before
    // LoadField.
    std::filesystem::current_path(folder_);
    terrain::FieldSpec field;
    field.fieldX = field.fieldY = 0;
    for (int r = 0; r < terrain::kTiles; ++r)
      for (int c = 0; c < terrain::kTiles; ++c) {
        // The product stays within -30 to 30, which fits int8_t; c = 8, r = 0 gives 30.
        field.At(c, r).height = static_cast<int8_t>(std::lround(30 * std::sin(c * 0.2) * std::cos(r * 0.15)));
        // Opaque, with red growing by column and green by row: c = 10, r = 20 gives 0xFF285000.
        field.At(c, r).colour = 0xFF000000u | static_cast<uint32_t>(c * 4) << 16 | static_cast<uint32_t>(r * 4) << 8;
      }
    const auto bytes = terrain::WriteField(field);
    std::ofstream(folder_ / "Env" / "Field0000.trn", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    g_CDataPending = 0;
    g_FieldEdgesTried = 1;
    g_TimerManager = &timer_;
    objects_ = std::make_unique<ObjectManager>();
    render_ = std::make_unique<RenderDevice>(kSize, kSize, 32, 0);
    render_->device = device_;
    ground_ = std::make_unique<KNGround>();
    if (ground_->LoadField("Env\\Field0000.trn") == 0) return false;
    KNCamera& camera = *objects_->GetCamera();
    camera.lockMode = 1;
    // Gives 65, the middle of tile 32, which spans 64 to 66 at two units a tile. Span measures
    // from the same tile, so the buffer thins out around the same place.
    camera.eye[0] = camera.eye[2] = 2.0f * kCameraTile + 1;
    camera.pitch = -1.2f, camera.distance = 40, camera.yaw = 0;
    // The view runs straight down the y axis, so up has to be another axis; with y the look-at
    // matrix would be degenerate.
    const D3DXVECTOR3 eye(64, 300, 64), at(64, 0, 64), up(0, 0, 1);
    D3DXMatrixLookAtLH(&view_, &eye, &at, &up);
    // Shows x and z from -6 to 134 around the point looked at.
    D3DXMatrixOrthoLH(&projection_, 140, 140, 1, 1000);
    render_->view = view_;
    render_->projection = projection_;
    // The buffer draw sets only the world matrix and depends on these two staying in the device.
    device_->SetTransform(D3DTS_VIEW, &view_);
    device_->SetTransform(D3DTS_PROJECTION, &projection_);
    BuildBuffer();
    return true;
  }
  ~GroundScene() {
    // render_ is destroyed after this body, when device_ has already been released, so it must not
    // keep the pointer.
    if (render_) render_->device = nullptr;
    ground_.reset();
    objects_.reset();
    g_TimerManager = nullptr;
    // Released in reverse order of creation; the null tests cover an Open that stopped early.
    if (buffer_) buffer_->Release();
    if (device_) device_->Release();
    if (direct3d_) direct3d_->Release();
    std::error_code ec;
    // Leaves the folder before deleting it, since Windows does not remove a current folder. The
    // error_code forms keep the destructor from throwing.
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
    std::filesystem::remove_all(folder_, ec);
  }

  void DrawByRender() {
    Begin();
    ground_->Render();
    End();
  }
  void DrawByBuffer() {
    Begin();
    D3DXMATRIX scale, move, world;
    D3DXMatrixScaling(&scale, 2, 0.1f, 2);
    D3DXMatrixTranslation(&move, ground_->originX, 0, ground_->originZ);
    // Scale first, then move, so the origin is not scaled. A corner at column 10, height step 30,
    // row 5 becomes 20, 3, 10 plus the origin.
    D3DXMatrixMultiply(&world, &scale, &move);
    device_->SetTransform(D3DTS_WORLD, &world);
    device_->SetFVF(kFvf);
    device_->SetStreamSource(0, buffer_, 0, sizeof(Vertex));
    device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, triangles_);
    End();
  }

private:
  void Begin() {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF333333, 1.0f, 0);
    device_->BeginScene();
  }
  void End() {
    device_->EndScene();
    IDirect3DSurface9* target = nullptr;
    device_->GetRenderTarget(0, &target);
    D3DLOCKED_RECT locked;  // waits for the frame, as a present would
    if (SUCCEEDED(target->LockRect(&locked, nullptr, D3DLOCK_READONLY))) target->UnlockRect();
    // GetRenderTarget added a reference, which is given back here.
    target->Release();
  }
  // Every quad the terrain draws, as two triangles each.
  void BuildBuffer() {
    std::vector<Vertex> vertices;
    for (int r = 0; r < kFieldTiles; ++r)
      for (int c = 0; c < kFieldTiles; ++c) {
        const int dx = Span(c), dz = Span(r);
        // No quad starts where either span is 0; column 49, row 40 gives one that is 2 wide and 1
        // deep.
        if (dx == 0 || dz == 0) continue;
        auto corner = [&](int cc, int rr) {
          // Only the look-up is clamped. The vertex keeps cc and rr, so a quad at the far edge
          // still reaches its full width, with the last tile's height, normal and colour.
          const int ci = std::min(cc, kFieldTiles - 1), ri = std::min(rr, kFieldTiles - 1);
          const TerrainTile& t = ground_->tiles[ri][ci];
          const D3DXVECTOR3& n = ground_->normals[ri][ci];
          return Vertex{static_cast<float>(cc), static_cast<float>(t.heightStep), static_cast<float>(rr), n.x, n.y,
                        n.z, t.color, 0, 0, 0, 0};
        };
        const Vertex a = corner(c, r), b = corner(c, r + dz), d = corner(c + dx, r), e = corner(c + dx, r + dz);
        // Both triangles share the edge b-d and wind the same way, so culling treats them alike.
        vertices.insert(vertices.end(), {a, b, d, d, b, e});
      }
    triangles_ = static_cast<uint32_t>(vertices.size() / 3);
    const auto bytes = static_cast<uint32_t>(vertices.size() * sizeof(Vertex));
    device_->CreateVertexBuffer(bytes, 0, kFvf, D3DPOOL_MANAGED, &buffer_, nullptr);
    void* data = nullptr;
    buffer_->Lock(0, 0, &data, 0);
    std::memcpy(data, vertices.data(), bytes);
    buffer_->Unlock();
  }

  std::filesystem::path folder_;
  TimerManager timer_;
  IDirect3D9* direct3d_ = nullptr;
  IDirect3DDevice9* device_ = nullptr;
  IDirect3DVertexBuffer9* buffer_ = nullptr;
  uint32_t triangles_ = 0;
  D3DXMATRIX view_, projection_;
  std::unique_ptr<ObjectManager> objects_;
  std::unique_ptr<RenderDevice> render_;
  std::unique_ptr<KNGround> ground_;
};

void BM_GroundRenderAgainstOneBuffer(benchmark::State& state) {
  GroundScene scene;
  if (!scene.Open()) {
    state.SkipWithError("no GL device");
    return;
  }
  TimeInTurn(
      state, 1, 1e6, "render_ms", [&] { scene.DrawByRender(); }, "buffer_ms", [&] { scene.DrawByBuffer(); });
}
BENCHMARK(BM_GroundRenderAgainstOneBuffer)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
