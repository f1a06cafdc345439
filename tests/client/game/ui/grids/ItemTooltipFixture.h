/*
 * Prepares the global tables for tooltip tests, builds the tooltip of one item at a time and reads
 * back its texts and colours. The constructor writes the string table and sets the cursor; SetItem
 * and SetSkill note each index they hand out, and the destructor clears those rows again, since
 * the tables outlive a test. A test fills its rows first, then calls Show, then reads. The readers
 * look at the scene's own controls, so they always tell of the latest tooltip built.
 */
#pragma once
// The item grid fixture with the tooltip's texts: string-table entries written as their
// own numbers ("e57 %d"), items written straight into the item table, and helpers that
// build a tooltip for one item in a grid of a kind and read its rows.
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "ItemGridFixture.h"
#include "game/core/data/GameTables.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SText.h"
#include "game/ui/grids/ItemTooltip.h"

namespace itemgrid {

// Entries the tooltip formats, each "eN" and its conversions.
inline const std::vector<std::pair<int, const char*>>& TooltipEntries() {
  // The constructor and destructor walk this same list, so an entry added here is both written and
  // cleared. The conversions must suit the values the tooltip passes for that entry.
  static const std::vector<std::pair<int, const char*>> entries = {
      {48, "e48 %s"},      {49, "e49 %d"},        {50, "e50 %d"},        {51, "e51 %d"},     {52, "e52 %s"},
      {53, "e53 %s %d"},   {54, "e54 %d"},        {55, "e55 %s %d"},     {56, "e56 %d"},     {57, "e57 %d"},
      {58, "e58 %d"},      {59, "e59 %d"},        {72, "e72 %d"},        {73, "e73"},        {74, "e74"},
      {79, "e79"},         {80, "e80"},           {83, "e83"},           {95, "e95"},        {96, "e96"},
      {97, "e97"},         {98, "e98"},           {106, "e106"},         {107, "e107"},      {108, "e108"},      {110, "e110"},
      {111, "e111"},       {112, "e112"},         {116, "e116"},         {117, "e117"},      {121, "C0"},
      {122, "C1"},         {123, "C2"},           {124, "C3"},           {139, "e139"},      {146, "e146"},
      {165, "e165"},       {167, "e167"},         {190, "e190 %d"},      {231, "e231"},      {280, "e280"},
      {281, "e281"},       {282, "%d bi"},        {283, "%d mil"},       {284, "ouro"},      {340, "e340"},
      {358, "e358"},       {385, "e385 %d"},      {481, "e481"},         {487, "e487 %d"},   {100, "e100"},
      {101, "e101"},       {102, "e102"},         {103, "e103"},
  };
  return entries;
}

class ItemTooltipFixture : public ItemGridFixture {
protected:
  ItemTooltipFixture() {
    for (const auto& [n, text] : TooltipEntries()) std::snprintf(g_StrDef[n], kStrDefEntrySize, "%s", text);
    g_SCursor = ui->cursor;
    // The placement checks count from this pointer position, 200 across and 100 down.
    g_SCursor->x = 200, g_SCursor->y = 100;
  }
  // Rows go back to empty, not to what they held before SetItem.
  ~ItemTooltipFixture() override {
    for (const auto& entry : TooltipEntries()) std::memset(g_StrDef[entry.first], 0, kStrDefEntrySize);
    for (int index : written) g_ItemList[static_cast<size_t>(index)] = ItemListEntry{};
    for (int index : writtenSkills) g_SkillData[static_cast<size_t>(index)] = SkillDataEntry{};
  }

  // Clears the row first, so nothing from an earlier call with the same index stays. The effects
  // fill the row from its start, and the list must not be longer than the row's array.
  ItemListEntry& SetItem(int index, const char* name, uint32_t mask = 0,
                         std::initializer_list<std::pair<int16_t, int16_t>> effects = {}, int32_t price = 0) {
    ItemListEntry& row = g_ItemList[static_cast<size_t>(index)];
    row = ItemListEntry{};
    std::snprintf(row.Name, sizeof row.Name, "%s", name);
    row.PositionMask = mask;
    row.Price = price;
    int i = 0;
    for (const auto& [code, value] : effects) row.Effects[i++] = {code, value};
    written.push_back(index);
    return row;
  }
  // Unlike SetItem it does not clear the row; the caller fills it through the reference.
  SkillDataEntry& SetSkill(int skill) {
    writtenSkills.push_back(skill);
    return g_SkillData[static_cast<size_t>(skill)];
  }

  // One item alone in a one-cell grid of the kind; the tooltip's answer.
  int Show(int16_t index, std::vector<ItemEffect> pairs = {}, int32_t kind = kGridPlain) {
    // A grid the test has already made is kept, and only its cell 0, 0 is used.
    if (grid == nullptr) grid = AddGrid(1, 1);
    // The removed item belongs to the caller, hence the delete; on an empty cell there is nothing
    // to delete.
    delete grid->RemoveItemAt(0, 0);
    grid->gridKind = kind;
    grid->PlaceItem(Make(index, std::move(pairs)), 0, 0);
    return grid->BuildItemTooltip(0, 0, true);
  }
  std::string Title() const { return field->TooltipTitle->GetText(); }
  uint32_t TitleColour() const { return field->TooltipTitle->TextColor(); }
  std::string Row(int i) const { return field->TooltipRows[i]->GetText(); }
  uint32_t Colour(int i) const { return field->TooltipRows[i]->TextColor(); }
  // The non-empty rows 0..12 in order.
  std::vector<std::string> AbilityRows() const {
    std::vector<std::string> rows;
    for (int i = 0; i < kLastTooltipRow; ++i)
      if (!Row(i).empty()) rows.push_back(Row(i));
    return rows;
  }
  SPanel* Panel() const { return field->TooltipPanel; }

  SGridControl* grid = nullptr;
  std::vector<int> written, writtenSkills;
};

}  // namespace itemgrid
