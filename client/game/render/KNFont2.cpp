#include "game/render/KNFont2.h"

int32_t g_TextFontHeight = 12;
int32_t g_TextAtlasWidth = 512;
int32_t g_TextAtlasHeight = 64;

int32_t KNFont2::rebuilds = 0;

void KNFont2::RebuildAll() {
  ++rebuilds;
}
