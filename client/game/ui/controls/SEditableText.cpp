#include "game/ui/controls/SEditableText.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/render/KNFont2.h"
#include "platform/Clock.h"
#include "game/ui/text/CharSteps.h"
#include "game/ui/text/UIText.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/UIContext.h"
#include "game/windows/options/OptionGlobals.h"

namespace {

constexpr int kFieldSceneKind = 30000;
constexpr uint32_t kFirstChannelButton = 90129;
constexpr char kBullet = static_cast<char>(0x95);
constexpr char kCaret = '|';
constexpr uint32_t kWhite = 0xFFFFFFFF;

// Whether a caption shows whole on the line: one rendered text holds it, and it is no wider
// than the room (measured when there is a text renderer).
bool ShowsWhole(std::string_view caption, float room) {
  if (caption.size() > static_cast<size_t>(KNFont2::kMaxTextBytes)) return false;
  const int width = MeasureTextWidth(caption);
  return width < 0 || static_cast<float>(width) <= room;
}

// The text a line shows: the whole text while it shows whole with the caret after it, else
// its end from the first letter on which it does (a letter is never split). The line takes
// up to 255 bytes, but one rendered text draws 82 and none at all from 120 on, and the box
// is narrower still: the player sees the end, where the typing goes on.
std::string FittingTail(const std::string& text, float room) {
  const auto fits = [&](size_t from) { return ShowsWhole(text.substr(from) + kCaret, room); };
  if (fits(0)) return text;
  const std::vector<size_t> starts = LetterStarts(text);
  size_t tooLong = 0, fitting = starts.size() - 1;  // the empty end counts as fitting
  while (fitting - tooLong > 1) {
    const size_t middle = (tooLong + fitting) / 2;
    (fits(starts[middle]) ? fitting : tooLong) = middle;
  }
  return text.substr(starts[fitting]);
}

KNFieldScene* FieldScene() {
  if (g_CurrentScene == nullptr || g_CurrentScene->Kind != kFieldSceneKind) return nullptr;
  return dynamic_cast<KNFieldScene*>(g_CurrentScene);
}

void SwitchChannel(KNFieldScene& field, int channel, const char* prefix) {
  field.chatPrefix = prefix;
  SControlContainer* container = field.GetControlContainer();
  if (container != nullptr && container->FindControl(kFirstChannelButton + channel) != nullptr)
    field.SelectChatChannel(channel);
}

// The channel a prefix typed at the start of the line selects, from the line before the
// character and the character.
void SwitchOnPrefix(KNFieldScene& field, const std::string& line, int c) {
  if (c != 8 && line.size() <= 1) {
    if (line.empty() && c == '-') SwitchChannel(field, 3, "-");
    if (line.empty() && c == '=') SwitchChannel(field, 2, "=");
    if (line.empty() && c == '@') SwitchChannel(field, 6, "@");
    if (line == "-" && c == '-') SwitchChannel(field, 4, "--");
    if (line == "@" && c == '@') SwitchChannel(field, 5, "@@");
  }
  if (line.empty() || line[0] != '/') return;
  const std::string shout = "/" + field.channel7Command;
  if (!field.channel7Command.empty() && line.compare(0, shout.size(), shout) == 0) {
    SwitchChannel(field, 7, "");
  } else if (line.size() > 1 && line[1] != ' ' && line.find(' ') != std::string::npos &&
             IsLocalChatCommand(line.c_str()) == 0) {
    SwitchChannel(field, 1, "");
  }
}

// The channel a line left holding only a prefix goes back to after a Backspace.
void SwitchOnRemainder(KNFieldScene& field, const std::string& line) {
  static const struct {
    const char* prefix;
    int channel;
  } kRemainders[] = {{"=", 2}, {"-", 3}, {"--", 4}, {"@", 6}, {"@@", 5}};
  for (const auto& r : kRemainders)
    if (line == r.prefix) SwitchChannel(field, r.channel, r.prefix);
}

}  // namespace

