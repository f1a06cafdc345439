// ryn-optionfiles: writes "Config.bin" and "client_settings.ini" from a readable listing.
//   ryn-optionfiles <listing.txt> <folder>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "OptionListing.h"
#include "common/FileIo.h"

// Exits with 2 for wrong usage and 1 when reading, parsing or writing fails.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <listing.txt> <folder>\n", argv[0]);
    return 2;
  }
  std::string listing;
  if (!tools::ReadAll(argv[1], &listing)) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  try {
    // The whole listing is built before WriteOptionFiles runs, so a bad statement throws to the
    // handler below before either output file is opened.
    if (!optionfiles::WriteOptionFiles(optionfiles::BuildOptionFiles(listing), argv[2])) {
      std::fprintf(stderr, "cannot write into %s\n", argv[2]);
      return 1;
    }
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
    return 1;
  }
  return 0;
}
