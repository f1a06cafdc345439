/*
 * Implements a two-line message box that answers its listener and a notice bar that records when
 * its text was set. The box takes the container's focus when shown, and a button event hides it
 * before the answer goes out. The bar stores its start time and duration for other code to
 * compare, and resizes with each new text.
 */
#include "game/ui/SMessageBox.h"

#include <algorithm>
#include <string>

#include "game/core/TimerManager.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/ui/SControlContainer.h"

namespace {

uint32_t Now() { return g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0; }

SControlContainer* CurrentContainer() {
  return g_CurrentScene != nullptr ? g_CurrentScene->GetControlContainer() : nullptr;
}

}  // namespace

SMessageBox::SMessageBox(uint8_t boxStyle, float px, float py)
    : SPanel(-2, px, py, 256, 172, 0x01010101, 4), style(boxStyle) {
  controlType = kControlMessageBox;
  controlID = 4617;
  line1 = new SText(-1, "", 0xFFFFFFFF, 20, 36, 66, 52, 0, 0, 1, 0);
  line2 = new SText(-1, "", 0xFFFFFFFF, 20, 52, 66, 52, 0, 0, 1, 0);
  AddChild(line1);
  AddChild(line2);
}

void SMessageBox::SetMessage(std::string_view text, int32_t value, const char* secondLine) {
  context = value;
  // A text of 34 bytes stays on one line, while 35 bytes split into 33 and 2. Passing a second
  // line, even an empty one, turns the split off.
  if (secondLine == nullptr && text.size() > 34) {
    line1->SetText(text.substr(0, 33));
    line2->SetText(text.substr(33));
  } else {
    line1->SetText(text);
    line2->SetText(secondLine != nullptr ? secondLine : "");
  }
}

void SMessageBox::SetVisible(int flag) {
  SPanel::SetVisible(flag);
  // Hiding clears the focus whoever holds it and does not give it back to an earlier control.
  if (SControlContainer* container = CurrentContainer()) container->SetFocus(flag ? this : nullptr);
}

int SMessageBox::OnControlEvent(uint32_t controlId, int) {
  if ((controlId != 1 && controlId != 2) || listener == nullptr) return 0;
  // Hidden before the listener is told, so that a listener that shows the box again or moves the
  // focus is not undone. Control 1 answers with code 0 and control 2 with code 1; without a
  // listener the box stays open.
  SetVisible(0);
  listener->OnControlEvent(4617, controlId == 1 ? 0 : 1);
  return 1;
}

SMessagePanel::SMessagePanel(float px, float py, float w, float h)
    : SPanel(-45, px, py, w, h, 0xAAFFFFFF, 4) {
  sprite.textureIndex = -502;
  controlType = kControlMessagePanel;
  controlID = 5638;
  label = new SText(-2, "Message Panel", 0xFFFFFFFF, 20, 1, w - 52, h - 2, 1, 0, 1, 1);
  AddChild(label);
  showTime = Now();
}

void SMessagePanel::SetText(std::string_view text, int32_t ms) {
  duration = ms;
  // Restarted with every text, so a replacement gets its full duration.
  showTime = Now();
  label->SetText(text);
  Layout();
}

void SMessagePanel::Show(int flag, int withSound) {
  visible = flag;
  if (flag && withSound == 1) ++soundsPlayed;
}

void SMessagePanel::Layout() {
  if (label == nullptr) return;
  // Without the text renderer a character counts as 7 pixels.
  const float textWidth = 7.0f * static_cast<float>(label->text.size());
  // At scale 1, 100 characters give 700 + 52 = 752, while 20 give 192 and fall back to the minimum
  // of 480.
  width = std::max(textWidth + 2 * 26 * g_UIScale, 480 * g_UIScale);
}
