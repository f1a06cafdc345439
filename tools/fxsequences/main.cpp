// ryn-fxsequences: turns the readable effect sequence definitions into the C++ table the
// client is built with.
//   ryn-fxsequences SOURCE OUTPUT.cpp
#include <cstdio>
#include <filesystem>
#include <string>

#include "FxSequenceSource.h"
#include "common/FileIo.h"

namespace fs = std::filesystem;

// Exits with 2 for a wrong argument count and 1 for a failed read, parse, count check or write.
// The write is the last step, so a rejected source leaves the output as it was.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: ryn-fxsequences SOURCE OUTPUT.cpp\n");
    return 2;
  }
  const fs::path source = argv[1];
  std::string text;
  if (!tools::ReadAll(source, &text)) {
    std::fprintf(stderr, "ryn-fxsequences: cannot read %s\n", source.c_str());
    return 1;
  }
  const fxsequences::ParseResult parsed = fxsequences::Parse(text);
  if (!parsed.definitions) {
    std::fprintf(stderr, "%s: %s\n", source.c_str(), parsed.error.c_str());
    return 1;
  }
  // A source that parses can still hold a definition too many or too few, which would give a table
  // of another length than the client's constant.
  if (parsed.definitions->size() != kFxSequenceDefCount) {
    std::fprintf(stderr, "%s: %zu definitions, the client has %d\n", source.c_str(), parsed.definitions->size(),
                 kFxSequenceDefCount);
    return 1;
  }
  // Only the file name is handed on, so the table text does not depend on the source's directory.
  const std::string error =
      tools::WriteReplacing(argv[2], fxsequences::WriteTable(*parsed.definitions, source.filename().string()));
  if (!error.empty()) std::fprintf(stderr, "ryn-fxsequences: cannot write %s: %s\n", argv[2], error.c_str());
  return error.empty() ? 0 : 1;
}
