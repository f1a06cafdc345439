/*
 * Loads the character-state skin from one texture file and hands out its texture-set numbers.
 * GetCharStateSkin keeps a single static skin and rebuilds it through Build when the texture
 * manager's serial changes, because set numbers belong to the manager that issued them. The skin
 * is active only when every piece was made. SetCharStateIconFrame then uses the same texture to
 * switch a bar's fill to another strip.
 */
#include "game/windows/status/CharStateSkin.h"

#include <cstdio>

#include "game/render/texture/TextureManager.h"
#include "game/ui/controls/SProgressBar.h"
#include "game/ui/layout/UITextureSets.h"
#include "platform/Files.h"

namespace {

constexpr const char* kSkinFile = "NUI\\charstate.rnt";
constexpr char kAlphaFlag = 65;
constexpr int kPortraitCount = 12;

struct Rect {
  int32_t x, y, w, h;
};

constexpr Rect kFrame{2, 2, 580, 146};
constexpr Rect kBarOverlay{397, 314, 391, 25};
constexpr Rect kSmallBarFrame{2, 343, 240, 30};
constexpr Rect kSmallBarCap{461, 343, 211, 11};
constexpr Rect kBarAFill{2, 256, 391, 25};
constexpr Rect kBarBFill{397, 256, 391, 25};
constexpr Rect kSmallBarFill{246, 343, 211, 11};
// The order here is the entry order of the portraits set, so moving a rectangle changes which
// entry shows it. Neighbours in a row are 106 pixels apart, 102 of picture and 4 of gap.
constexpr Rect kPortraits[kPortraitCount] = {
    {586, 2, 102, 100},   {692, 2, 102, 100},   {798, 2, 102, 100},   {904, 2, 102, 100},
    {2, 152, 102, 100},   {108, 152, 102, 100}, {214, 152, 102, 100}, {320, 152, 102, 100},
    {426, 152, 102, 100}, {532, 152, 102, 100}, {638, 152, 102, 100}, {744, 152, 102, 100}};

UITextureSetEntry Entry(int texture, const Rect& r) { return {texture, r.x, r.y, r.w, r.h, 0, 0}; }

// A set of its own: a bar crops its fill from it.
int OwnSet(TextureManager& textures, int texture, const Rect& r) {
  const UITextureSetEntry entry = Entry(texture, r);
  return textures.AddUITextureSet(&entry, 1);
}

bool SkinFileExists() {
  std::FILE* file = platform::OpenFile(kSkinFile, "rb");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

// An early return leaves the skin inactive, and callers then keep the classic look.
void Build(CharStateSkin& skin, TextureManager& textures) {
  if (!SkinFileExists()) return;
  const int texture = textures.FindOrAddUITexture(kSkinFile, kAlphaFlag);
  if (texture < 0) return;
  skin.frame = FindOrCreateUITextureSet(texture, kFrame.x, kFrame.y, kFrame.w, kFrame.h);
  skin.barOverlay = FindOrCreateUITextureSet(texture, kBarOverlay.x, kBarOverlay.y, kBarOverlay.w, kBarOverlay.h);
  skin.smallBarFrame =
      FindOrCreateUITextureSet(texture, kSmallBarFrame.x, kSmallBarFrame.y, kSmallBarFrame.w, kSmallBarFrame.h);
  skin.smallBarCap = FindOrCreateUITextureSet(texture, kSmallBarCap.x, kSmallBarCap.y, kSmallBarCap.w, kSmallBarCap.h);
  UITextureSetEntry portraits[kPortraitCount];
  for (int i = 0; i < kPortraitCount; ++i) portraits[i] = Entry(texture, kPortraits[i]);
  skin.portraits = textures.AddUITextureSet(portraits, kPortraitCount);
  skin.barAFill = OwnSet(textures, texture, kBarAFill);
  skin.barBFill = OwnSet(textures, texture, kBarBFill);
  skin.smallBarFill = OwnSet(textures, texture, kSmallBarFill);
  // The target bars get sets of their own over the same rectangles as the status bars, so that
  // cropping one frame's fill does not disturb the other's.
  skin.targetBarAFill = OwnSet(textures, texture, kBarAFill);
  skin.targetBarBFill = OwnSet(textures, texture, kBarBFill);
  skin.active = 1;
  // A single set numbered 2 or below turns the whole skin off, so a frame is not drawn with some
  // of its pieces missing.
  for (int32_t set : {skin.frame, skin.portraits, skin.barOverlay, skin.smallBarFrame, skin.smallBarCap,
                      skin.barAFill, skin.barBFill, skin.smallBarFill, skin.targetBarAFill, skin.targetBarBFill})
    if (set <= 2) skin.active = 0;
}

}  // namespace

CharStateSkin* GetCharStateSkin() {
  static CharStateSkin skin;
  TextureManager* textures = g_TextureManager;
  // A skin already tried is kept while the manager is the same, even if the file was missing, so
  // the disk is not searched on every call. It is also kept while there is no manager at all.
  if (skin.tried != 0 && (textures == nullptr || textures->serial == skin.owner)) return &skin;
  // The object is reset in place: pointers from earlier calls stay valid but see the new numbers,
  // and the applied flag is cleared until a frame is restyled again.
  skin = CharStateSkin{};
  if (textures == nullptr) return &skin;
  skin.tried = 1;
  skin.owner = textures->serial;
  Build(skin, *textures);
  return &skin;
}

bool SetCharStateIconFrame(SProgressBar* bar, int32_t code) {
  const CharStateSkin* skin = GetCharStateSkin();
  if (bar == nullptr || skin->applied == 0 || bar->mode != 3) return false;
  // The bar stores its fill set negated, so a fillTexture of -70 means set 70. A positive value
  // gives a negative number here and is refused below.
  const int set = -bar->fillTexture;
  if (set < 0 || set >= kUITextureSetCount || g_TextureManager == nullptr ||
      g_TextureManager->SetEntry(set, 0) == nullptr)
    return false;
  // Only the crop's corner moves, so the strips must be as large as the normal fill. They sit on
  // the same grid, 29 pixels per row: 256, 285, 314. Other codes go back to (2, 256), the corner
  // of kBarAFill.
  switch (code) {
    case 545: bar->SetCropOrigin(2, 285); break;
    case 546: bar->SetCropOrigin(397, 285); break;
    case 547: bar->SetCropOrigin(2, 314); break;
    default: bar->SetCropOrigin(2, 256); break;
  }
  return true;
}
