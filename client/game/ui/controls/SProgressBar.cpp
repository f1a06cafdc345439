/*
 * Draws a gauge as a frame with a fill on top. Changes of value, maximum or scale go through
 * Update, which stores the fill's length for all modes but 3; DrawFill turns it into a rectangle
 * at each draw. For a textured fill it copies the shared set entry into crop, cuts that down and
 * writes it to the bar's private set, which is made on first use. That set belongs to one texture
 * manager, so its number is used only while the manager's serial matches.
 */
#include "game/ui/controls/SProgressBar.h"

#include <algorithm>
#include <cstdlib>

#include "game/render/texture/TextureManager.h"
#include "game/ui/UIContext.h"

namespace {

void Place(UISpriteRecord& record, float left, float top, float w, float h, int layer) {
  record.x = left, record.y = top, record.width = w, record.height = h;
  record.linkedLayer = layer;
}

UITextureSetEntry* SharedEntry(int set, int entry) {
  return g_TextureManager != nullptr && set >= 0 ? g_TextureManager->SetEntry(set, entry) : nullptr;
}

}  // namespace

SProgressBar::SProgressBar(int32_t textureIndex, int32_t v, int32_t m, float px, float py,
                           float w, float h, uint32_t fill, uint32_t frame, int32_t drawMode)
    : SPanel(textureIndex, px, py, w, h, frame, 4),
      mode(drawMode),
      value(v),
      maximum(m),
      fillTexture(textureIndex) {
  // The frame shows entry 1 of the set, while the fill is cropped from entry 0.
  sprite.setEntry = 1;
  fillSprite.Set(4, textureIndex, x, y, 0, height, ApplyBrightness(fill));
  controlType = kControlProgressBar;
  if (const UITextureSetEntry* e = SharedEntry(FillSet(), 0)) {
    entryH = static_cast<float>(e->height), entryY = static_cast<float>(e->y);
    entryW = static_cast<float>(e->width), entryX = static_cast<float>(e->x);
  }
  Update();
}

SProgressBar::~SProgressBar() {
  UnlinkFromCurrentLayers(fillSprite);
  // A null entry also means the manager was replaced; the stored number could then be another
  // owner's set, so it is not freed.
  if (OwnCropEntry() != nullptr) g_TextureManager->FreeUITextureSet(cropSet);
}

int SProgressBar::FillSet() const {
  // The sign does not change the set: -7 and 7 both give 7. Only -1 and -2 are kept apart as plain
  // fills.
  const int t = fillTexture;
  if (t == -1 || t == -2 || std::abs(t) >= kUITextureSetCount) return -1;
  return std::abs(t);
}

void SProgressBar::Update() {
  // Clamping comes before the maximum is raised: value 5 with maximum 0 becomes 0 of 1, an empty
  // bar. The other order would give 1 of 1, a full one. Raising it also keeps the divisions below
  // from dividing by zero.
  value = std::min(value, maximum);
  if (maximum <= 0) maximum = 1;
  const float v = static_cast<float>(value), m = static_cast<float>(maximum);
  if (mode == 1 || mode == 2)
    fillWidth = v * width / m;
  else if (mode != 3)
    fillHeight = v * height / m;
}

void SProgressBar::Rescale(float) { Update(); }

void SProgressBar::SetValue(int32_t v) {
  if (v == value) return;
  value = std::max(v, 0);
  Update();
}

void SProgressBar::SetMax(int32_t m) {
  // Lowering the maximum lowers the stored value too, and raising it again does not bring the old
  // value back.
  if (m == maximum) return;
  maximum = m;
  Update();
}

void SProgressBar::AddToDrawList(UISpriteLayer* layers, float parentX, float parentY, int layer,
                                 int selected) {
  SPanel::AddToDrawList(layers, parentX, parentY, layer, selected);
  DrawFill(layers, parentX + x, parentY + y, layer);
}

void SProgressBar::SetCropOrigin(float originX, float originY) {
  entryX = originX, entryY = originY;
  ownOrigin = true;
}

bool SProgressBar::BeginCrop() {
  const UITextureSetEntry* shared = SharedEntry(FillSet(), fillEntry);
  if (shared == nullptr) return false;
  // A fresh copy at each draw undoes the previous cut, so the fill can grow again.
  crop = *shared;
  if (ownOrigin) crop.x = static_cast<int32_t>(entryX), crop.y = static_cast<int32_t>(entryY);
  return true;
}