SEditableText::SEditableText(int32_t textureIndex, const char* text, int32_t maximum,
                             int32_t isPassword, uint32_t textColor, float px, float py, float w,
                             float h, uint8_t withBackground, uint32_t backgroundColor,
                             int32_t style, int32_t align)
    : SText(textureIndex, nullptr, textColor, px, py, w, h, withBackground, backgroundColor,
            style, align),
      maxLength(static_cast<uint32_t>(maximum)),
      password(isPassword),
      fittedRoom_(TextRoom()) {
  controlType = kControlEditableText;
  std::string start(text != nullptr ? text : "");
  start.resize(std::min<size_t>(start.size(), 255));
  std::replace(start.begin(), start.end(), '_', ' ');
  if (start != " ") start.copy(editText, std::min(Limit(), start.size()));
}

size_t SEditableText::Limit() const { return std::min<size_t>(maxLength, 255); }

void SEditableText::SetEditText(const char* text) {
  std::memset(editText, 0, sizeof editText);
  if (text != nullptr) std::strncpy(editText, text, Limit());
  Update();
}

void SEditableText::Update() {
  std::string shown(editText);
  if (password == 1) shown.assign(shown.size(), kBullet);
  fittedRoom_ = TextRoom();
  shownText_ = FittingTail(shown, fittedRoom_);
  ShowCaption(shownText_, 0, kWhite);
}

void SEditableText::AddToDrawList(UISpriteLayer* layers, float parentX, float parentY, int layer,
                                  int selected) {
  if (TextRoom() != fittedRoom_) Update();  // the box was resized: its end fits anew
  // A line that lost the focus loses a caret it still shows.
  std::string shown = GetText();
  const bool hasCaret = !shown.empty() && shown.back() == kCaret && shown.size() == shownText_.size() + 1;
  const bool caretOn = focused == 1 && (platform::timeGetTime() / 530) % 2 == 1;
  if (caretOn != hasCaret) {
    if (caretOn)
      shown += kCaret;
    else
      shown.pop_back();
    ShowCaption(shown, 0, kWhite);
  }
  SText::AddToDrawList(layers, parentX, parentY, layer, selected);
}

int SEditableText::OnMouseEvent(uint32_t message, uintptr_t, int px, int py) {
  if (acceptsMouse == 0) return 0;
  if (message == 513) {
    if (!Contains(static_cast<float>(px), static_cast<float>(py))) return 0;
    focused = 1;
    return 1;
  }
  HoverTest(px, py);
  Update();
  return 0;
}

int SEditableText::Report(int code) {
  return listener != nullptr ? listener->OnControlEvent(controlID, code) : 0;
}

int SEditableText::OnKeyDownEvent(int key) {
  if (enabled == 0 || focused == 0) return 0;
  switch (key) {
    case 33: return Report(2);
    case 38: return Report(3);
    case 34: return Report(4);
    case 40: return Report(5);
    case 46: return Report(6);
    default: return 0;
  }
}

int SEditableText::OnKeyUpEvent(int) { return focused == 1 ? 1 : 0; }

int SEditableText::OnCharEvent(int c, intptr_t) {
  if (enabled == 0 || focused == 0 || c == '%') return 0;
  if (c == 27) {
    if (g_FocusEditOnly == 1) return 1;
    SetEditText("");
    focused = 0;
    if (SControlContainer* container = CurrentContainer()) container->SetFocus(nullptr);
    return 1;
  }
  if (c == 13) return Report(0);
  if (c == 9) return Report(1);
  KNFieldScene* field = FieldScene();
  if (field != nullptr) SwitchOnPrefix(*field, editText, c);
  if (c == 8) {
    if (editText[0] == '\0') {
      if (field != nullptr) SwitchChannel(*field, 0, "");
      return Report(7);
    }
    Backspace();
    if (field != nullptr) SwitchOnRemainder(*field, editText);
    return 1;
  }
  Append(static_cast<char>(c));
  return 1;
}

void SEditableText::Backspace() {
  const int length = static_cast<int>(std::strlen(editText));
  editText[PreviousCharStart(editText, length)] = '\0';
  Update();
}

void SEditableText::Append(char c) {
  const size_t length = std::strlen(editText);
  if (length < Limit()) {
    editText[length] = c;
    editText[length + 1] = '\0';
    Update();
    return;
  }
  // A full line keeps no half of a two-byte character at its end.
  const int last = PreviousCharStart(editText, static_cast<int>(length));
  if (static_cast<unsigned char>(editText[last]) >= 0x80 && editText[last + 1] == '\0') {
    editText[last] = '\0';
    Update();
  }
}
