#pragma once
// Direct3D 9 shader bytecode (vs_1_1, vs_2_0, ps_1_1..ps_1_4, ps_2_0) to GLSL 3.30 core.
//
// The generated programs talk to the rest of the OpenGL backend through the fixed names
// below (see docs/shaders.md): vertex inputs at attribute location = input register, the
// varyings shared with the fixed-function generator, the constant arrays and samplers the
// backend uploads, and two hooks it may fill in: a position fix-up uniform (Direct3D clip
// space and pixel centres to OpenGL) and a pixel epilogue (fog and alpha test, which stay
// render states when a pixel shader runs).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/shader/ShaderBytecode.h"

namespace platform::shader {

// Names shared by translated shaders and the backend's own GLSL.
namespace glsl {
// Varyings written by every vertex stage and read by every fragment stage.
inline constexpr std::string_view kColor0 = "d3d_Color0";        // vec4, oD0 / v0
inline constexpr std::string_view kColor1 = "d3d_Color1";        // vec4, oD1 / v1
inline constexpr std::string_view kTexCoord = "d3d_TexCoord";    // vec4[8], oTn / tn
inline constexpr std::string_view kFog = "d3d_Fog";              // float, oFog
inline constexpr int kTexCoordCount = 8;
// Uniforms.
inline constexpr std::string_view kVertexFloatConstants = "d3d_VC";  // vec4[n]
inline constexpr std::string_view kVertexIntConstants = "d3d_VI";    // ivec4[16]
inline constexpr std::string_view kVertexBoolConstants = "d3d_VB";   // bool[16]
inline constexpr std::string_view kPixelFloatConstants = "d3d_PC";   // vec4[n]
inline constexpr std::string_view kPixelIntConstants = "d3d_PI";     // ivec4[16]
inline constexpr std::string_view kPixelBoolConstants = "d3d_PB";    // bool[16]
inline constexpr std::string_view kSamplerPrefix = "d3d_Sampler";    // d3d_Sampler0..15
// vec4 (x offset, y offset, y scale, unused): gl_Position.x = x + ox w,
// gl_Position.y = (y + oy w) ys, gl_Position.z = 2 z - w. For Direct3D pixel centres on a
// W x H target without a flip: (1/W, -1/H, 1, 0). A missing upload reads zeros, which
// flips y to 0: the backend must set it.
inline constexpr std::string_view kPositionFixup = "d3d_PositionFixup";
// Fragment output (location 0).
inline constexpr std::string_view kFragColor = "d3d_FragColor";
// The pixel epilogue must define: vec4 d3d_FinishPixel(vec4 color). It may discard.
inline constexpr std::string_view kFinishPixel = "d3d_FinishPixel";
}  // namespace glsl

struct VertexInput {
  uint8_t usage = 0;       // D3DDECLUSAGE: 0 POSITION, 1 BLENDWEIGHT, 2 BLENDINDICES, ...
  uint8_t usageIndex = 0;
  uint8_t reg = 0;         // v#; also the GLSL attribute location
};

enum class SamplerType : uint8_t { Unknown = 0, Tex2D = 2, Cube = 3, Volume = 4 };

struct SamplerSlot {
  uint8_t slot = 0;        // texture stage / sampler number
  SamplerType type = SamplerType::Tex2D;
};

struct RegisterRange {
  uint32_t first = 0;
  uint32_t count = 0;
  bool operator==(const RegisterRange&) const = default;
};

struct TranslateOptions {
  // GLSL defining vec4 d3d_FinishPixel(vec4 color) (and any uniforms it needs); placed
  // before main of pixel shaders. Empty: the colour is written as it is.
  std::string pixelEpilogue;
};

struct TranslatedShader {
  ShaderVersion version;
  std::string glsl;                       // complete "#version 330 core" source
  std::vector<VertexInput> inputs;        // vertex shaders: declared inputs by register
  // Float constants read from the API (registers the shader DEFs itself are left out),
  // merged into ranges. floatConstantArraySize is the length of the uniform array (the
  // whole register file when the shader addresses constants relatively).
  std::vector<RegisterRange> floatConstants;
  uint32_t floatConstantArraySize = 0;
  bool relativeConstants = false;
  std::vector<RegisterRange> intConstants;
  std::vector<RegisterRange> boolConstants;
  std::vector<SamplerSlot> samplers;      // pixel shaders: samplers read, by slot
  bool writesDepth = false;
};

struct TranslateResult {
  std::optional<TranslatedShader> shader;
  std::string error;  // e.g. "unsupported instruction texm3x3spec at token 12"
};

TranslateResult TranslateShader(std::span<const uint32_t> tokens, const TranslateOptions& options = {});
TranslateResult TranslateShaderBytes(std::span<const uint8_t> bytes, const TranslateOptions& options = {});

}  // namespace platform::shader
