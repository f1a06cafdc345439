#pragma once
// Holds the loading screen open for a scope: opened for a world position at construction
// and released at the end of the scope, also when an exception leaves it.
#include "game/core/loading/LoadingScreen.h"

class LoadingScreenHold {
public:
  LoadingScreenHold(int x, int z) { BeginLoadingScreen(x, z); }
  ~LoadingScreenHold() { ReleaseLoadingScreen(); }
  LoadingScreenHold(const LoadingScreenHold&) = delete;
  LoadingScreenHold& operator=(const LoadingScreenHold&) = delete;
};
