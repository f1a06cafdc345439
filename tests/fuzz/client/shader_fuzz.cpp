// The shader translator: Direct3D 9 shader files ("Shader\skinmesh1.bin") to GLSL. Any
// bytes translate or are refused with a reason.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/shader/ShaderTranslator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::shader::TranslateOptions options;
  options.pixelEpilogue = "vec4 d3d_FinishPixel(vec4 color) { return color; }\n";
  const auto result = platform::shader::TranslateShaderBytes(std::span(data, size), options);
  if (result.shader ? result.shader->glsl.empty() : result.error.empty()) std::abort();
  return 0;
}
