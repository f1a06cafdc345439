#pragma once
// The object footprint table of "object.bin": 2048 masks of 16 x 16 bytes by which world
// objects raise the terrain under them. Read once by the main loop's first frame.
#include <cstdint>

#include "game/render/ObjectBinFormat.h"

extern uint8_t g_ObjectFootprints[dataformat::kObjectFootprintBytes];

// 1 when the table was read whole and its check value matched; 0 after a message box.
int ReadObjectBin();
