#pragma once
// Texture sets made on the fly for controls: one-rectangle sets shared by everyone who asks
// for the same rectangle, five-state button sets, and icons cut from the optional icon
// atlas "UI\zef_icons.rnt".
#include <cstdint>

class SButton;
class SControlContainer;
struct UITextureSetEntry;

// The slot of a one-entry set equal to (texture, x, y, width, height) with no offsets,
// adding one when there is none (private sets are never handed out); -1 without a texture
// manager or with a full table.
int FindOrCreateUITextureSet(int texture, int x, int y, int width, int height);
// The same for a whole entry, offsets included.
int FindOrCreateSingleEntrySet(const UITextureSetEntry& entry);
// A new five-entry set for the button states: the whole rectangle, then insets of 2, 3, 2
// pixels, then the whole rectangle again; -1 when it cannot be added.
int FindOrCreateFramedUITextureSet(int texture, int x, int y, int width, int height);
// The icon atlas's UI texture index, or -1 when the file is missing (tested once).
int GetIconAtlasTexture();
// Gives the button atlas cell 0..19 (small icons for buttons at most 32 pixels wide);
// false when the cell, the atlas or a free set is missing.
bool SetAtlasIcon(SButton* button, int cell);
// The options button of the pre-game scenes, added to the container and anchored.
SButton* AddOptionsButton(SControlContainer* container, uint32_t id);

inline constexpr const char* kIconAtlasFile = "UI\\zef_icons.rnt";
