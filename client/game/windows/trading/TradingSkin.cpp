/*
 * Looks up the texture sets for the trading windows and lays them out as picture panels that
 * ignore the mouse. MakeTradingSkin runs first; its result is passed to the piece functions, which
 * add nothing for a picture that is missing. Pieces are linked to the parent in call order, so
 * callers add them after the controls they should lie behind.
 */
#include "game/windows/trading/TradingSkin.h"

#include "game/render/texture/TextureManager.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/layout/UITextureSets.h"
#include "game/windows/options/SettingsSkin.h"
#include "game/windows/trading/TradingHelpers.h"

namespace {

constexpr int kCellTexture = 238, kSkinTexture = 309;
constexpr char kAlphaFlag = 65;
constexpr uint32_t kWhite = 0xFFFFFFFF;

}  // namespace

TradingSkin MakeTradingSkin() {
  TradingSkin skin;
  // The early return also protects the direct use of the manager for commonBox below.
  if (g_TextureManager == nullptr) return skin;
  skin.button = FindOrCreateFramedUITextureSet(kSkinTexture, 36, 105, 93, 20);
  skin.close = LoadSettingsSkin().closeButton;
  skin.cell = FindOrCreateUITextureSet(kCellTexture, 631, 209, 37, 37);
  skin.box = FindOrCreateUITextureSet(kSkinTexture, 110, 51, 114, 17);
  skin.panelTop = FindOrCreateUITextureSet(kSkinTexture, 258, 0, 252, 46);
  skin.panelMiddle = FindOrCreateUITextureSet(kSkinTexture, 258, 46, 252, 64);
  skin.panelBottom = FindOrCreateUITextureSet(kSkinTexture, 258, 110, 252, 62);
  skin.commonBox = g_TextureManager->FindOrAddUITexture(kSettingsBoxFile, kAlphaFlag);
  return skin;
}

void AddSkinPiece(SControl* parent, int32_t set, float x, float y, float w, float h) {
  if (set <= 0) return;  // a plain piece would be a white box
  // Kind 4 draws the set's picture stretched over the panel.
  auto* piece = new SPanel(SetTextureArgument(set), x, y, w, h, kWhite, 4);
  piece->acceptsMouse = 0;
  parent->AddChild(piece);
}

void AddBoxPiece(SControl* parent, const TradingSkin& skin, int sx, int sy, int sw, int sh, float x, float y, float w,
                 float h) {
  // commonBox is a texture index rather than a set number, so 0 is valid here, unlike in
  // AddSkinPiece.
  if (skin.commonBox < 0) return;
  AddSkinPiece(parent, FindOrCreateUITextureSet(skin.commonBox, sx, sy, sw, sh), x, y, w, h);
}

// The fixed 46 at the top and 62 at the bottom leave height - 108 for the middle, so height must
// be above 108. For 236 the middle is 128 tall and meets the bottom piece at 174.
void AddPanelPieces(SControl* parent, const TradingSkin& skin, float height) {
  AddSkinPiece(parent, skin.panelBottom, 0, height - 62, 252, 62);
  AddSkinPiece(parent, skin.panelMiddle, 0, 46, 252, height - 108);
  AddSkinPiece(parent, skin.panelTop, 0, 0, 252, 46);
}
