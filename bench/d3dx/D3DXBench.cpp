// Costs of what the loaders do per file: shader translation, image decoding and texture
// level building, and the math the frame loop runs per object.
#include <benchmark/benchmark.h>

#include <vector>

#include "ShaderAssembler.h"
#include "platform/d3dx/D3DXMath.h"
#include "platform/d3dx/ImageFile.h"
#include "platform/d3dx/TextureBuilder.h"
#include "platform/shader/ShaderTranslator.h"

namespace {

constexpr const char* kSkinning =
    "vs_1_1\ndcl_position v0\ndcl_blendweight v1\ndcl_blendindices v2\ndcl_normal v3\ndcl_texcoord0 v4\n"
    "mul r1, v2.zyxw, c0.w\nmov a0.x, r1.x\nm4x3 r3.xyz, v0, c[a0.x + 9]\nm3x3 r4.xyz, v3, c[a0.x + 9]\n"
    "mul r0.xyz, r3, v1.x\nmul r2.xyz, r4, v1.x\nmov a0.x, r1.y\nm4x3 r3.xyz, v0, c[a0.x + 9]\n"
    "m3x3 r4.xyz, v3, c[a0.x + 9]\nadd r5.w, c0.x, -v1.x\nmad r0.xyz, r3, r5.w, r0\nmad r2.xyz, r4, r5.w, r2\n"
    "mov r0.w, c0.x\nm4x4 oPos, r0, c2\nm3x3 r6.xyz, r2, c92\ndp3 r6.w, r6, r6\nrsq r6.w, r6.w\n"
    "mul r6.xyz, r6, r6.w\ndp3 r7.x, r6, c1\nmov r7.yzw, c0.x\nlit r7, r7\nmad oD0.xyz, c8, r7.y, c7\n"
    "mov oD0.w, c7.w\nadd r8.x, c6.y, -r0.z\nmul oFog, r8.x, c6.z\nmov oT0.xy, v4\nadd oT1.xy, v4, c0.z\n";

void TranslateSkinningShader(benchmark::State& state) {
  const auto tokens = *shaderasm::Assemble(kSkinning).tokens;
  for (auto _ : state) benchmark::DoNotOptimize(platform::shader::TranslateShader(tokens));
}
BENCHMARK(TranslateSkinningShader);

// A 256 x 256 DXT5 texture decompressed, as the backend does where S3TC is missing.
void DecompressDxt5(benchmark::State& state) {
  d3dx::ImageLevel level;
  level.width = level.height = 256;
  level.pitch = 64 * 16;
  level.bytes.resize(64 * 64 * 16);
  for (size_t i = 0; i < level.bytes.size(); ++i) level.bytes[i] = static_cast<uint8_t>(i * 37 + 11);
  for (auto _ : state) benchmark::DoNotOptimize(d3dx::ToArgb(D3DFMT_DXT5, level));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 256 * 256 * 4);
}
BENCHMARK(DecompressDxt5);

// A 300 x 200 32-bit image to a 512 x 256 A4R4G4B4 texture with a full box-filtered chain.
void BuildTextureChain(benchmark::State& state) {
  d3dx::Image image;
  image.format = D3DFMT_A8R8G8B8;
  d3dx::ImageLevel level;
  level.width = 300;
  level.height = 200;
  level.pitch = 1200;
  level.bytes.resize(1200 * 200);
  for (size_t i = 0; i < level.bytes.size(); ++i) level.bytes[i] = static_cast<uint8_t>(i * 13);
  image.levels.push_back(level);
  d3dx::TextureRequest request{512, 256, 10, D3DFMT_A4R4G4B4, 4, 5, 0xFF000000};
  for (auto _ : state) benchmark::DoNotOptimize(d3dx::BuildTextureLevels(image, request));
}
BENCHMARK(BuildTextureChain);

// Camera and picking math of one frame: view, projection, inverse and a ray test.
void FrameMath(benchmark::State& state) {
  const D3DXVECTOR3 eye{3, 40, -60}, at{0, 0, 0}, up{0, 1, 0}, p0{0, 0, 0}, p1{10, 0, 0}, p2{0, 0, 10};
  for (auto _ : state) {
    D3DXMATRIX view, projection, inverse;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, 0.7853982f, 4.0f / 3.0f, 0.966f, 540.0f);
    D3DXMATRIX viewProjection = view * projection;
    D3DXMatrixInverse(&inverse, nullptr, &viewProjection);
    const D3DXVECTOR3 dir = at - eye;
    float u, v, d;
    benchmark::DoNotOptimize(D3DXIntersectTri(&p0, &p1, &p2, &eye, &dir, &u, &v, &d));
    benchmark::DoNotOptimize(inverse);
  }
}
BENCHMARK(FrameMath);

}  // namespace
