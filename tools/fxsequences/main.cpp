// ryn-fxsequences: turns the readable effect sequence definitions into the C++ table the
// client is built with.
//   ryn-fxsequences SOURCE OUTPUT.cpp
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FxSequenceSource.h"

namespace fs = std::filesystem;

namespace {

// Writes through a temporary file, so a failed run never leaves half a table.
bool WriteOutput(const fs::path& output, const std::string& text) {
  const fs::path temp = output.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
      std::fprintf(stderr, "ryn-fxsequences: cannot write %s\n", output.c_str());
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temp, output, ec);
  if (ec) std::fprintf(stderr, "ryn-fxsequences: cannot write %s: %s\n", output.c_str(), ec.message().c_str());
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: ryn-fxsequences SOURCE OUTPUT.cpp\n");
    return 2;
  }
  const fs::path source = argv[1];
  std::ifstream in(source, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "ryn-fxsequences: cannot read %s\n", source.c_str());
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  const fxsequences::ParseResult parsed = fxsequences::Parse(text.str());
  if (!parsed.definitions) {
    std::fprintf(stderr, "%s: %s\n", source.c_str(), parsed.error.c_str());
    return 1;
  }
  if (parsed.definitions->size() != kFxSequenceDefCount) {
    std::fprintf(stderr, "%s: %zu definitions, the client has %d\n", source.c_str(), parsed.definitions->size(),
                 kFxSequenceDefCount);
    return 1;
  }
  return WriteOutput(argv[2], fxsequences::WriteTable(*parsed.definitions, source.filename().string())) ? 0 : 1;
}
