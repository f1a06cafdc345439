// The control rows of the chat and the automatic hunt: the chat line, the channel switches
// the server keeps, the chat's size, background and channel pop-up, and the hunting panel's
// percentages, modes and anchor.
#include <cstdio>

#include "game/characters/KNHuman.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/TextLines.h"
#include "game/field/FieldControlRows.h"
#include "game/field/FieldScenePlacing.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/SButton.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/SPanel.h"
#include "game/windows/ChatChannels.h"

// Maps the control ids of the chat and the hunting panel to handlers in one table, kRows, which
// ChatRows() hands out. A handler gets the scene and the id, looks up the controls it needs by id,
// and changes scene fields or globals or sends a word through SendSaidLine. The mode, anchor and
// background buttons step a stored value, wrap it and use it as an array index without a further
// check, so the wrap limits and the array sizes have to change together.
uint16_t g_ChatBackgroundStep = 0;

namespace {

using namespace fieldcontrolevents;
using fieldplacing::Hide;
using fieldplacing::Show;
using S = KNFieldScene;

constexpr uint32_t kChatLine = 65671, kGuildSwitch = 299, kFilterSwitch = 65677, kFilterTwin = 65673;
constexpr uint32_t kChatBackground = 65943, kChannelPopup = 90128, kFirstChannelButton = 90129;
constexpr uint32_t kHuntPanel = 66817, kPercentAText = 66824, kPercentBText = 66823;
constexpr uint32_t kModeButton = 66818, kSubModeButton = 65803, kAnchorButton = 66821;
constexpr uint32_t kWarningColour = 0xFFFFAAAA, kFilterColour = 0xFFCCAAFF;
constexpr int kFilterTitle = 452, kFilterOn = 446, kFilterOff = 447, kHuntPanelText = 476;
constexpr uint32_t kBackgrounds[5] = {0x00000000, 0x66000000, 0x88000000, 0xAA000000, 0xFF000000};
// Indexed by g_AutoHuntMode, which StepHuntMode keeps at 0 to 3; a further mode needs an entry
// here and in kModeCaptions as well as a higher wrap limit.
constexpr int32_t kModeTextures[4] = {458, 455, 456, 459};
constexpr int32_t kModeCaptions[4] = {229, 226, 227, 230};
constexpr int32_t kSubModeTextures[4] = {462, 461, 460, 466};
constexpr int32_t kAnchorTextures[3] = {463, 464, 465};

// The words the server takes to switch its channels for the player.
constexpr const char* kToggleWords[] = {"partychat", "whisper", "guildchat"};

void SetLook(S& s, uint32_t id, int32_t texture, const std::string& caption) {
  if (auto* button = dynamic_cast<SButton*>(FindControl(s, id))) {
    button->SetTextureIndex(texture);
    button->SetCaption(caption.c_str());
  }
}

void SetTexture(S& s, uint32_t id, int32_t texture) {
  if (auto* panel = dynamic_cast<SPanel*>(FindControl(s, id))) panel->SetTextureIndex(texture);
}

void ShowPercent(S& s, uint32_t id, int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d%%", value);
  fieldplacing::SetText(FindControl(s, id), text);
}

// One step of a macro percentage: ten more, back to `low` past 80; the chat says the
// new value (`zeroEntry` when it is 0).
int StepPercent(S& s, int32_t& value, int32_t low, int entry, int zeroEntry, uint32_t textId) {
  // The test comes before the step, so 80 still goes to 90 and only then does the value wrap. With
  // `low` 30 it runs 30, 40 and so on to 90, then 30 again.
  value = value >= 81 ? low : value + 10;
  s.AddSystemTextToChat(value == 0 ? StrDef(zeroEntry) : FillNumber(StrDef(entry), value), kWarningColour);
  ShowPercent(s, textId, value);
  return 0;
}

void StepHuntMode(S& s) {
  g_AutoHuntMode = g_AutoHuntMode >= 3 ? 0 : g_AutoHuntMode + 1;
  SetLook(s, kModeButton, kModeTextures[g_AutoHuntMode], UIString(kModeCaptions[g_AutoHuntMode]));
}

// The anchor is where the own character stands (value 1), else none.
void StepAnchor(S& s, const int32_t (&captions)[3]) {
  s.huntAnchorMode = s.huntAnchorMode >= 2 ? 0 : s.huntAnchorMode + 1;
  const int32_t mode = s.huntAnchorMode;
  SetLook(s, kAnchorButton, kAnchorTextures[mode], captions[mode] != 0 ? UIString(captions[mode]) : "");
  const bool here = mode == 1 && s.Player != nullptr;
  // The cast drops the fraction, so 2050.7 is stored as 2050. Modes 0 and 2, or no player, set
  // both coordinates to 0, so an old anchor does not outlive its mode.
  s.fixedFarmX = here ? static_cast<int32_t>(s.Player->x) : 0;
  s.fixedFarmZ = here ? static_cast<int32_t>(s.Player->z) : 0;
}

int ChooseChannel(S& s, uint32_t id, int, uint32_t) {
  s.SelectChatChannelByControl(id);
  s.SetChatPrefix();
  Hide(FindControl(s, kChannelPopup));
  if (s.ControlContainer != nullptr && s.control65671 != nullptr) s.ControlContainer->SetFocus(s.control65671);
  return 0;
}

// Each row gives the first and last id it answers, both included, and the handler. In the row
// 65678 to 65680 the id also picks the word: 65679 - 65678 = 1 sends "whisper", so widening that
// range needs more entries in kToggleWords.
constexpr ControlRow kRows[] = {
    {kChatLine, kChatLine, [](S& s, uint32_t, int code, uint32_t) { return s.OnChatLineEvent(code); }},
    {65678, 65680, [](S&, uint32_t id, int, uint32_t) { return SendSaidLine(kToggleWords[id - 65678]), 1; }},
    {131074, 131074, [](S&, uint32_t, int, uint32_t) { return SendSaidLine("kingdomchat"), 1; }},
    {kGuildSwitch, kGuildSwitch,
     [](S& s, uint32_t id, int, uint32_t) {
       bool on;
       // With the button present its own state decides; showFlag is flipped only when there is no
       // button, so the word sent still alternates.
       if (SControl* control = FindControl(s, id)) {
         on = SwitchOn(control);
       } else {
         s.showFlag = s.showFlag != 0 ? 0 : 1;
         on = s.showFlag != 0;
       }
       SendSaidLine(on ? "guildon" : "guildoff");
       return 1;
     }},
    {kFilterSwitch, kFilterSwitch,
     [](S& s, uint32_t id, int, uint32_t) {
       // The new state is the opposite of the shown one and the twin gets the reverse, so the two
       // switches are never set to the same state here.
       const bool on = !SwitchOn(FindControl(s, id));
       s.ShowSwitch(id, on);
       s.ShowSwitch(kFilterTwin, !on);
       s.AddSystemTextToChat(std::string(StrDef(kFilterTitle)) + StrDef(on ? kFilterOn : kFilterOff), kFilterColour);
       return 0;
     }},
    {65686, 65686, [](S& s, uint32_t, int, uint32_t) { return s.CycleChatSize('+'), 0; }},
    {5696, 5696,
     [](S& s, uint32_t, int, uint32_t) {
       // Any step other than 3 is set to 2 first, so CycleChatSize starts from 2 or 3 whatever
       // size was in use before.
       if (s.chatSizeStep != 3) s.chatSizeStep = 2;
       s.CycleChatSize('+');
       return 0;
     }},
    {65687, 65687,
     [](S& s, uint32_t, int, uint32_t) {
       // Steps 0 to 4 match the five entries of kBackgrounds, and 4 wraps to 0. The step advances
       // even when the panel is not found.
       g_ChatBackgroundStep = static_cast<uint16_t>(g_ChatBackgroundStep >= 4 ? 0 : g_ChatBackgroundStep + 1);
       if (auto* panel = dynamic_cast<SPanel*>(FindControl(s, kChatBackground)))
         panel->sprite.color = kBackgrounds[g_ChatBackgroundStep];
       return 0;
     }},
    {90114, 90114, [](S& s, uint32_t, int, uint32_t) { return FlipVisible(FindControl(s, kChannelPopup)), 0; }},
    {kFirstChannelButton, kFirstChannelButton + 7, ChooseChannel},
    {66570, 66570,
     [](S& s, uint32_t, int, uint32_t) {
       SControl* panel = FindControl(s, kHuntPanel);
       // Read before FlipVisible changes it, so the percentages are announced when the panel opens
       // and not when it closes.
       const bool wasHidden = panel != nullptr && panel->visible == 0;
       FlipVisible(panel);
       if (wasHidden)
         s.AddSystemTextToChat(FillNumbers(StrDef(kHuntPanelText), {g_MacroPercentB, g_MacroPercentA}), kWarningColour);
       return 0;
     }},
    {66820, 66820, [](S& s, uint32_t, int, uint32_t) { return StepPercent(s, g_MacroPercentA, 30, 478, 477, kPercentAText); }},
    {66819, 66819, [](S& s, uint32_t, int, uint32_t) { return StepPercent(s, g_MacroPercentB, 0, 480, 479, kPercentBText); }},
    {65802, 65802,
     [](S& s, uint32_t, int, uint32_t) {
       // The mode has to step first, as the loop tests the new value: going from 3 to 0 hides both
       // buttons, going from 0 to 1 shows them.
       StepHuntMode(s);
       for (uint32_t id : {kSubModeButton, kAnchorButton})
         g_AutoHuntMode != 0 ? Show(FindControl(s, id)) : Hide(FindControl(s, id));
       return 1;
     }},
    {kModeButton, kModeButton, [](S& s, uint32_t, int, uint32_t) { return StepHuntMode(s), 0; }},
    {kSubModeButton, kSubModeButton,
     [](S& s, uint32_t, int, uint32_t) {
       s.macroSubMode = s.macroSubMode >= 3 ? 0 : s.macroSubMode + 1;
       SetTexture(s, kSubModeButton, kSubModeTextures[s.macroSubMode]);
       return 1;
     }},
    {65804, 65804, [](S& s, uint32_t, int, uint32_t) { return StepAnchor(s, {233, 234, 232}), 1; }},
    {kAnchorButton, kAnchorButton, [](S& s, uint32_t, int, uint32_t) { return StepAnchor(s, {232, 233, 0}), 0; }},
};

}  // namespace

std::span<const fieldcontrolevents::ControlRow> fieldcontrolevents::ChatRows() { return kRows; }
