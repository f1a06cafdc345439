// ryn-statusdoc: writes a server group's status document.
//   ryn-statusdoc <file> [--line-breaks] <value>...
// The values in order: a first value of no channel, the user counts of channels 1-9, the
// badge mode and the day of the month (at most twelve).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "SceneFileWriters.h"
#include "TableWriters.h"

int main(int argc, char** argv) {
  bool lineBreaks = false;
  std::vector<int32_t> values;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--line-breaks") {
      lineBreaks = true;
      continue;
    }
    char* end = nullptr;
    const long value = std::strtol(argv[i], &end, 10);
    if (*end != 0 || arg.empty()) {
      std::fprintf(stderr, "ryn-statusdoc: not a number: %s\n", argv[i]);
      return 2;
    }
    values.push_back(static_cast<int32_t>(value));
  }
  if (argc < 2 || values.size() > 12) {
    std::fprintf(stderr, "usage: %s <file> [--line-breaks] <value>... (at most twelve)\n", argv[0]);
    return 2;
  }
  if (!tables::SaveFile(argv[1], scenefiles::WriteServerStatus(values, lineBreaks))) {
    std::fprintf(stderr, "ryn-statusdoc: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
