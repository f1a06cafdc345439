#pragma once
// Readable shader assembly to Direct3D 9 shader tokens, so the game's shader files and the
// translator tests come from source we write ourselves. The syntax is described in
// docs/shaders.md.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shaderasm {

struct AssembleResult {
  std::optional<std::vector<uint32_t>> tokens;
  std::string error;  // "line 4: unknown register 'q0'"
};

AssembleResult Assemble(std::string_view source);

// Tokens as the little-endian bytes of a shader file.
std::vector<uint8_t> ToBytes(const std::vector<uint32_t>& tokens);

}  // namespace shaderasm
