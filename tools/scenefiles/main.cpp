// ryn-gamefolder: writes a game folder the client starts in.
//   ryn-gamefolder <folder> [game server address]
#include <cstdio>

#include "SceneFileWriters.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s <folder> [game server address]\n", argv[0]);
    return 2;
  }
  if (!scenefiles::MakeGameFolder(argv[1], argc == 3 ? argv[2] : "127.0.0.1")) {
    std::fprintf(stderr, "cannot write the game folder %s\n", argv[1]);
    return 1;
  }
  return 0;
}
