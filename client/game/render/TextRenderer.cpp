// Stand-in for the render device's text renderer until text drawing lands: it is made for
// the text metrics in force and released around a change of them.
#include "game/render/KNFont2.h"
#include "game/render/RenderDevice.h"

void RenderDevice::CreateTextRenderer() {
  if (textRendererFontHeight == 0) textRendererFontHeight = g_TextFontHeight;
}

void RenderDevice::ReleaseTextRenderer() {
  textRendererFontHeight = 0;
}
