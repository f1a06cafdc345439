#pragma once
// What the controls read of the running client: the current scene's container, the
// server clock, the back-buffer and client sizes, and the brightness rule for text colours.
#include <cstdint>

class SControlContainer;

// The current scene's container, or null.
SControlContainer* CurrentContainer();
// The server time in ms (0 without a timer manager).
uint32_t UINow();
// The back buffer's size in pixels (800 x 600 without a render device).
float ScreenWidth();
float ScreenHeight();
// The application's client size, the bound of panel drags (the back buffer without one).
float ClientWidth();
float ClientHeight();
// Darkens a colour's red, green and blue by (brightness - 40) when the brightness option
// is above 58, so that texts stay readable on a brightened screen; alpha is kept.
uint32_t ApplyBrightness(uint32_t color);
