#pragma once
// The field's control events as tables: a run of control ids and what a report of one does.
// The handler's answer goes back to the reporting control; ids no row lists run the
// destination confirmation.
#include <cstdint>
#include <span>

class KNFieldScene;
class SControl;

namespace fieldcontrolevents {

struct ControlRow {
  uint32_t first, last;
  int (*handle)(KNFieldScene& scene, uint32_t id, int code, uint32_t now);
};

// The windows and HUD buttons (KNFieldSceneControlWindows.cpp).
std::span<const ControlRow> WindowRows();
// The chat, channel and automatic-hunting controls (KNFieldSceneControlChat.cpp).
std::span<const ControlRow> ChatRows();
// The tabs, point spends, shops, games and the quest window (KNFieldSceneControlPanels.cpp).
std::span<const ControlRow> PanelRows();

// The scene's control of that id, looked up or found in its UI root (null when absent).
SControl* FindControl(KNFieldScene& scene, uint32_t id);
// The check mark of a check box or the selection of a button.
bool SwitchOn(const SControl* control);
void FlipVisible(SControl* control);
// With the chat-line key type the chat line takes the focus back.
void RefocusChatLine(KNFieldScene& scene);
void DropFocus(KNFieldScene& scene);

}  // namespace fieldcontrolevents
