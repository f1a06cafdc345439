// The player menu opened by a right click on the target panel: inspect, party, guild,
// trade, duel and friend, with the guild and duel submenus; a chosen entry reaches the
// scene as a control event with the entry's command.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "game/characters/KNHuman.h"
#include "game/core/scene/KNScene.h"
#include "game/field/KNFieldScene.h"
#include "game/field/combat/SkillCast.h"
#include "game/field/scene/FieldScenePlacing.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SPanel.h"

using namespace fieldplacing;

namespace {

// These are the Windows mouse message numbers, from WM_MOUSEMOVE to WM_RBUTTONUP.
constexpr uint32_t kMouseMove = 512, kLeftDown = 513, kRightDown = 516, kRightUp = 517;
// Negative commands mark entries that open a submenu; ChooseContextEntry returns before sending
// them as control events.
constexpr int32_t kGuildMenu = -100, kInviteMenu = -101, kDuelMenu = -102;
constexpr uint32_t kFriendButton = 7602203;

bool IsOfficer(int rank) { return rank >= 3 && rank <= 9; }

// The caption of a layout button that replaces an entry's label (empty when none).
std::string_view CaptionOf(const SControl* control) {
  // The cast yields null for a missing control as well as for one that is not a panel. The
  // returned view points into the panel's own buffer, and strnlen keeps it in bounds when no
  // terminator is present.
  const auto* panel = dynamic_cast<const SPanel*>(control);
  if (panel == nullptr) return {};
  return {panel->sprite.caption, strnlen(panel->sprite.caption, sizeof panel->sprite.caption)};
}

}  // namespace

// Writes one entry at index count and returns the next count, so calls can be chained. When the
// rows are full the count comes back unchanged and the entry is dropped.
int AddMenuEntry(int count, OnMenuEntry* entries, const SControl* overrideControl, std::string_view label,
                 int32_t command, int32_t hasSubmenu) {
  if (count >= OnMenu::kRows || entries == nullptr) return count;
  const std::string_view caption = CaptionOf(overrideControl);
  std::string_view text = caption.empty() ? label : caption;
  constexpr std::string_view kTrimmed = " \t_";
  const size_t first = text.find_first_not_of(kTrimmed);
  text = first == std::string_view::npos ? std::string_view{} : text.substr(first);
  // For text of only blanks and underscores find_last_not_of returns npos, and npos + 1 wraps to
  // 0, which leaves an empty label. "__Grupo " becomes "Grupo".
  text = text.substr(0, text.find_last_not_of(kTrimmed) + 1);
  OnMenuEntry& entry = entries[count];
  entry = OnMenuEntry{};
  // Copying one byte less than the buffer keeps the zero terminator set by the reset above; longer
  // labels are cut.
  text.copy(entry.text, sizeof entry.text - 1);
  entry.controlId = command;
  entry.submenu = hasSubmenu;
  return count + 1;
}

void KNFieldScene::OpenPlayerContextMenu() {
  KNHuman* target = SelectedTargetInView();
  // The menu opens only for another character with an Id from 1 to 999.
  if (target == nullptr || target == Player || target->Id < 1 || target->Id > 999 || targetPanel == nullptr) return;
  // Both members start with the same Id: menuTargetId is used to build the submenus, and
  // menuTargetValue to check on a choice that the selection is still the same.
  menuTargetId = target->Id;
  menuTargetValue = target->Id;
  OnMenuEntry entries[OnMenu::kRows];
  int n = AddMenuEntry(0, entries, nullptr, "Inspecionar", 67025, 0);
  n = AddMenuEntry(n, entries, Control(641), "Grupo", 641, 0);
  n = AddMenuEntry(n, entries, Control(642), "Guilda", kGuildMenu, 1);
  n = AddMenuEntry(n, entries, Control(643), "Troca", 643, 0);
  n = AddMenuEntry(n, entries, Control(620), "Desafio", kDuelMenu, 1);
  n = AddMenuEntry(n, entries, Control(kFriendButton), "Amigo", kFriendButton, 0);
  const float s = g_UIScale;
  contextMenu.CloseFrom(0);
  // The menu hangs just below the target panel, 10 units in and 2 down, scaled with the interface.
  contextMenu.OpenLevel(0, entries, n, targetPanel->x + 10 * s, targetPanel->y + targetPanel->height + 2 * s);
}

// Fills entries for a submenu command and returns their number; an unknown command gives 0, and
// OpenContextSubmenu then opens nothing.
int KNFieldScene::BuildContextSubmenu(int32_t command, OnMenuEntry* entries) {
  int n = 0;
  if (command == kDuelMenu) {
    n = AddMenuEntry(n, entries, Control(639), "1 x 1", 639, 0);
    n = AddMenuEntry(n, entries, Control(621), "5 x 5", 621, 0);
    n = AddMenuEntry(n, entries, Control(622), "10 x 10", 622, 0);
    return AddMenuEntry(n, entries, Control(623), "Todos", 623, 0);
  }
  const KNHuman* target = FindFieldHuman(menuTargetId);
  const int ownRank = Player != nullptr ? Player->GuildRank : 0;
  // Guild 0 is excluded, so two characters without a guild do not count as members of the same
  // one.
  const bool sameGuild = target != nullptr && Player != nullptr && target->GuildId != 0 && target->GuildId == Player->GuildId;
  if (command == kGuildMenu) {
    n = AddMenuEntry(n, entries, Control(816), "Expulsar", 816, 0);
    n = AddMenuEntry(n, entries, Control(862), "Aliança", 862, 0);
    // An officer may invite a target without a guild, or open the entry for a fellow member of
    // rank 0 or 1. A target of rank 9 is refused even when its guild is 0.
    const bool invitable = target != nullptr && IsOfficer(ownRank) && target->GuildRank != 9 &&
                           (target->GuildId == 0 || (sameGuild && target->GuildRank <= 1 && target->GuildRank >= 0));
    if (invitable) n = AddMenuEntry(n, entries, Control(863), "Convidar", kInviteMenu, 1);
    return n;
  }
  if (command == kInviteMenu) {
    n = AddMenuEntry(n, entries, Control(912), "Membro", 912, 0);
    const int rank = target != nullptr ? target->GuildRank : 0;
    // The three Sub entries need an own rank of 9 and a target in the same guild whose rank is
    // outside 3..8: a member of rank 1 gets them, one of rank 4 does not.
    if (ownRank == 9 && (rank < 3 || rank >= 9) && sameGuild) {
      n = AddMenuEntry(n, entries, Control(913), "Sub 1", 913, 0);
      n = AddMenuEntry(n, entries, Control(914), "Sub 2", 914, 0);
      n = AddMenuEntry(n, entries, Control(915), "Sub 3", 915, 0);
    }
  }
  return n;
}

