// ryn-fuzzseeds REPOSITORY: writes REPOSITORY/tests/fuzz/corpus/<target>/<seed> for the
// client's fuzz targets, replacing the seeds of those targets.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "ClientSeeds.h"

// Gets the whole seed map from ClientSeeds before touching the disk, then rebuilds one target
// folder at a time; a failed write ends the run with 1, leaving the targets already done in place.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ryn-fuzzseeds REPOSITORY\n");
    return 2;
  }
  const std::filesystem::path corpus = std::filesystem::path(argv[1]) / "tests" / "fuzz" / "corpus";
  for (const auto& [target, seeds] : fuzzseeds::ClientSeeds(argv[1])) {
    const auto folder = corpus / target;
    // Drops seeds the map no longer names; a folder that does not exist yet is no error here.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const auto& [name, bytes] : seeds) {
      std::ofstream out(folder / name, std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      // Also catches a file that could not be opened, since the stream's fail state is already set
      // then.
      if (!out) {
        std::fprintf(stderr, "ryn-fuzzseeds: cannot write %s\n", (folder / name).c_str());
        return 1;
      }
    }
    std::printf("%s: %zu seeds\n", target.c_str(), seeds.size());
  }
  return 0;
}
