/*
 * Asks the player a question and passes the answer to a listener. Button clicks arrive through
 * OnControlEvent and keys through OnCharEvent; both check that a listener is set and then meet in
 * Answer, which hides the box and reports under the box's own id. Showing the box gives it the
 * container's focus. The context stored by SetMessage survives the answer, so the listener can
 * still read it.
 */
#include "game/ui/controls/SMessageBox.h"

#include <cstring>
#include <string>

#include "game/core/data/GameTables.h"
#include "game/render/RenderDevice.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/UIContext.h"
#include "game/ui/text/CharSteps.h"

namespace {

constexpr uint32_t kBoxId = 4617, kOkId = 1, kCancelId = 2;
constexpr size_t kOneLine = 34;

SText* NewLine(float py) {
  auto* line = new SText(-1, "Message Box", 0xFFFFFFFF, 20, py, 66, 52, 0, 1, 0, 0);
  line->SetText("");
  return line;
}

SButton* NewButton(SMessageBox* box, float px, float py, float w, float h, const char* caption,
                   uint32_t id) {
  auto* button = new SButton(-2, px, py, w, h, 0, 1, caption);
  button->SetControlID(id);
  button->SetEventListener(box);
  return button;
}

}  // namespace

SMessageBox::SMessageBox(uint8_t boxStyle, float px, float py)
    : SPanel(-2, px, py, 256, 172, 0x01010101, 4), style(boxStyle) {
  controlType = kControlMessageBox;
  controlID = kBoxId;
  draggable = 1;
  if (g_RenderDevice != nullptr) {
    // With a render device the px argument is overridden by the centred position, while py is
    // kept. Without one the box stays at px.
    x = (ScreenWidth() - width) / 2;
    centred = 1;
  }
  const char* titleText = StrDef(kMessageBoxTitleEntry);
  title = new SText(-1, titleText, 0xFFFFFFFF, 96, 9, 6.0f * static_cast<float>(std::strlen(titleText)),
                    22, 0, 1, 0, 0);
  line1 = NewLine(36);
  line2 = NewLine(52);
  for (SControl* child : {static_cast<SControl*>(title), static_cast<SControl*>(line1),
                          static_cast<SControl*>(line2)})
    AddChild(child);
  if (style == 0) {
    okButton = NewButton(this, 17, 132, 103, 21, StrDef(kMessageBoxOkEntry), kOkId);
    cancelButton = NewButton(this, 137, 132, 103, 21, StrDef(kMessageBoxCancelEntry), kCancelId);
    AddChild(okButton);
    AddChild(cancelButton);
  } else {
    okButton = NewButton(this, 70, 76, 88, 23, StrDef(kMessageBoxOkEntry), kOkId);
    AddChild(okButton);
  }
  backdrop = new SPanel(501, 0, 0, 256, 172, 0x77777777, 4);
  AddChild(backdrop);
}

void SMessageBox::SetMessage(std::string_view text, int32_t value, const char* secondLine) {
  context = value;
  // A given second line turns splitting off, however long the text is. Otherwise 34 bytes still
  // fit on the first line and 35 are split, with all the rest going to the second. The copy is
  // needed because a string_view need not end in a null byte, which c_str guarantees.
  if (secondLine == nullptr && text.size() > kOneLine) {
    const std::string copy(text);
    const size_t cut = static_cast<size_t>(PreviousCharStart(copy.c_str(), kOneLine));
    line1->SetText(copy.substr(0, cut));
    line2->SetText(copy.substr(cut));
    return;
  }
  line1->SetText(std::string(text));
  line2->SetText(secondLine != nullptr ? secondLine : "");
}

void SMessageBox::SetVisible(int flag) {
  SPanel::SetVisible(flag);
  if (SControlContainer* container = CurrentContainer()) container->SetFocus(flag ? this : nullptr);
}

int SMessageBox::Answer(int code) {
  // Hiding comes first so that a listener may ask its next question in this same box from inside
  // the call; hiding afterwards would close it again. Callers must have checked listener for null.
  SetVisible(0);
  listener->OnControlEvent(kBoxId, code);
  return 1;
}

int SMessageBox::OnControlEvent(uint32_t controlId, int code) {
  if (code != kButtonClicked || listener == nullptr) return 0;
  if (controlId == kOkId) return Answer(kMessageBoxOk);
  if (controlId == kCancelId && cancelButton != nullptr) return Answer(kMessageBoxCancel);
  return 0;
}

int SMessageBox::OnCharEvent(int c, intptr_t) {
  if (listener == nullptr) return 0;
  if (c == 13 || c == 'Y' || c == 'y') return Answer(kMessageBoxOk);
  if (c == 'N' || c == 'n') return Answer(kMessageBoxCancel);
  return 0;
}

int SMessageBox::OnMouseEvent(uint32_t message, uintptr_t wParam, int px, int py) {
  if (acceptsMouse == 0) return 0;
  // The press is not used up here: it goes on to the panel, which needs it to start a drag.
  if (message == 513 && Contains(static_cast<float>(px), static_cast<float>(py)))
    if (SControlContainer* container = CurrentContainer()) container->SetFocus(this);
  return SPanel::OnMouseEvent(message, wParam, px, py);
}
