#pragma once
// Where the controls meet the text renderer: rendering a record's caption, measuring it
// and the line height. Every text draw and measure of the toolkit goes through here.
#include <cstdint>

struct UISpriteRecord;

// Renders the record's caption with its font in `color` (zeros slashed when asked).
void RenderCaption(UISpriteRecord& record, uint32_t color, int slashedZero = 0);
// The rendered width of the record's caption in pixels.
float CaptionWidth(const UISpriteRecord& record);
// The height of one text line in pixels.
float TextLineHeight();
