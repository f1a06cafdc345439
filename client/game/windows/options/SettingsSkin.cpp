/*
 * Cuts the options window's pictures out of UI textures and keeps the resulting set numbers for
 * later calls. LoadSettingsSkin builds the whole skin through MakeSkin, whose helpers each fill
 * their own fields and leave them at -1 when their texture file cannot be had. The result lives in
 * one function-local optional shared with ForgetSettingsSkin. A reference returned by
 * LoadSettingsSkin must not be used after that reset, so fetch it again.
 */
#include "game/windows/options/SettingsSkin.h"

#include <optional>

#include "game/render/texture/TextureFile.h"
#include "game/render/texture/TextureManager.h"
#include "game/ui/layout/UITextureSets.h"

namespace {

constexpr char kAlphaFlag = 65;  // 'A': a texture with its alpha

std::optional<SettingsSkin>& Kept() {
  static std::optional<SettingsSkin> skin;
  return skin;
}

// Cuts the rectangle at (x, y) into columns and rows of the given sizes, row by row.
template <size_t Cols, size_t Rows>
void Slice(int texture, int x, int y, const int (&widths)[Cols], const int (&heights)[Rows], int32_t* out) {
  int top = y;
  for (size_t row = 0; row < Rows; ++row) {
    int left = x;
    for (size_t col = 0; col < Cols; ++col) {
      *out++ = FindOrCreateUITextureSet(texture, left, top, widths[col], heights[row]);
      left += widths[col];
    }
    top += heights[row];
  }
}

void AddWindowPieces(TextureManager& textures, SettingsSkin& skin) {
  const int box = textures.FindOrAddUITexture(kSettingsBoxFile, kAlphaFlag);
  if (box < 0) return;
  skin.background = FindOrCreateUITextureSet(box, 0, 0, 492, 388);
  // The bottom strip starts at y 388, right under the 388 pixel high background. The middle piece
  // is the last 90 pixels of the left one (100 to 190), and the right piece ends at 492, the
  // background's width.
  skin.bottomLeft = FindOrCreateUITextureSet(box, 0, 388, 190, 32);
  skin.bottomMiddle = FindOrCreateUITextureSet(box, 100, 388, 90, 32);
  skin.bottomRight = FindOrCreateUITextureSet(box, 302, 388, 190, 32);
}

void AddCloseButton(TextureManager& textures, SettingsSkin& skin) {
  // Entries 1 to 3 share one picture at x 29, and entries 0 and 4 share the one at x 11.
  const int xs[5] = {11, 29, 29, 29, 11};
  UITextureSetEntry states[5];
  for (int i = 0; i < 5; ++i) states[i] = {kSettingsCloseTexture, xs[i], 443, 17, 17, 0, 0};
  skin.closeButton = textures.AddUITextureSet(states, 5);
}

void AddCheckBoxes(TextureManager& textures, SettingsSkin& skin) {
  if (!TextureFileExists(kSettingsCheckBoxFile)) return;
  const int texture = textures.FindOrAddUITexture(kSettingsCheckBoxFile, kAlphaFlag);
  if (texture < 0) return;
  // Boxes are 16 pixels wide and 18 apart, so the last one starts at x 91.
  for (int i = 0; i < 6; ++i) skin.checkBoxes[i] = FindOrCreateUITextureSet(texture, 1 + 18 * i, 1, 16, 16);
}

SettingsSkin MakeSkin(TextureManager& textures) {
  SettingsSkin skin;
  AddWindowPieces(textures, skin);
  AddCloseButton(textures, skin);
  // Three columns by three rows fill the nine slots exactly: columns start at x 36, 41 and 124,
  // rows at y 105, 110 and 120. Slice does not check the size of its output, so the counts must
  // match the array.
  Slice(kSettingsSliceTexture, 36, 105, {5, 83, 5}, {5, 10, 5}, skin.buttonSlices);
  Slice(kSettingsSliceTexture, 258, 0, {8, 14, 208, 14, 8}, {46, 64, 62}, skin.promptSlices);
  AddCheckBoxes(textures, skin);
  return skin;
}

}  // namespace

const SettingsSkin& LoadSettingsSkin() {
  static const SettingsSkin kNone;
  std::optional<SettingsSkin>& kept = Kept();
  if (!kept) {
    if (g_TextureManager == nullptr) return kNone;
    kept = MakeSkin(*g_TextureManager);
  }
  return *kept;
}

void ForgetSettingsSkin() { Kept().reset(); }
