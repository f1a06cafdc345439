// ryn-fieldobjects: writes a field-object file from its text listing (FieldObjectWriter.h).
//   ryn-fieldobjects <listing.txt> <FieldXXYY.dat> [cut-bytes]
#include <cstdio>
#include <cstdlib>

#include "FieldObjectWriter.h"
#include "common/FileIo.h"

// Reads the listing, parses it into object specs and writes them out as one binary file, stopping
// at the first step that fails. Exit code 2 means wrong usage, 1 a failed read, parse or write,
// and 0 success.
int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: %s <listing.txt> <FieldXXYY.dat> [cut-bytes]\n", argv[0]);
    return 2;
  }
  std::string text;
  if (!tools::ReadAll(argv[1], &text)) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  std::vector<terrain::FieldObjectSpec> objects;
  std::string error;
  if (!terrain::ParseFieldObjectListing(text, &objects, &error)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  // The cut is optional; text that does not start with a number gives 0, the same as leaving it
  // out.
  const size_t cut = argc == 4 ? std::strtoul(argv[3], nullptr, 10) : 0;
  if (!tools::WriteAll(argv[2], terrain::WriteFieldObjects(objects, cut))) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
