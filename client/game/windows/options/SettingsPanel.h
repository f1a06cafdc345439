#pragma once
// The options window ("Opções"): the player's options on four tabs, every change previewed
// at once, saved to the option files on "Aplicar", and the questions a display change
// needs (keep or revert with a 15 s countdown, restart, failed switch).
//
// The window's controls hang under a content panel that the window owns outside the scene's
// control tree: the window draws them on its own layers and hands them the mouse itself, so
// the scene's walks never reach them twice. Split by concern: SettingsPanel.cpp (life,
// drawing, mouse), SettingsPanelLayout.cpp (building, tabs, refresh), SettingsPanelValues.cpp
// (value texts), SettingsPanelEvents.cpp (clicks), SettingsPanelApply.cpp (saving and
// display switches), SettingsPanelPrompt.cpp (the questions).
#include <cstdint>
#include <string>
#include <vector>

#include "game/ui/controls/SPanel.h"
#include "game/windows/options/ClientSettings.h"

class ChatCheck;
class SettingsSlider;
class SliceButton;
class SText;

class SettingsPanel : public SPanel, public IEventListener {
public:
  // The options in their order; control ids derive from it.
  enum Option : int {
    kResolution, kDisplayMode, kBrightness, kUiScale, kDxtTextures, kViewDistance,
    kHideScenery, kHideEffects, kHideSkillEffects, kShowFps,
    kPreset, kAnisotropy, kMsaa, kVsync, kFpsCap, kShadows, kFxaa, kSharpen, kBloom, kGrass,
    kSfxVolume, kMusicVolume,
    kCursor, kInvertCamera, kCameraLock, kKeys,
    kRowOptionCount,  // options from here to 29 have no row in this window
    kChatReino = 30, kChatCidadao, kChatPvt, kChatGuilda,
  };
  // The prompt on show.
  enum Prompt : int32_t { kNoPrompt = 0, kKeepOrRevert = 1, kRestartNeeded = 2, kSwitchFailed = 3 };

  // Builds the whole window, hidden, on tab 0; becomes g_SettingsPanel.
  SettingsPanel();
  // Settles a pending display question, undoes the preview and deletes the controls.
  ~SettingsPanel() override;

  int OnMouseEvent(uint32_t message, uintptr_t wParam, int x, int y) override;
  void AddToDrawList(UISpriteLayer* layers, float parentX, float parentY, int layer,
                     int selected) override;
  void Rescale(float factor) override;
  int OnControlEvent(uint32_t id, int code) override;

  // Shows the stored options on tab 0 and a display prompt handed over in the last 5 s.
  void Open();
  // Esc: answers a prompt with its second button, else drops the preview.
  void Close();
  void Hide() { SetVisible(0); }

  void OnOptionClicked(int option, int direction);
  void SelectTab(int tab);
  void RefreshControls();
  std::string FormatOptionValue(int option) const;
  bool IsOptionDisabled(int option) const;
  // The edited word behind a slider row; null for other options.
  int32_t* GetSliderField(int option);
  // The resolution indices the edited display mode allows (none without the application).
  std::vector<int> ValidResolutions() const;

  void Apply();
  void ShowPrompt(int kind);
  void OnPromptAnswer();
  void UpdateRevertCountdown();
  void RestorePreviousDisplay();
  void RevertDisplay();

  ClientSettings saved;            // stored and last applied for good
  ClientSettings edited;           // what the controls show and the preview applies
  ClientSettings previousDisplay;  // res_index and display_mode to go back to

  // One row of a tab page: its label and either a value button with its caption or a
  // slider.
  struct Row {
    SText* label = nullptr;
    SliceButton* button = nullptr;
    SText* caption = nullptr;
    SettingsSlider* slider = nullptr;
  };
  SPanel* content = nullptr;  // owned, outside the control tree
  SPanel* tabBar = nullptr;
  SPanel* bottomBar = nullptr;
  SPanel* pages[4] = {};
  SliceButton* tabButtons[4] = {};
  SText* tabCaptions[4] = {};
  Row rows[kRowOptionCount];
  SPanel* arrows = nullptr;  // "<" and ">" of the resolution row
  ChatCheck* chatBoxes[4] = {};
  SPanel* promptBox = nullptr;
  SText* promptTitle = nullptr;
  SText* promptLines[2] = {};
  SliceButton* promptButtons[2] = {};
  SText* promptCaptions[2] = {};

  int32_t selectedTab = 0;
  int32_t promptKind = kNoPrompt;
  uint32_t revertDeadline = 0;  // tick count at which prompt 1 reverts
  int32_t shownSeconds = -1;    // the seconds line 2 shows; -1 none yet

private:
  void BuildFrame();
  void BuildTabs();
  void BuildPages();
  void BuildChatRow(SPanel* page);
  void BuildBottomBar();
  void BuildPromptBox();
  void RefreshUiScaleBounds();
  void PlaceResolutionRow();
  // Takes a display prompt NewApp handed over; one older than 5000 ms is dropped.
  void TakeHandedOverPrompt();
  // Back to the pages and bars on the current tab; returns the kind that was up.
  int ClosePrompt();
  // After the second button or Esc: what the prompt of that kind leaves behind.
  void SettlePromptDeclined(int kind);
  bool ChatBoxesEnabled() const;
  bool ChangeGraphicsValue(int option);
  // Drops the preview: the edited copy goes back to the saved one, which is applied.
  void CancelPreview();
  void PreviewEdited();
};

// The options window while it exists.
extern SettingsPanel* g_SettingsPanel;