UITextureSetEntry* SProgressBar::OwnCropEntry() const {
  TextureManager* textures = g_TextureManager;
  return textures != nullptr && cropSet >= 0 && textures->serial == cropOwner ? textures->SetEntry(cropSet, 0) : nullptr;
}

void SProgressBar::UseCrop() {
  UITextureSetEntry* own = OwnCropEntry();
  // Without a usable set, one is made here. If that fails, the fill shows the whole shared entry
  // and the next draw tries again.
  if (own == nullptr && g_TextureManager != nullptr) {
    cropSet = g_TextureManager->AddPrivateUITextureSet(crop);
    cropOwner = g_TextureManager->serial;
    own = OwnCropEntry();
  }
  if (own == nullptr) {
    fillSprite.textureIndex = fillTexture, fillSprite.setEntry = fillEntry;
    return;
  }
  *own = crop;
  // The private set takes over the sign of fillTexture: for -7 and private set 40 the record gets
  // -40.
  fillSprite.textureIndex = fillTexture < 0 ? -cropSet : cropSet;
  fillSprite.setEntry = 0;
}

void SProgressBar::DrawFill(UISpriteLayer* layers, float left, float top, int layer) {
  const bool cropped = BeginCrop();
  switch (mode) {
    case 1:
    case 2:
      if (mode == 2 && cropped) {
        // Dividing by the UI scale turns screen length into texture pixels. Mode 1 skips this and
        // keeps the entry uncropped.
        crop.width = static_cast<int32_t>(fillWidth / g_UIScaleX);
        UseCrop();
      }
      Place(fillSprite, left + 2, top + 2, std::max(fillWidth - fillInsetWidth, 0.0f), height - fillInsetHeight, layer);
      break;
    case 3: {
      const float w = entryW;
      int m = 0;
      if (w > 0 && value > 0 && maximum > 0) {
        const float shown = static_cast<float>(std::min(value, maximum)) / static_cast<float>(maximum);
        // The margins are left out of the scaled part: with w 100, margin 10 and half the maximum,
        // 80 * 0.5 + 10 + 0.5 gives 50 columns. A value of 0 leaves m at 0 and draws no fill.
        m = static_cast<int>((w - 2 * margin) * shown + margin + 0.5f);
        m = std::clamp(m, 1, static_cast<int>(w));
      }
      if (m == 0 || !cropped) return;
      crop.width = m;
      UseCrop();
      Place(fillSprite, left, top, static_cast<float>(m) * width / w, height, layer);
      break;
    }
    default:
      if (cropped) {
        crop.height = static_cast<int32_t>(fillHeight / g_UIScaleY);
        // The crop starts lower by the missing part, so the picture stays still as the level
        // moves. At scale 1, with height 100, fill 25 and entryY 40, it takes 25 rows from row
        // 115.
        crop.y = static_cast<int32_t>((height - fillHeight) / g_UIScaleY + entryY);
        UseCrop();
      }
      Place(fillSprite, left, top + height - fillHeight, width, fillHeight, layer);
      break;
  }
  if (layer < kDrawLayerCount) AppendSpriteToLayer(layers, &fillSprite, layer);
}

void UseTextureSet(SProgressBar* bar, int32_t setIndex, float width, float margin) {
  if (bar == nullptr || setIndex >= kUITextureSetCount) return;
  UITextureSetEntry* entry = SharedEntry(setIndex, 0);
  if (entry == nullptr) return;
  entry->width = static_cast<int32_t>(width);
  bar->mode = 3;
  bar->margin = margin;
  bar->fillTexture = -setIndex;
  bar->fillEntry = 0;
  bar->fillSprite.textureIndex = -setIndex;
  bar->fillSprite.setEntry = 0;
  bar->fillSprite.color = 0xFFFFFFFF;
  bar->entryW = width;
  bar->entryH = static_cast<float>(entry->height);
  bar->entryX = static_cast<float>(entry->x);
  bar->entryY = static_cast<float>(entry->y);
  bar->ownOrigin = false;
  // Index -2 with colour 0 meets the skip test in SPanel::AddToDrawList, which hides the frame.
  bar->sprite.textureIndex = -2;
  bar->sprite.color = 0;
  bar->Update();
}
