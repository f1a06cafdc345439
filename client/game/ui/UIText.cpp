#include "game/ui/UIText.h"

#include <cstring>

#include "game/render/KNFont2.h"
#include "game/ui/UISpriteRecord.h"

// The text renderer does not draw captions yet: rendering keeps the caption in the record,
// and widths follow the font height (a character is about 0.6 of it).
void RenderCaption(UISpriteRecord&, uint32_t, int) {}

float CaptionWidth(const UISpriteRecord& record) {
  return static_cast<float>(std::strlen(record.caption)) * static_cast<float>(g_TextFontHeight) *
         0.6f;
}

float TextLineHeight() { return static_cast<float>(g_TextFontHeight); }
