/*
 * Joins a sprite record's caption to its font and to the device's text surface, with a fallback
 * for what is missing. Without a font nothing is rendered, the width is 0 and the line height is
 * the normal font's.
 */
#include "game/ui/text/UIText.h"

#include "game/render/KNFont2.h"
#include "game/render/RenderDevice.h"
#include "game/ui/layout/UISpriteRecord.h"
#include "platform/Cp1252.h"
#include "platform/text/TextSurface.h"

void RenderCaption(UISpriteRecord& record, uint32_t color, int slashedZero) {
  if (record.font != nullptr) record.font->SetText(record.caption, color, slashedZero);
}

float CaptionWidth(const UISpriteRecord& record) {
  return record.font != nullptr ? static_cast<float>(record.font->GetTextWidth()) : 0.0f;
}

float TextLineHeight(const UISpriteRecord& record) {
  const bool small = record.font != nullptr && record.font->smallFont &&
                     g_RenderDevice != nullptr && g_RenderDevice->smallTextFont != nullptr;
  return static_cast<float>(small ? g_TextSmallFontHeight : g_TextFontHeight);
}

int MeasureTextWidth(std::string_view text) {
  if (g_RenderDevice == nullptr || g_RenderDevice->textSurface == nullptr) return -1;
  // The bytes are decoded first, so a multi-byte character is measured as one.
  return g_RenderDevice->textSurface->MeasureWidth(platform::TextToCodePoints(text));
}
