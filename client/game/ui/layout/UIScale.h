#pragma once
// The interface's scales and margins. Controls take their geometry in units of the
// 965 x 600 reference layout and multiply it by these at construction; the application
// writes them when the client size or the UI-scale option changes.
extern float g_UIScaleX;   // horizontal: x and width
extern float g_UIScaleY;   // vertical: y and height
extern float g_UIScale;    // uniform: fixed lengths (title band, margins, cursor, HUD)
extern float g_UIOffsetX;  // left margin of the UI area
extern float g_UIOffsetY;  // top margin of the UI area
