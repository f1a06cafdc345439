#pragma once
// What the item grids' input and actions share: the field scene they act in, the key
// state, the cursor's load, and the small effects they show (questions, notices, chat
// lines) and make (an item used up by one). Window thread only.
#include <cstdint>
#include <string>

struct ItemData;
class KNFieldScene;
class KNHuman;
class SGridControl;
class SGridControlItem;

namespace gridaction {

// The current scene when it is the field scene, else null.
KNFieldScene* FieldScene();
// The field scene's own character, or null.
KNHuman* LocalPlayer();
bool CtrlHeld();
bool ShiftHeld();
// The item the cursor carries (null when none or not a grid item).
SGridControlItem* CarriedItem();
bool CursorEmpty();
// Empties the cursor.
void DropCarried();

// The item's data, or null.
ItemData* DataOf(SGridControlItem* item);
int32_t IndexOf(SGridControlItem* item);
// An ability of the item (0 without data).
int32_t AbilityOf(SGridControlItem* item, int code);
// The item-list name of an item (empty without a row), bounded.
std::string ItemName(SGridControlItem* item);

// Whether `ms` have passed since `stamp` (0: never), by unsigned difference.
bool SinceAtLeast(uint32_t now, uint32_t stamp, uint32_t ms);
// Whether the 200 ms between two item uses have passed (always outside the field), and
// the stamp of a use.
bool ItemUseGapPassed(uint32_t now);
void StampItemUse(uint32_t now);

// The current scene's question box with a text, purpose and second line, shown.
void Ask(const std::string& text, int32_t purpose, const char* secondLine, int32_t targetId = 0);
// The current scene's notice panel showing string-table entry `entry` for `ms`.
void Notice(int entry, int32_t ms);
// String-table entry `entry` added to the field's chat in the warning colour, with the
// refusal sound.
void WarnInChat(int entry);

// Uses the item up by `units` (one by default): a larger stack shrinks and shows its new
// count, else the item leaves its grid and the cursor, is deleted, and the record holding
// it is cleared (Equipment for kind 0, Inventory for 1, StorageItems for 2, at
// `recordSlot`). Items 2330..2389 (the mounts) go whole unless `mountsWhole` is false.
// Returns the amount before (0 for a mount taken whole).
int32_t UseUpOne(SGridControlItem* item, int32_t kind, int32_t recordSlot, int32_t units = 1, bool mountsWhole = true);

// The slot (page offset + row x 5 + column) of the first free block of the item's size
// on the shown page, else on the pages in order; -1 when none has room.
int32_t FindFreeSlot(SGridControlItem* item, SGridControl* shown, SGridControl* const* pages, int count);

// A skill cast by clicking its icon: the self-cast record of `type` at cell (x, z) goes
// through the send gate, and its local copy (header ID 0) to the scene for display.
void CastFromGrid(int32_t skill, uint16_t type, int32_t x, int32_t z);

}  // namespace gridaction
