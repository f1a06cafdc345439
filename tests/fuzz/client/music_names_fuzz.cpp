// "Music.txt": lines that rename the music states' files from their 17th character on.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "GameFolder.h"
#include "game/core/sound/MusicStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Every input starts from the built-in names.
  static char tracks[kMusicStateCount][kMusicNameSize], fallbacks[kMusicStateCount][kMusicNameSize];
  static const bool saved = [] {
    std::memcpy(tracks, MusicTrackNames, sizeof tracks);
    std::memcpy(fallbacks, MusicFallbackNames, sizeof fallbacks);
    return true;
  }();
  (void)saved;
  std::memcpy(MusicTrackNames, tracks, sizeof tracks);
  std::memcpy(MusicFallbackNames, fallbacks, sizeof fallbacks);
  fuzz::WriteGameFile("Music.txt", data, size);
  LoadMusicNames();
  for (const auto& name : MusicTrackNames) {
    if (strnlen(name, kMusicNameSize) == kMusicNameSize) std::abort();
  }
  return 0;
}
