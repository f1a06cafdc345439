// The ten labels a character owns: built hidden, handed to the current scene's UI root and
// placed each frame by the label code.
#include "game/characters/KNHuman.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/RenderDevice.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/UIContext.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SProgressBar.h"
#include "game/ui/controls/SText.h"

namespace {

// Texture index -1 draws a plain label; the second colour is the text's.
SText* NewLabel(const char* text, uint32_t color, float width, uint32_t backgroundColor, int alignment) {
  auto* label = new SText(-1, text, color, 0, 650, width, 16, 0, backgroundColor, 1, alignment);
  label->SetVisible(0);
  return label;
}

SProgressBar* NewBar(uint32_t fillColor) {
  auto* bar = new SProgressBar(-2, 30, 30, 0, 0, 72, 7, fillColor, 0xFF333333, 1);
  bar->SetVisible(0);
  return bar;
}

}  // namespace

void KNHuman::BuildLabels() {
  NameTag = NewLabel("NoName", 0xFFFFFFAA, 128, 0x55AA0000, 0);
  NameTag->background.textureIndex = -12;
  ChatBalloon = new SText(-2, "", 0xFFFFFFFF, 0, 650, 256, 64, 1, 0x77000000, 1, 0);
  ChatBalloon->SetMultiLine();
  ChatBalloon->SetVisible(0);
  GuildMark = new SPanel(-2, 0, 0, 12, 16, 0x77777777, 4);
  GuildMark->controlType = 1;
  GuildMark->SetVisible(0);
  HpBar = NewBar(0xFFFF0000);
  MpBar = NewBar(0xFF9EF048);
  ThirdBar = NewBar(0xFFFFAA00);
  GuildText = NewLabel("", 0xFFFFFFAA, 128, 0, 0);
  GuildText->background.textureIndex = -1;
  TargetBar = new SProgressBar(-1, 20, 0, 0, 30, 250, 16, 0xFF800000, 0x40333333, 1);
  TargetBar->SetVisible(0);
  const float inset = g_RenderDevice != nullptr ? static_cast<float>(g_RenderDevice->viewInsetWidth) : 0.0f;
  TargetBar->SetPos((ScreenWidth() - inset - TargetBar->width) / 2, 5 * g_UIScale);
  TargetBarName = new SText(-1, "NoName", 0xFFFFFFAA, 0, 0, 250, 16, 0, 0x55AA0000, 1, 1);
  TargetBar->AddChild(TargetBarName);
  BadgeText = new SText(-1, "0/0", 0xFFFFFF66, 0, 650, 112, 16, 0, 0, 1, 0);
  BadgeText->SetVisible(0);
  BadgeText->acceptsMouse = 0;
  BadgeText->SetMarker(1);

  labelRoot_ = g_CurrentScene->GetControlContainer();
  if (labelRoot_ == nullptr) return;  // no UI root yet: the character keeps them alone
  labelRoot_->AddControl(TargetBar);
  for (SControl* label : {static_cast<SControl*>(NameTag), static_cast<SControl*>(BadgeText),
                          static_cast<SControl*>(GuildMark), static_cast<SControl*>(GuildText),
                          static_cast<SControl*>(ChatBalloon), static_cast<SControl*>(HpBar),
                          static_cast<SControl*>(MpBar), static_cast<SControl*>(ThirdBar)})
    labelRoot_->AddControl(label);
}

void KNHuman::DeleteLabels() {
  // A UI root that went first (the scene's reset or teardown) took the labels with it.
  if (labelRoot_ == nullptr || IsLiveUiRoot(labelRoot_, OwnerScene)) {
    delete ChatBalloon;
    delete NameTag;
    delete GuildMark;
    delete GuildText;
    delete BadgeText;
    delete HpBar;
    delete MpBar;
    delete ThirdBar;
    delete TargetBar;  // with its child TargetBarName
    delete MinimapMarker;  // made on the map panel on demand; unlinks itself from it
  }
  ChatBalloon = NameTag = GuildText = BadgeText = TargetBarName = nullptr;
  GuildMark = MinimapMarker = nullptr;
  HpBar = MpBar = ThirdBar = TargetBar = nullptr;
}
