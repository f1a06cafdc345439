// The login frame's picture cut in three, so that the frame can grow around the
// remember-user row: the top keeps its rows, a narrow strip of the picture is stretched
// over the added rows and the body follows below them.
#include "game/pregame/KNSelectServerScene.h"

#include "game/render/texture/TextureManager.h"
#include "game/ui/UIContext.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/layout/UITextureSets.h"

namespace {

// Rows of the frame's picture: the top part, the strip that is stretched and the rows it
// becomes, all in reference units.
constexpr int kTopRows = 96, kStripFirstRow = 90, kStripRows = 13, kStretchedStripRows = 24;

// The picture of a control drawn from a whole texture set (texture index -set), or null.
const UITextureSetEntry* SetPicture(const SPanel& panel) {
  const int32_t index = panel.sprite.textureIndex;
  if (index >= -2 || index < -(kUITextureSetCount - 1) || g_TextureManager == nullptr) return nullptr;
  return g_TextureManager->SetEntry(-index, 0);
}

}  // namespace

void KNSelectServerScene::SplitLoginFrameImage() {
  if (loginFrame == nullptr || frameStrip != nullptr) return;
  const UITextureSetEntry* picture = SetPicture(*loginFrame);
  // A picture too short for the strip is drawn whole: a cut would reach past its last row.
  if (picture == nullptr || picture->height < kStripFirstRow + kStripRows) return;
  const UITextureSetEntry image = *picture;  // the new sets may move the table's storage
  const int top = FindOrCreateUITextureSet(image.textureIndex, image.x, image.y, image.width, kTopRows);
  const int strip = FindOrCreateUITextureSet(image.textureIndex, image.x, image.y + kStripFirstRow,
                                             image.width, kStripRows);
  const int body = FindOrCreateUITextureSet(image.textureIndex, image.x, image.y + kTopRows, image.width,
                                            image.height - kTopRows);
  if (top < 0 || strip < 0 || body < 0) return;

  const float width = loginFrame->width / g_UIScaleX;
  const uint32_t color = loginFrame->sprite.color;
  const int32_t kind = loginFrame->sprite.kind;
  loginFrame->SetTextureIndex(-top);
  loginFrame->SetSize(loginFrame->width, kTopRows * g_UIScaleY);
  frameStrip = new SPanel(-strip, 0, kTopRows, width, kStretchedStripRows, color, kind);
  frameBody = new SPanel(-body, 0, kTopRows + kStretchedStripRows, width,
                         static_cast<float>(image.height - kTopRows), color, kind);
  loginFrame->AddChild(frameBody);
  loginFrame->AddChild(frameStrip);

  const float shownHeight = static_cast<float>(image.height + kStretchedStripRows) * g_UIScaleY;
  loginFrame->SetPos((ScreenWidth() - loginFrame->width) / 2, (ScreenHeight() - shownHeight) / 2);
}
