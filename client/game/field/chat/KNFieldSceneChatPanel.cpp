// The chat panel: the channel button, the list of the eight chat channels, the hint in the
// empty line, and the prefix the selected channel puts into the chat line.
#include <cstdio>

#include "game/core/data/GameTables.h"
#include "game/field/KNFieldScene.h"
#include "game/field/chat/ChatChannelTable.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SEditableText.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SText.h"
#include "game/ui/layout/UIScale.h"

namespace {

// Keeps the chat panel's controls in step with the UI scale and the selected channel.
// LayoutChatPanel resizes the controls and collects the row buttons, BuildChatChannelTexts then
// makes the labels that are still lacking, and SelectChatChannel sets the caption and colours. The
// order matters, because a label is made only for a row whose button has been stored. Selecting a
// channel does not touch the edit line: SetChatPrefix does that separately, from
// selectedChatChannel and whisperName.
constexpr uint32_t kChannelButtonPanel = 90113, kChannelButton = 90114, kChannelList = 90128;
constexpr uint32_t kLinePanel = 65670, kLineFrame = 73729;
constexpr uint32_t kHintColour = 0xFF968E80;
constexpr float kRowHeight = 18;

// Unscaled top of a row inside the list: channel 0 sits at 5, channel 7 at 18 * 7 + 5 = 131.
// Callers multiply by the UI scale themselves.
float RowY(int channel) { return kRowHeight * static_cast<float>(channel) + 5; }

// Searches direct children only, and the cast passes over tree nodes that are not controls. A null
// parent gives null, so a lookup result can be handed in unchecked.
SControl* ChildWithId(SControl* parent, uint32_t id) {
  if (parent == nullptr) return nullptr;
  for (TreeNode* child = parent->FirstChild; child != nullptr; child = child->NextSibling)
    if (auto* control = dynamic_cast<SControl*>(child); control != nullptr && control->GetControlID() == id) return control;
  return nullptr;
}

}  // namespace

void KNFieldScene::SelectChatChannel(int channel) {
  // Checked before the first write, so a bad index leaves the former selection, name and caption
  // as they were.
  if (channel < 0 || channel >= chatchannels::kCount || ControlContainer == nullptr) return;
  selectedChatChannel = channel;
  const chatchannels::Channel& row = chatchannels::kChannels[channel];
  std::snprintf(chatChannelName, sizeof chatChannelName, "%s", row.fullName);
  if (auto* button = As<SButton>(kChannelButton)) button->SetCaption(row.shortName);
  for (int i = 0; i < chatchannels::kCount; ++i)
    if (SText* text = chatChannelPanel.texts[i]) text->SetTextColor(chatchannels::TextColour(i == channel));
}

void KNFieldScene::SelectChatChannelByControl(uint32_t controlId) {
  // Row buttons have consecutive ids, so the distance from the first one is the channel. Signed
  // arithmetic turns an id below the first into a negative index, which SelectChatChannel drops.
  SelectChatChannel(static_cast<int>(controlId) - static_cast<int>(chatchannels::kFirstButton));
}

void KNFieldScene::SetChatPrefix() {
  auto* edit = dynamic_cast<SEditableText*>(control65671);
  if (edit == nullptr) return;
  chatPrefix = chatchannels::Prefix(selectedChatChannel, whisperName, StrDef(chatchannels::kShoutWordEntry));
  edit->SetEditText(chatPrefix.c_str());
}

// Each width is a fixed base number times the scale, not a multiple of the current width, so
// repeated runs do not add up.
void KNFieldScene::LayoutChatPanel() {
  const float s = g_UIScale;
  channel7Command = StrDef(chatchannels::kShoutWordEntry);
  if (control65672 != nullptr)
    for (TreeNode* child = control65672->FirstChild; child != nullptr; child = child->NextSibling)
      if (auto* control = dynamic_cast<SControl*>(child)) control->SetVisible(0);
  if (SControl* panel = Control(kChannelButtonPanel)) panel->SetSize(84 * s, panel->height);
  if (SControl* button = Control(kChannelButton)) button->SetPos(5 * s, button->y), button->SetSize(63 * s, button->height);
  SControl* frame = ChildWithId(Control(kLinePanel), kLineFrame);
  if (frame != nullptr) frame->SetSize(266 * s, frame->height);
  if (control65671 != nullptr) control65671->SetSize(271 * s, control65671->height);
  // The hint is made once: the layout runs again with every chat size step.
  if (frame != nullptr && chatChannelPanel.hint == nullptr) {
    chatChannelPanel.hint = new SText(-2, "Enter para escrever", kHintColour, -6, 0, 250, 18, 0, 0, 0, 0);
    frame->AddChild(chatChannelPanel.hint);
  }
  if (SControl* list = Control(kChannelList)) {
    // Taken before the resize to hold the bottom edge still: with y 100, height 200 and scale 1
    // the bottom is 300, and the list moves to 300 - 154 = 146.
    const float bottom = list->y + list->height;
    list->SetSize(132 * s, 154 * s);
    list->SetPos(list->x, bottom - list->height);
  }
  for (int i = 0; i < chatchannels::kCount; ++i) {
    SControl* found = ControlContainer != nullptr
                          ? ControlContainer->FindControl(chatchannels::kFirstButton + static_cast<uint32_t>(i))
                          : nullptr;
    auto* button = dynamic_cast<SButton*>(found);
    if (button == nullptr) continue;
    // The button stays without a caption because the channel name is shown by the separate label
    // made for the row.
    button->SetCaption("");
    button->SetPos(3 * s, RowY(i) * s);
    button->SetSize(126 * s, kRowHeight * s);
    chatChannelPanel.buttons[i] = button;
  }
  BuildChatChannelTexts();
  chatChannelPanel.laidOut = 1;
  // Selecting the current channel again gives the channel button its caption and colours the
  // labels just made.
  SelectChatChannel(selectedChatChannel);
}

// The rows sit where their buttons are, at the same UI scale.
void KNFieldScene::BuildChatChannelTexts() {
  SControl* list = Control(kChannelList);
  if (list == nullptr) return;
  const float s = g_UIScale;
  for (int i = 0; i < chatchannels::kCount; ++i) {
    // Rows that have a label are passed over, which makes the call repeatable. A row whose button
    // was not found gets its label on a later run, once the button is stored.
    if (chatChannelPanel.texts[i] != nullptr || chatChannelPanel.buttons[i] == nullptr) continue;
    chatChannelPanel.panels[i] = new SPanel(-1, 3 * s, RowY(i) * s, 126 * s, kRowHeight * s, 0, 4);
    list->AddChild(chatChannelPanel.panels[i]);
    chatChannelPanel.texts[i] = new SText(-2, chatchannels::kChannels[i].fullName,
                                          chatchannels::TextColour(i == selectedChatChannel), 2 * s, RowY(i) * s,
                                          127 * s, kRowHeight * s, 0, 0, 0, 0);
    list->AddChild(chatChannelPanel.texts[i]);
  }
}
