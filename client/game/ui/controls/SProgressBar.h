#pragma once
// The gauge: a frame and a fill that shows value / maximum, filling horizontally (modes 1
// and 2), by cropping its texture-set entry (mode 3) or vertically from the bottom. A bar
// never writes the shared set entry: it draws its crop from one private one-entry set,
// rewritten in place as the value changes and freed with the bar, so bars that share an
// entry each show their own value and a changing gauge uses no further slots.
#include "game/render/texture/UITextureSet.h"
#include "game/ui/controls/SPanel.h"

class SProgressBar : public SPanel {
public:
  SProgressBar(int32_t textureIndex, int32_t value, int32_t maximum, float x, float y,
               float width, float height, uint32_t fillColor, uint32_t frameColor, int32_t mode);
  ~SProgressBar() override;

  // Clamps the value to the maximum (a maximum below 1 becomes 1) and sizes the fill.
  void Update() override;
  // The fill is a length of the bar's size, kept from the last value change: a rescaled bar
  // sizes it again, or it keeps the old size's length until the value changes.
  void Rescale(float factor) override;
  // Draws the frame as a panel, then the fill on the same layer (never culled).
  void AddToDrawList(UISpriteLayer* layers, float parentX, float parentY, int layer,
                     int selected) override;
  virtual void SetValue(int32_t v);
  virtual void SetMax(int32_t m);
  virtual int32_t GetValue() { return value; }
  virtual int32_t GetMax() { return maximum; }
  virtual void Reserved() {}
  // Crops the fill from (x, y) of the set's texture in place of the entry's own origin
  // (a skin's other pictures of the same bar); the shared entry stays as it is.
  void SetCropOrigin(float originX, float originY);

  int32_t mode;
  int32_t value;
  int32_t maximum;
  float fillWidth = 0, fillHeight = 0;
  // What the horizontal fill (modes 1 and 2) leaves of the bar: it is drawn 2 pixels in
  // from the top left, fillWidth - fillInsetWidth wide and height - fillInsetHeight high.
  float fillInsetWidth = 0, fillInsetHeight = 4;
  UISpriteRecord fillSprite;
  float entryH = 0, entryY = 0, entryW = 0, entryX = 0;  // the set entry at construction
  float margin = 0;
  int32_t fillTexture;            // the fill's texture index as given (a set or plain)
  int32_t fillEntry = 0;          // the fill's entry in that set
  UITextureSetEntry crop;         // the rectangle this bar shows of that entry
  int32_t cropSet = -1;           // the bar's private set holding `crop`, -1 none yet
  uint64_t cropOwner = 0;         // serial of the texture manager holding `cropSet`
  bool ownOrigin = false;         // the crop starts at (entryX, entryY), not at the entry's

private:
  // The fill's set number, or -1 when the fill is a plain quad (or beyond the table).
  int FillSet() const;
  // Starts the crop from the shared entry; false without one.
  bool BeginCrop();
  // Writes `crop` into the bar's private set and points the fill at it (at the shared
  // entry when no set can be made).
  void UseCrop();
  // The bar's private set entry in the current texture manager, or null.
  UITextureSetEntry* OwnCropEntry() const;
  void DrawFill(UISpriteLayer* layers, float left, float top, int layer);
};

// Makes the bar crop entry 0 of texture set `setIndex` (`width` pixels wide, `margin`
// pixels untouched at each end) and hides its frame.
void UseTextureSet(SProgressBar* bar, int32_t setIndex, float width, float margin);
