#pragma once
// Stand-ins for the modal message box and the timed notice bar.
#include <cstdint>
#include <string_view>

#include "game/ui/SPanel.h"
#include "game/ui/SText.h"

class SMessageBox : public SPanel, public IEventListener {
public:
  SMessageBox(uint8_t style, float x, float y);

  // Long single texts are split over the two lines at byte 33.
  void SetMessage(std::string_view text, int32_t context, const char* secondLine);
  void SetVisible(int flag) override;
  int32_t GetContext() const { return context; }
  int OnControlEvent(uint32_t controlId, int code) override;

  int32_t TargetId = 0;
  int32_t context = -1;
  uint8_t style;
  SText* line1;
  SText* line2;
};

class SMessagePanel : public SPanel {
public:
  SMessagePanel(float x, float y, float width, float height);

  // Sets the text and how long it stays (ms, 0 = no limit), starting now.
  void SetText(std::string_view text, int32_t duration);
  void Show(int visible, int withSound);
  // Sizes the bar to its text, centred.
  void Layout();

  SText* label;
  uint32_t showTime = 0;
  int32_t duration = 2000;
  int32_t soundsPlayed = 0;
};
