// shaderasm: assembles readable shader source into Direct3D 9 shader files.
//   shaderasm SOURCE OUTPUT          one file
//   shaderasm --folder SRCDIR OUTDIR every *.vsh and *.psh of SRCDIR to OUTDIR/<name>.bin
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ShaderAssembler.h"

namespace fs = std::filesystem;

namespace {

bool AssembleFile(const fs::path& source, const fs::path& output) {
  std::ifstream in(source, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "shaderasm: cannot read %s\n", source.c_str());
    return false;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto result = shaderasm::Assemble(text);
  if (!result.tokens) {
    std::fprintf(stderr, "%s: %s\n", source.c_str(), result.error.c_str());
    return false;
  }
  const auto bytes = shaderasm::ToBytes(*result.tokens);
  const fs::path temp = output.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "shaderasm: cannot write %s\n", output.c_str());
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temp, output, ec);
  if (ec) std::fprintf(stderr, "shaderasm: cannot write %s: %s\n", output.c_str(), ec.message().c_str());
  return !ec;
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
  if (argc == 3) return AssembleFile(argv[1], argv[2]) ? 0 : 1;
  std::fprintf(stderr, "usage: shaderasm SOURCE OUTPUT\n       shaderasm --folder SRCDIR OUTDIR\n");
  return 2;
}
