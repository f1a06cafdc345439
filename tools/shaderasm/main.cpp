// shaderasm: assembles readable shader source into Direct3D 9 shader files.
//   shaderasm SOURCE OUTPUT          one file
//   shaderasm --folder SRCDIR OUTDIR every *.vsh and *.psh of SRCDIR to OUTDIR/<name>.bin
//   shaderasm --cpp NAME SOURCE OUTPUT   a C++ header holding the tokens as the array NAME,
//                                        for programs built into the client
#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>
#include <string>

#include "ShaderAssembler.h"
#include "common/FileIo.h"

namespace fs = std::filesystem;

namespace {

std::optional<std::vector<uint32_t>> AssembleSource(const fs::path& source) {
  std::string text;
  if (!tools::ReadAll(source, &text)) {
    std::fprintf(stderr, "shaderasm: cannot read %s\n", source.c_str());
    return std::nullopt;
  }
  const auto result = shaderasm::Assemble(text);
  if (!result.tokens) std::fprintf(stderr, "%s: %s\n", source.c_str(), result.error.c_str());
  return result.tokens;
}

bool WriteOutput(const fs::path& output, const std::string& bytes) {
  const std::string error = tools::WriteReplacing(output, bytes);
  if (!error.empty()) std::fprintf(stderr, "shaderasm: cannot write %s: %s\n", output.c_str(), error.c_str());
  return error.empty();
}

bool AssembleFile(const fs::path& source, const fs::path& output) {
  const auto tokens = AssembleSource(source);
  if (!tokens) return false;
  const auto bytes = shaderasm::ToBytes(*tokens);
  return WriteOutput(output, std::string(bytes.begin(), bytes.end()));
}

bool AssembleHeader(const std::string& name, const fs::path& source, const fs::path& output) {
  const auto tokens = AssembleSource(source);
  if (!tokens) return false;
  std::string text = "// Assembled by shaderasm from " + source.filename().string() + "; do not edit.\n#pragma once\n"
                     "#include <cstdint>\n\ninline constexpr uint32_t " + name + "[] = {";
  for (size_t i = 0; i < tokens->size(); ++i) {
    char word[16];
    std::snprintf(word, sizeof word, "0x%08X,", (*tokens)[i]);
    text += (i % 8 == 0 ? "\n    " : " ") + std::string(word);
  }
  return WriteOutput(output, text + "\n};\n");
}

bool AssembleFolder(const fs::path& sources, const fs::path& outputs) {
  std::error_code ec;
  fs::create_directories(outputs, ec);
  bool ok = !ec;
  for (const auto& entry : fs::directory_iterator(sources, ec)) {
    const auto ext = entry.path().extension();
    if (ext != ".vsh" && ext != ".psh") continue;
    ok = AssembleFile(entry.path(), outputs / (entry.path().stem().string() + ".bin")) && ok;
  }
  if (ec) std::fprintf(stderr, "shaderasm: cannot list %s: %s\n", sources.c_str(), ec.message().c_str());
  return ok && !ec;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--folder") return AssembleFolder(argv[2], argv[3]) ? 0 : 1;
  if (argc == 5 && std::string(argv[1]) == "--cpp") return AssembleHeader(argv[2], argv[3], argv[4]) ? 0 : 1;
  if (argc == 3) return AssembleFile(argv[1], argv[2]) ? 0 : 1;
  std::fprintf(stderr, "usage: shaderasm SOURCE OUTPUT\n       shaderasm --folder SRCDIR OUTDIR\n"
               "       shaderasm --cpp NAME SOURCE OUTPUT\n");
  return 2;
}
