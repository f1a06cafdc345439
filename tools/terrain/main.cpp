// ryn-terrain: writes a terrain field from its text source (TerrainSource.h).
//   ryn-terrain <source.txt> <FieldXXYY.trn>
#include <cstdio>
#include <filesystem>

#include "TerrainSource.h"
#include "TerrainWriters.h"
#include "common/FileIo.h"

using tools::ReadAll;

// Loads the text source, parses it into a field and writes the field's bytes to the second path.
// The parser reaches map files through a callback that looks beside the source, so the working
// directory does not matter to them. Nothing is written unless parsing succeeds; exit code 2 is
// wrong usage, 1 a failure.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <source.txt> <FieldXXYY.trn>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path source(argv[1]);
  std::string text;
  if (!ReadAll(source, &text)) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  terrain::FieldSpec field;
  std::string error;
  const auto folder = source.parent_path();
  auto read = [&folder](const std::string& name, std::string* bytes) { return ReadAll(folder / name, bytes); };
  if (!terrain::ParseTerrainSource(text, read, &field, &error)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  if (!tools::WriteAll(argv[2], terrain::WriteField(field))) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
