// The ".bon" form of two music tracks: turned back into a plain MP3 on disk before they
// play.
#include <string>
#include <vector>

#include "game/core/sound/MusicKey.h"
#include "game/core/sound/MusicStream.h"
#include "game/windows/FileIo.h"

void UnpackMusicFile(const char* path) {
  if (path == nullptr || path[0] == '\0') return;
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(std::string(path) + ".bon", bytes)) return;
  for (size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] =
        static_cast<uint8_t>(bytes[i] - static_cast<uint8_t>(kMusicKey[i % kMusicKey.size()]));
  }
  // Through a temporary file: a track cut short by a crash would be played as it stands.
  WriteFileAtomic(path, bytes.data(), bytes.size());
}
