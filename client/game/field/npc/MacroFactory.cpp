/*
 * Answers the server's macro message by sending either a walk or an item use. HandleMacroMessage
 * turns the code into a family type, takes that family's object from the factory and lets the
 * point decide between the two actions. A scroll use must pass the position test and then the
 * interval shared by the families before the inventory is searched. Nothing is changed locally
 * except the time of the last use.
 */
#include "game/field/npc/MacroFactory.h"

#include <algorithm>
#include <optional>

#include "game/characters/movement/PacketMove.h"
#include "game/core/TimerManager.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/net/PacketType.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/field/scene/FieldRequests.h"
#include "game/ui/grids/ItemRequests.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/grids/SGridControlItem.h"
#include "platform/Random.h"

// 0 stands for no use yet and lets the first one through. Without a timer manager the time stays
// 0, so the interval never applies.
uint32_t g_WaterMacroLastUse = 0;

namespace {

constexpr uint32_t kUseIntervalMs = 400;
constexpr int32_t kFieldSize = 128;
constexpr int kPageRows = 3, kPageColumns = 5, kPageCells = 15;
// A second small square where every family's scroll may be used.
constexpr int32_t kUseSquareX[2] = {1964, 1967}, kUseSquareZ[2] = {1772, 1775};
constexpr int32_t kLandingBoxX[2] = {1954, 1976}, kLandingBoxZ[2] = {1764, 1773};
constexpr int32_t kLandingX = 1964, kLandingZ = 1766, kLandingSpread = 5;
constexpr int kLandingMoveSize = 52;  // the move record without its fine offsets
constexpr int32_t kLandingSpeed = 255;

struct ScrollCell {
  int32_t page, row, column, itemNumber;
};

// The first inventory cell, pages then rows then columns, whose item meets `wanted`.
template <class Wanted>
std::optional<ScrollCell> FindScroll(Wanted wanted) {
  for (int32_t page = 0; page < kInventoryPages; ++page) {
    SGridControl* grid = g_InventoryPageGrids[page];
    if (grid == nullptr) continue;
    for (int32_t row = 0; row < kPageRows; ++row)
      for (int32_t column = 0; column < kPageColumns; ++column) {
        // The grid takes the column first, the reverse of the order in ScrollCell.
        SGridControlItem* item = grid->GetItemAt(column, row);
        const ItemData* data = item != nullptr ? item->GetItemData() : nullptr;
        if (data != nullptr && wanted(data->ItemIndex)) return ScrollCell{page, row, column, data->ItemIndex};
      }
  }
  return std::nullopt;
}

uint32_t ServerNow() { return g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0; }

}  // namespace

