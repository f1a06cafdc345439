/*
 * Passes on the command line first, then exits with WinMain's result.
 */
#include "game/core/app/WinMain.h"
#include "platform/Process.h"

int main(int argc, char** argv) {
  platform::SetCommandLine(argc, argv);
  return WinMain();
}
