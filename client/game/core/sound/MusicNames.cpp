// The two name tables of the music states and "Music.txt", which can rename the primary
// files.
#include <cstdio>
#include <cstring>

#include "game/core/sound/MusicStream.h"
#include "platform/Files.h"

// Both tables start with the same names.
#define RYN_BUILT_IN_MUSIC_NAMES                                                                   \
  {                                                                                                \
    "music\\login.mp3", "music\\town01.mp3", "music\\field01.mp3", "music\\town02.mp3",            \
        "music\\field02.mp3", "music\\dungeon01.mp3", "music\\kingdom.mp3",                        \
        "music\\dungeon02.mp3", "music\\town03.mp3", "music\\field03.mp3", "music\\CastleWar.mp3", \
        "music\\morvak.mp3", "music\\morvakBoss.mp3", "", ""                                       \
  }
char MusicTrackNames[kMusicStateCount][kMusicNameSize] = RYN_BUILT_IN_MUSIC_NAMES;
char MusicFallbackNames[kMusicStateCount][kMusicNameSize] = RYN_BUILT_IN_MUSIC_NAMES;
#undef RYN_BUILT_IN_MUSIC_NAMES
int32_t g_MusicState = 0;

namespace {

constexpr size_t kNameColumn = 17;  // where the file name starts on a line

// One line of at most 255 characters without its line end; the rest of a longer line is
// dropped. False at the end of the file.
bool ReadLine(std::FILE* file, char (&line)[256]) {
  if (std::fgets(line, sizeof line, file) == nullptr) return false;
  const size_t length = std::strcspn(line, "\r\n");
  const bool complete = line[length] != '\0' || std::feof(file);
  line[length] = '\0';
  if (!complete) {
    int c = 0;
    while ((c = std::fgetc(file)) != EOF && c != '\n') {
    }
  }
  return true;
}

}  // namespace

bool LoadMusicNames() {
  std::FILE* file = platform::OpenFile("Music.txt", "r");
  if (file == nullptr) return false;
  char line[256];
  for (int state = 0; state < kMusicStateCount && ReadLine(file, line); ++state) {
    if (std::strlen(line) > kNameColumn) {
      std::snprintf(MusicTrackNames[state], kMusicNameSize, "%s", line + kNameColumn);
    }
  }
  std::fclose(file);
  std::snprintf(MusicFallbackNames[13], kMusicNameSize, "%s", "Mesh\\ed.dat");
  std::snprintf(MusicFallbackNames[14], kMusicNameSize, "%s", "Mesh\\tn.dat");
  return true;
}
