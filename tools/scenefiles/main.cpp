// ryn-gamefolder: writes a game folder the client starts in.
//   ryn-gamefolder [--charstate-skin] [--demo] [--numeric-password] <folder> [game server address]
//                  [status url account password]
// With a status address the folder logs in by itself: the server lists read their counts
// from that address and the login profile holds the account; with --numeric-password too,
// character selection first asks for the account's numeric password on its keypad. With
// --charstate-skin the folder also holds the optional status-frame skin
// "NUI\charstate.rnt"; with --demo it holds the demo's art and texts in place of a test
// fixture's one-colour pictures.
#include <cstdio>
#include <cstring>

#include "SceneFileWriters.h"
#include "TextureFileWriters.h"

int main(int argc, char** argv) {
  bool skin = false, numericPassword = false;
  scenefiles::FolderUse use = scenefiles::FolderUse::kFixture;
  for (; argc > 1 && std::strncmp(argv[1], "--", 2) == 0; --argc, ++argv) {
    if (std::strcmp(argv[1], "--charstate-skin") == 0) skin = true;
    else if (std::strcmp(argv[1], "--demo") == 0) use = scenefiles::FolderUse::kDemo;
    else if (std::strcmp(argv[1], "--numeric-password") == 0) numericPassword = true;
    else argc = 0;  // an unknown option: the usage below
  }
  if ((argc != 2 && argc != 3 && argc != 6) || (numericPassword && argc != 6)) {
    std::fprintf(stderr,
                 "usage: ryn-gamefolder [--charstate-skin] [--demo] [--numeric-password] <folder> [game server address] "
                 "[status url account password]\n(--numeric-password needs the account)\n");
    return 2;
  }
  scenefiles::LoginSetup login;
  if (argc == 6) login = {argv[3], argv[4], argv[5], 0, numericPassword};
  if (!scenefiles::MakeGameFolder(argv[1], argc >= 3 ? argv[2] : "127.0.0.1", argc == 6 ? &login : nullptr, use) ||
      (skin && !texturefiles::SaveCharStateSkin(argv[1]))) {
    std::fprintf(stderr, "cannot write the game folder %s\n", argv[1]);
    return 1;
  }
  return 0;
}
