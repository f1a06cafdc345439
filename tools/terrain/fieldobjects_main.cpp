// ryn-fieldobjects: writes a field-object file from its text listing (FieldObjectWriter.h).
//   ryn-fieldobjects <listing.txt> <FieldXXYY.dat> [cut-bytes]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "FieldObjectWriter.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: %s <listing.txt> <FieldXXYY.dat> [cut-bytes]\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::vector<terrain::FieldObjectSpec> objects;
  std::string error;
  if (!terrain::ParseFieldObjectListing(text.str(), &objects, &error)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  const size_t cut = argc == 4 ? std::strtoul(argv[3], nullptr, 10) : 0;
  const std::vector<uint8_t> bytes = terrain::WriteFieldObjects(objects, cut);
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
