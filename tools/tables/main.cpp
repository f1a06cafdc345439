// ryn-tables: builds the client's table files from readable text sources.
//   ryn-tables <kind> <source.txt> <output>
// kinds: items, strings, names, servers, servers-text, skills, prices, icons, help, mix,
// attributes
#include <cstdio>
#include <string>

#include "SourceFiles.h"
#include "common/FileIo.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <items|strings|names|servers|servers-text|skills|prices|icons|help|mix|attributes> <source> <output>\n", argv[0]);
    return 2;
  }
  std::string source;
  if (!tools::ReadAll(argv[2], &source)) {
    std::fprintf(stderr, "cannot read %s\n", argv[2]);
    return 1;
  }
  std::vector<uint8_t> bytes;
  std::string error;
  if (!tables::BuildTable(argv[1], source, bytes, error)) {
    std::fprintf(stderr, "%s: %s\n", argv[2], error.c_str());
    return 1;
  }
  if (!tables::SaveFile(argv[3], bytes)) {
    std::fprintf(stderr, "cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
