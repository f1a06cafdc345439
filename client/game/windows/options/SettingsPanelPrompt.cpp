// The questions the options window asks after a display change: keep or revert (with its
// 15 s countdown), restart needed, and a failed switch.
#include <string>

#include "game/core/app/NewApp.h"
#include "game/ui/controls/SText.h"
#include "game/windows/TimedNotice.h"
#include "game/windows/options/SettingsPanel.h"
#include "platform/Clock.h"

namespace {

constexpr uint32_t kRevertAfterMs = 15000;
constexpr const char* kRestartFailed = "Aguarde alguns segundos e tente novamente.";

struct PromptTexts {
  const char* title;
  const char* line1;
  const char* line2;
  const char* first;
  const char* second;
};

const PromptTexts& TextsFor(int kind) {
  static constexpr PromptTexts kKeep{"Resolução", "Manter esta resolução?", "", "Manter", "Reverter"};
  static constexpr PromptTexts kRestart{"Reiniciar", "Algumas opções exigem reiniciar o jogo.", "Reiniciar agora?",
                                        "Agora", "Depois"};
  static constexpr PromptTexts kFailed{"Resolução", "Não foi possível aplicar a resolução.",
                                       "Reiniciar o jogo para aplicar?", "Reiniciar", "Depois"};
  return kind == SettingsPanel::kKeepOrRevert ? kKeep : kind == SettingsPanel::kRestartNeeded ? kRestart : kFailed;
}

}  // namespace

void SettingsPanel::ShowPrompt(int kind) {
  promptKind = kind;
  for (SPanel* page : pages) page->SetVisible(0);
  tabBar->SetVisible(0);
  bottomBar->SetVisible(0);
  promptBox->SetVisible(1);
  const PromptTexts& texts = TextsFor(kind);
  promptTitle->SetText(texts.title);
  promptLines[0]->SetText(texts.line1);
  promptLines[1]->SetText(texts.line2);
  promptCaptions[0]->SetText(texts.first);
  promptCaptions[1]->SetText(texts.second);
  if (kind != kKeepOrRevert) return;
  revertDeadline = platform::timeGetTime() + kRevertAfterMs;
  shownSeconds = -1;
  UpdateRevertCountdown();  // line 2 shows the seconds at once
}

int SettingsPanel::ClosePrompt() {
  const int kind = promptKind;
  promptKind = kNoPrompt;
  promptBox->SetVisible(0);
  tabBar->SetVisible(1);
  bottomBar->SetVisible(1);
  SelectTab(selectedTab);
  return kind;
}

// The time left is taken as a signed difference: a frame that steps past the deadline
// finds it negative and reverts, where an unsigned one would wrap to some 49 days.
void SettingsPanel::UpdateRevertCountdown() {
  if (promptKind != kKeepOrRevert) return;
  const auto left = static_cast<int32_t>(revertDeadline - platform::timeGetTime());
  if (left < 1) {
    ClosePrompt();
    RevertDisplay();
    return;
  }
  const int32_t seconds = (left + 999) / 1000;
  if (seconds == shownSeconds) return;
  shownSeconds = seconds;
  promptLines[1]->SetText("Revertendo em " + std::to_string(seconds) + " s");
}

void SettingsPanel::OnPromptAnswer() {
  const int kind = ClosePrompt();
  Hide();
  if (kind != kRestartNeeded && kind != kSwitchFailed) return;  // "Manter": the new display stays
  if (g_App == nullptr) return;
  if (!RequestRestart()) ShowTimedNotice(kRestartFailed);
}

void SettingsPanel::SettlePromptDeclined(int kind) {
  if (kind == kKeepOrRevert) {
    RevertDisplay();
    return;
  }
  Hide();
  if (kind == kSwitchFailed) RestorePreviousDisplay();
}
