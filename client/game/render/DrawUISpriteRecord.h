#pragma once
// Draws one record of a UI draw layer: texts, texture-set pictures with their captions,
// item pictures with their badges, 3-D item models with their glow, guild marks and plain
// quads. The UI pass calls it for every record of the 30 layers in order.
struct UISpriteRecord;

// Nothing for a null record or one that is not visible (visible != 1).
void DrawUISpriteRecord(const UISpriteRecord* record);