void KNFieldScene::OpenContextSubmenu(int level, int row) {
  const OnMenuEntry& entry = contextMenu.levels[level].entries[row];
  // Mouse moves call this repeatedly, so a submenu already open for this row is left as it is
  // instead of being rebuilt.
  if (contextMenu.openLevels > level + 1 && contextMenu.levels[level].selected == row) return;
  contextMenu.CloseFrom(level + 1);
  OnMenuEntry entries[OnMenu::kRows];
  const int n = BuildContextSubmenu(entry.controlId, entries);
  if (n > 0) contextMenu.OpenSubmenu(level, row, entries, n);
}

bool KNFieldScene::ContextMenuHit(int x, int y, int& level, int& row) const {
  const float s = g_UIScale, firstRow = 13 * 0.85f * s, step = OnMenu::kRowStep * s;
  // Levels are tested from the deepest up, so a submenu wins where it overlaps its parent. On a
  // miss the loop leaves level at -1.
  for (level = contextMenu.openLevels - 1; level >= 0; --level) {
    const OnMenu::Level& l = contextMenu.levels[level];
    if (!CursorOn(l.panel, x, y)) continue;
    const float offset = static_cast<float>(y) - l.panel->y - firstRow;
    // The sign is tested before the division because the cast truncates toward zero and would turn
    // a point just above the first row into row 0. At scale 1 with the panel at y = 100, a cursor
    // at 105 gives 5 - 11.05, hence row -1.
    row = offset >= 0 ? static_cast<int>(offset / step) : -1;
    if (row >= l.count) row = -1;
    return true;
  }
  row = -1;
  return false;
}

// Returns 1 when the menu takes the message and 0 when it does not. The right button is handled
// before the check for an open menu, since that press is what opens it.
int KNFieldScene::OnContextMenuMouse(uint32_t message, int x, int y) {
  // The release belonging to a press taken on the target panel is taken too, and it clears the
  // flag for the next press.
  if (message == kRightUp && rightClickConsumed != 0) {
    rightClickConsumed = 0;
    return 1;
  }
  if (message == kRightDown && CursorOn(targetPanel, x, y)) {
    // A visible modal control keeps the menu from being opened or toggled.
    if (ControlContainer != nullptr &&
        std::any_of(std::begin(ControlContainer->modalSlots), std::end(ControlContainer->modalSlots),
                    [](const SControl* c) { return c != nullptr && c->visible != 0; }))
      return 0;
    if (rightClickConsumed != 0) return 1;
    rightClickConsumed = 1;
    // A second right click on the target panel closes the open menu.
    if (contextMenu.openLevels == 0) OpenPlayerContextMenu();
    else contextMenu.CloseFrom(0);
    return 1;
  }
  if (contextMenu.openLevels == 0) return 0;
  int level = -1, row = -1;
  const bool inside = ContextMenuHit(x, y, level, row);
  if (message == kMouseMove) {
    if (!inside) {
      contextMenu.SetHover(-1, -1);
      return 0;
    }
    contextMenu.SetHover(level, row);
    // Resting on an entry without a submenu, or on the panel's border where row is -1, closes the
    // deeper levels.
    if (row >= 0 && contextMenu.levels[level].entries[row].submenu != 0) OpenContextSubmenu(level, row);
    else contextMenu.CloseFrom(level + 1);
    return 1;
  }
  if (message == kLeftDown) {
    if (!inside) {
      contextMenu.CloseFrom(0);
      // A left press outside closes the menu but still returns 0, so it is not reported as taken.
      return 0;
    }
    // A press inside the panel but off the rows chooses nothing, yet is still taken.
    if (g_LeftPressStarted != 0 && row >= 0) ChooseContextEntry(level, row);
    return 1;
  }
  if (message == kRightDown) {
    contextMenu.CloseFrom(0);
    return 0;
  }
  return inside ? 1 : 0;
}

void KNFieldScene::ChooseContextEntry(int level, int row) {
  // The entry is copied because its command is needed after CloseFrom has closed the level it came
  // from.
  const OnMenuEntry entry = contextMenu.levels[level].entries[row];
  if (entry.submenu != 0) {
    OpenContextSubmenu(level, row);
    return;
  }
  contextMenu.CloseFrom(0);
  KNHuman* target = SelectedTargetInView();
  // If the selection changed or vanished while the menu was open, the command is dropped, so it
  // cannot act on a different character.
  if (target == nullptr || target->Id != menuTargetValue) return;
  menuTargetId = target->Id;
  OnControlEvent(static_cast<uint32_t>(entry.controlId), 0);
  Hide(Control(640));
}
