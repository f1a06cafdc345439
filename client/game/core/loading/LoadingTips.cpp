// The loading screen's tips file: one tip a line, '#' comments and blank lines skipped.
#include <cstdio>

#include "game/core/data/TextLines.h"
#include "game/core/loading/LoadingScreen.h"
#include "platform/Files.h"

namespace {

constexpr size_t kTipsBlock = 1024;
constexpr size_t kTipsLimit = 65536;

}  // namespace

std::vector<std::string> ReadLoadingTips() {
  std::FILE* file = platform::OpenFile(kLoadingTipsFile, "rb");
  if (file == nullptr) return {};
  std::string text;
  char block[kTipsBlock];
  // Whole blocks are appended while the text is short of the limit, so the block that
  // crosses it is the last one kept.
  while (text.size() < kTipsLimit) {
    const size_t got = std::fread(block, 1, sizeof block, file);
    if (got == 0) break;
    text.append(block, got);
  }
  std::fclose(file);
  return SplitTextLines(text);
}
