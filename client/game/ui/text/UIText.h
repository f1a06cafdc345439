#pragma once
// Where the controls meet the text renderer: rendering a record's caption with the
// record's font, measuring it and the line height.
#include <cstdint>
#include <string_view>

struct UISpriteRecord;

// Renders the record's caption with its font in `color` (zeros slashed when asked).
void RenderCaption(UISpriteRecord& record, uint32_t color, int slashedZero = 0);
// The rendered width of the record's caption in pixels (0 without a font).
float CaptionWidth(const UISpriteRecord& record);
// The height of one line of the record's font: the small font's when it uses one and the
// device has it.
float TextLineHeight(const UISpriteRecord& record);
// The width in pixels the text renderer gives a line of text; -1 without a text renderer.
int MeasureTextWidth(std::string_view text);
