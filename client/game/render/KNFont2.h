#pragma once
// Stand-in for the rendered texts until text drawing lands: the program-wide text metrics
// that the display-mode logic sets from the UI scale, and the rebuild of every text after
// they change.
#include <cstdint>

// Font height, and the width and height of each text's texture (pixels).
extern int32_t g_TextFontHeight;
extern int32_t g_TextAtlasWidth;
extern int32_t g_TextAtlasHeight;

class KNFont2 {
public:
  // Sets every text again so that it is drawn with the current metrics.
  static void RebuildAll();
  // How often the texts were set again (the text renderer lands later).
  static int32_t rebuilds;
};
