// The HUD frames set-up builds: the target frame (skinned when a skin is there, else the
// built-in one), the two status bars with their centred text pairs, and the automatic
// attack's switch.
#include <iterator>

#include "game/field/KNFieldScene.h"
#include "game/field/scene/FieldScenePlacing.h"
#include "game/render/texture/TextureManager.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SMessagePanel.h"
#include "game/ui/controls/SProgressBar.h"
#include "game/ui/controls/SText.h"
#include "game/ui/layout/UITextureSets.h"

using namespace fieldplacing;

namespace {

constexpr const char* kTargetFaceFile = "NUI\\target_face.rnt";
constexpr char kAlphaFlag = 65;

// The face texture's one set, made once per process.
void RegisterTargetFace() {
  static bool done = false;
  if (done || g_TextureManager == nullptr) return;
  done = true;
  const int texture = g_TextureManager->FindOrAddUITexture(kTargetFaceFile, kAlphaFlag);
  if (texture >= 0) FindOrCreateUITextureSet(texture, 0, 0, 51, 50);
}

// Places a control at reference units of the design size.
void PlaceScaled(SControl* control, float x, float y, float w, float h) {
  control->SetPos(x * g_UIScaleX, y * g_UIScaleY);
  control->SetSize(w * g_UIScaleX, h * g_UIScaleY);
}

SText* FrameText(uint32_t colour, int32_t alignment) { return new SText(-2, "", colour, 0, 0, 10, 10, 0, 0, 1, alignment); }

}  // namespace

void KNFieldScene::BuildTargetPanel() {
  if (NoticePanel != nullptr && g_UIScale > 0) messagePanelHomeY = NoticePanel->y / g_UIScale;
  RegisterTargetFace();
  TargetFrameParts parts;
  if (ApplyTargetFrameSkin(ControlContainer, &parts)) {
    targetPanel = parts.panel, targetFacePanel = parts.face, targetHpBar = parts.hpBar, targetMpBar = parts.mpBar;
    targetHpText = parts.hpText, targetMpText = parts.mpText, targetLevelText = parts.levelText;
    targetNameText = parts.nameText;
  } else {
    targetPanel = new SPanel(537, 0, 0, 10, 10, 0xFFFFFFFF, 4);
    targetPanel->fixedPlacement = 1;
    ControlContainer->AddControl(targetPanel);
    targetHpText = FrameText(0xFFFFFFFF, 1), targetMpText = FrameText(0xFFFFFFFF, 1);
    targetNameText = FrameText(0xFFFFE8A0, 0), targetLevelText = FrameText(0xFFFFFFFF, 0);
    targetHpBar = new SProgressBar(538, 0, 1, 0, 0, 10, 10, 0xFFFF00FF, 0xFFFFFFFF, 1);
    targetMpBar = new SProgressBar(539, 0, 1, 0, 0, 10, 10, 0xFFFFFFFF, 0xFFFFFFFF, 1);
    targetFacePanel = new SPanel(541, 0, 0, 10, 10, 0xFFFFFFFF, 4);
    const struct { SControl* part; float x, y, w, h; } places[7] = {
        {targetFacePanel, 7.5f, 11.25f, 51, 43.5f}, {targetHpBar, 58.5f, 23.25f, 183.75f, 12},
        {targetMpBar, 58.5f, 36, 183.75f, 12},      {targetHpText, 58.5f, 23.25f, 183.75f, 12},
        {targetMpText, 58.5f, 36, 183.75f, 12},     {targetLevelText, 58.5f, 6, 52.5f, 12},
        {targetNameText, 105, 6, 137.25f, 12}};
    PlaceScaled(targetPanel, 0, 0, 251.25f, 60);
    // A child linked last is drawn first: linked from the last part back, the face and the
    // bars are drawn before the texts that stand over them.
    for (auto p = std::rbegin(places); p != std::rend(places); ++p) {
      WithoutEvents(p->part);
      targetPanel->AddChild(p->part);
      PlaceScaled(p->part, p->x, p->y, p->w, p->h);
    }
    targetHpBar->Update();
    targetMpBar->Update();
  }
  Hide(targetPanel);
  contextMenu.Create(ControlContainer);
}

int KNFieldScene::ApplyCharStateSkin() {
  CharStateHud hud;
  hud.frame = dynamic_cast<SPanel*>(control69634), hud.portrait = As<SPanel>(69636);
  hud.barA = As<SProgressBar>(65621), hud.barB = As<SProgressBar>(65623), hud.smallBar = As<SProgressBar>(65625);
  hud.levelLabel = Control(65613), hud.nameLabel = Control(69635);
  for (int i = 0; i < 2; ++i) {
    hud.valuesA[i] = dynamic_cast<SText*>(statusFrameControls[i]);
    hud.valuesB[i] = dynamic_cast<SText*>(statusFrameControls[2 + i]);
  }
  const bool skinned = CharStateHud::ApplySkin(&hud);
  if (skinned) return 1;
  // The built-in look: the bars at fixed places, each text pair centred on its bar.
  const struct { uint32_t bar, left, right; float y; } bars[2] = {{65621, 65614, 65615, 29}, {65623, 65616, 65617, 52}};
  for (const auto& b : bars) {
    SControl* bar = Control(b.bar);
    if (bar == nullptr) continue;
    PlaceScaled(bar, 78, b.y, 245, 20);
    bar->Update();
    auto* left = As<SText>(b.left);
    auto* right = As<SText>(b.right);
    if (left == nullptr || right == nullptr) continue;
    const float w1 = static_cast<float>(left->fonts[0].GetTextWidth());
    const float w2 = static_cast<float>(right->fonts[0].GetTextWidth());
    const float gap = 4 * g_UIScale;
    const float firstX = (bar->width - w1 - gap - w2) * 0.5f + bar->x;
    left->SetPos(firstX, bar->y), left->SetSize(w1, bar->height);
    right->SetPos(firstX + w1 + gap, bar->y), right->SetSize(w2, bar->height);
    left->centred = right->centred = 1;
  }
  return 0;
}

void KNFieldScene::ToggleAutoAttack() {
  autoAttackOn = autoAttackOn != 0 ? 0 : 1;
  if (auto* button = As<SButton>(312)) button->ShowSelected(autoAttackOn);
  if (autoAttackOn == 0) autoAttackTarget = 0;
  if (control65648 != nullptr) control65648->SetVisible(autoAttackOn);
}
