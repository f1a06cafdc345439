// The loading screen's tips file "UI\loading\dicas.txt": read as the screen reads it, each
// tip wrapped into its lines; the same bytes upper-cased as a town name is for the title.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "GameFolder.h"
#include "game/core/data/TextLines.h"
#include "game/core/loading/LoadingScreen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteGameFile(kLoadingTipsFile, data, size);
  for (const std::string& tip : ReadLoadingTips()) (void)WrapTipText(tip);
  (void)UpperCaseLoadingText(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
