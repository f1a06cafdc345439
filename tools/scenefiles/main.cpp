// ryn-gamefolder: writes a game folder the client starts in.
//   ryn-gamefolder [--charstate-skin] <folder> [game server address] [status url account password]
// With a status address the folder logs in by itself: the server lists read their counts
// from that address and the login profile holds the account. With --charstate-skin the
// folder also holds the optional status-frame skin "NUI\charstate.rnt".
#include <cstdio>
#include <cstring>

#include "SceneFileWriters.h"
#include "TextureFileWriters.h"

int main(int argc, char** argv) {
  const bool skin = argc > 1 && std::strcmp(argv[1], "--charstate-skin") == 0;
  if (skin) --argc, ++argv;
  if (argc != 2 && argc != 3 && argc != 6) {
    std::fprintf(stderr, "usage: ryn-gamefolder [--charstate-skin] <folder> [game server address] [status url account password]\n");
    return 2;
  }
  scenefiles::LoginSetup login;
  if (argc == 6) login = {argv[3], argv[4], argv[5]};
  if (!scenefiles::MakeGameFolder(argv[1], argc >= 3 ? argv[2] : "127.0.0.1", argc == 6 ? &login : nullptr) ||
      (skin && !texturefiles::SaveCharStateSkin(argv[1]))) {
    std::fprintf(stderr, "cannot write the game folder %s\n", argv[1]);
    return 1;
  }
  return 0;
}
