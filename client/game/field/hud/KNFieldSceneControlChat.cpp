// The control rows of the chat and the automatic hunt: the chat line, the channel switches
// the server keeps, the chat's size, background and channel pop-up, and the hunting panel's
// percentages, modes and anchor.
#include <cstdio>

#include "game/characters/KNHuman.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/TextLines.h"
#include "game/field/KNFieldScene.h"
#include "game/field/hud/FieldControlRows.h"
#include "game/field/scene/FieldScenePlacing.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SPanel.h"
#include "game/windows/options/ChatChannels.h"

// Every control id handled here maps to one entry of a constant table, which ChatRows hands out as
// a span and OnControlEvent searches by inclusive id range. A handler receives the scene, the id,
// the event code and the time, and its return value becomes the answer to the event. The scene
// holds the chat's state except for the background step, a global that outlives any one scene.
// Channel switches send a word to the server as said text, while the filter, size and background
// rows work on the controls and the scene directly.
uint16_t g_ChatBackgroundStep = 0;

namespace {

using namespace fieldcontrolevents;
using fieldplacing::Hide;
using fieldplacing::Show;
using S = KNFieldScene;

constexpr uint32_t kChatLine = 65671, kGuildSwitch = 299, kFilterSwitch = 65677, kFilterTwin = 65673;
constexpr uint32_t kChatBackground = 65943, kChannelPopup = 90128, kFirstChannelButton = 90129;
constexpr uint32_t kFilterColour = 0xFFCCAAFF;
constexpr int kFilterTitle = 452, kFilterOn = 446, kFilterOff = 447;
// Indexed by g_ChatBackgroundStep, so the number of entries must match the wrap after step 4 in
// row 65687. Only the top byte differs from entry to entry.
constexpr uint32_t kBackgrounds[5] = {0x00000000, 0x66000000, 0x88000000, 0xAA000000, 0xFF000000};

// The words the server takes to switch its channels for the player.
constexpr const char* kToggleWords[] = {"partychat", "whisper", "guildchat"};

// Select the channel before SetChatPrefix, which is given no channel of its own. Focus then
// returns to the chat line so that typing can go on.
int ChooseChannel(S& s, uint32_t id, int, uint32_t) {
  s.SelectChatChannelByControl(id);
  s.SetChatPrefix();
  Hide(FindControl(s, kChannelPopup));
  if (s.ControlContainer != nullptr && s.control65671 != nullptr) s.ControlContainer->SetFocus(s.control65671);
  return 0;
}

// Both ends of a range belong to it. The second row depends on this: 65678 to 65680 index
// kToggleWords, so 65680 sends entry 2, "guildchat".
constexpr ControlRow kRows[] = {
    {kChatLine, kChatLine, [](S& s, uint32_t, int code, uint32_t) { return s.OnChatLineEvent(code); }},
    {65678, 65680, [](S&, uint32_t id, int, uint32_t) { return SendSaidLine(kToggleWords[id - 65678]), 1; }},
    {131074, 131074, [](S&, uint32_t, int, uint32_t) { return SendSaidLine("kingdomchat"), 1; }},
    {kGuildSwitch, kGuildSwitch,
     [](S& s, uint32_t id, int, uint32_t) {
       // The control's state is sent as it stands, without being flipped here. Only when the
       // control is missing does showFlag flip and stand in for it.
       bool on;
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
       // Here the handler does the flipping: it inverts the current state, and a missing control
       // counts as off, so it turns on.
       const bool on = !SwitchOn(FindControl(s, id));
       s.ShowSwitch(id, on);
       // The twin shows the opposite state, so both must be set together.
       s.ShowSwitch(kFilterTwin, !on);
       s.AddSystemTextToChat(std::string(StrDef(kFilterTitle)) + StrDef(on ? kFilterOn : kFilterOff), kFilterColour);
       return 0;
     }},
    {65686, 65686, [](S& s, uint32_t, int, uint32_t) { return s.CycleChatSize('+'), 0; }},
    {5696, 5696,
     [](S& s, uint32_t, int, uint32_t) {
       // Any step but 3 is first set to 2, so this button cycles from 2 or 3 only.
       if (s.chatSizeStep != 3) s.chatSizeStep = 2;
       s.CycleChatSize('+');
       return 0;
     }},
    {65687, 65687,
     [](S& s, uint32_t, int, uint32_t) {
       // Step 3 goes to 4 and step 4 back to 0. The step advances even when the panel isn't found.
       g_ChatBackgroundStep = static_cast<uint16_t>(g_ChatBackgroundStep >= 4 ? 0 : g_ChatBackgroundStep + 1);
       if (auto* panel = dynamic_cast<SPanel*>(FindControl(s, kChatBackground)))
         panel->sprite.color = kBackgrounds[g_ChatBackgroundStep];
       return 0;
     }},
    {90114, 90114, [](S& s, uint32_t, int, uint32_t) { return FlipVisible(FindControl(s, kChannelPopup)), 0; }},
    {kFirstChannelButton, kFirstChannelButton + 7, ChooseChannel},
    // The automatic-hunting panel's buttons.
    {65802, 65804, [](S& s, uint32_t id, int, uint32_t) { return s.OnHuntPanelControl(id); }},
    {66570, 66570, [](S& s, uint32_t id, int, uint32_t) { return s.OnHuntPanelControl(id); }},
    {66818, 66821, [](S& s, uint32_t id, int, uint32_t) { return s.OnHuntPanelControl(id); }},
};

}  // namespace

std::span<const fieldcontrolevents::ControlRow> fieldcontrolevents::ChatRows() { return kRows; }