namespace Macro {

bool WaterScrollMacro::IsUsedAt(int32_t x, int32_t z) const {
  // Whole division gives the field: for field 8, 27 this accepts x 1024..1151 and z 3456..3583.
  if (x / kFieldSize == fieldX && z / kFieldSize == fieldY) return true;
  return x >= kUseSquareX[0] && x <= kUseSquareX[1] && z >= kUseSquareZ[0] && z <= kUseSquareZ[1];
}

void WaterScrollMacro::UseScroll(int32_t x, int32_t z, int32_t itemNumber) {
  // Tested before the interval, so a message from elsewhere does not use up the 400 ms.
  if (!IsUsedAt(x, z)) return;
  const uint32_t now = ServerNow();
  // The unsigned difference stays right when the clock wraps past its top.
  if (g_WaterMacroLastUse != 0 && now - g_WaterMacroLastUse < kUseIntervalMs) return;
  g_WaterMacroLastUse = now;  // also when no scroll is found
  // The named scroll or a higher one of the family first, then any of the family.
  std::optional<ScrollCell> cell;
  // 3175 in the family 3173..3181 tries 3175 up to 3181, each over the whole inventory. A code
  // outside the family, such as 0, starts at the lowest item.
  for (int32_t wanted = InRange(itemNumber) ? itemNumber : lowestItem; !cell && wanted <= highestItem; ++wanted)
    cell = FindScroll([wanted](int32_t number) { return number == wanted; });
  // Only numbers below the named one can still turn up here, and the first cell wins rather than
  // the highest number.
  if (!cell) cell = FindScroll([this](int32_t number) { return InRange(number); });
  if (!cell) return;
  PacketItemUse use;
  use.SrcKind = 1;
  // Slots run on through the pages: page 1, row 2, column 3 with five columns is 15 + 10 + 3 = 28.
  // The page's grid is not null, as FindScroll skips missing pages.
  use.SrcSlot = cell->page * kPageCells + cell->row * g_InventoryPageGrids[cell->page]->columns + cell->column;
  use.ItemIndex = static_cast<uint16_t>(cell->itemNumber);
  SendItemUseNow(use);  // the scroll stays in its grid until the server answers
}

void WaterScrollMacro::MoveToLanding(int32_t, int32_t) {
  PacketMove move;
  if (g_ObjectManager != nullptr) {
    move.StartX = static_cast<int16_t>(g_ObjectManager->OwnCharacter.TileX);
    move.StartZ = static_cast<int16_t>(g_ObjectManager->OwnCharacter.TileY);
  }
  move.Speed = kLandingSpeed;
  // Remainders 0 to 4 give x 1964..1968 and z 1766..1770, already inside the landing box; the
  // clamp matters once the spread or the corner changes.
  const int32_t endX = kLandingX + platform::rand() % kLandingSpread;
  const int32_t endZ = kLandingZ + platform::rand() % kLandingSpread;
  move.DestX = static_cast<uint16_t>(std::clamp(endX, kLandingBoxX[0], kLandingBoxX[1]));
  move.DestZ = static_cast<uint16_t>(std::clamp(endZ, kLandingBoxZ[0], kLandingBoxZ[1]));
  uint8_t bytes[kPacketMoveSize];
  move.Write(bytes);
  SendOwnRecord(bytes, kLandingMoveSize, PacketType::Move);
}

}  // namespace Macro

MacroFactory& MacroFactory::Instance() {
  static MacroFactory factory;
  return factory;
}

Macro::MacroLevel* MacroFactory::GetMacro(int32_t type) {
  // The map owns the macros and drops none, so callers may keep the pointer but must not delete
  // it.
  if (auto found = macros.find(type); found != macros.end()) return found->second.get();
  std::unique_ptr<Macro::MacroLevel> made;
  if (type == 1) made = std::make_unique<Macro::Water_N>();
  else if (type == 2) made = std::make_unique<Macro::Water_M>();
  else if (type == 3) made = std::make_unique<Macro::Water_A>();
  else return nullptr;
  return macros.emplace(type, std::move(made)).first->second.get();
}

// These ranges repeat those given to the Water_ constructors and must change together with them.
int32_t MacroTypeOfCode(uint32_t code) {
  if (code == 0 || (code >= 3173 && code <= 3181)) return 1;
  if (code >= 777 && code <= 785) return 2;
  if (code >= 3182 && code <= 3190) return 3;
  return 0;
}

bool IsInLandingBox(int32_t x, int32_t z) {
  return x >= kLandingBoxX[0] && x <= kLandingBoxX[1] && z >= kLandingBoxZ[0] && z <= kLandingBoxZ[1];
}

int HandleMacroMessage(const uint8_t* packet) {
  const uint32_t code = ReadU32(packet + 12);
  const int32_t x = ReadI32(packet + 16), z = ReadI32(packet + 20);
  Macro::MacroLevel* macro = MacroFactory::Instance().GetMacro(MacroTypeOfCode(code));
  if (macro == nullptr) return 1;
  // The landing box is tested first and overlaps the small use square at z 1772 and 1773: (1965,
  // 1772) walks, while (1965, 1774) uses a scroll.
  if (IsInLandingBox(x, z)) macro->MoveToLanding(x, z);
  else macro->UseScroll(x, z, static_cast<int32_t>(code));
  return 1;
}
