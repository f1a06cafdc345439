#pragma once
// The dungeon ready check: the dungeon's name, up to five party members with their level
// and answer, a countdown, and "Pronto" / "Recusar". The server drives it: it repeats its
// state more often than every 5 s while the check lasts, the player answers once, and the
// check ends with the server's refusal record or when the state stops coming.
#include <cstdint>

#include "game/ui/IEventListener.h"

class SButton;
class SControlContainer;
class SPanel;
class SText;

class ReadyCheckWindow : public IEventListener {
public:
  static constexpr uint32_t kCloseButton = 1, kReadyButton = 2, kRefuseButton = 3;
  static constexpr uint32_t kStaleAfterMs = 5000;

  // Builds the hidden window once; nothing without a container.
  void Create(SControlContainer* container);
  // Shows a state record (at least 156 bytes); nothing before Create.
  void Update(const uint8_t* packet);
  // Clicks of the three buttons; one answer per check.
  int OnControlEvent(uint32_t controlId, int code) override;
  // Enables the buttons while the check is unanswered and greys their captions after.
  void RefreshButtons();
  // Rewrites the countdown line when the remaining seconds changed.
  void FrameMove(uint32_t now);
  // The scene's frame step while the window is shown: a state older than 5 s hides it,
  // otherwise the countdown moves on.
  void FrameStep(uint32_t now);
  // The server's end of the check (at least 16 bytes): hides the window and shows the
  // reason's notice.
  void OnRefused(const uint8_t* packet);
  // Escape in the field: refuses a shown, unanswered check; true when it did.
  bool AnswerOnEscape();
  // A change of screen size hides the window.
  void OnLayoutReset();

  bool IsVisible() const;
  bool Answered() const { return answered != 0; }

  SControlContainer* container = nullptr;
  SPanel* window = nullptr;
  SText* title = nullptr;
  SButton* closeButton = nullptr;
  SText* rowName[5] = {};
  SText* rowLevel[5] = {};
  SText* rowState[5] = {};
  SText* countdown = nullptr;
  SButton* readyButton = nullptr;
  SText* readyCaption = nullptr;
  SButton* refuseButton = nullptr;
  SText* refuseCaption = nullptr;
  uint8_t answered = 0;
  int32_t countdownSeconds = 0;
  uint32_t updateTime = 0;
  int32_t shownSeconds = -1;

private:
  SButton* AddButton(SPanel* parent, float x, float y, float w, float h, const char* caption, uint32_t id,
                     SText** captionLabel);
  void Hide();
  void SendAnswer(uint32_t answer);
};
