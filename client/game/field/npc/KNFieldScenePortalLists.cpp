// The destination window: a page of "UI\PotalPos.txt", or the built-in table of nine places.
// Picking a row is a control event; the list may open while an item use waits for a place.
#include <cstdio>
#include <cstring>
#include <string>

#include "game/core/data/GameTables.h"
#include "game/core/scene/TextLists.h"
#include "game/field/KNFieldScene.h"
#include "game/field/scene/FieldScenePlacing.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SListBoxItem.h"
#include "game/ui/controls/SScrollBar.h"
#include "game/ui/controls/SText.h"

using namespace fieldplacing;

namespace {

constexpr const char* kPortalFile = "UI\\PotalPos.txt";
constexpr int kPageRows = 10, kPages = 6;
constexpr int32_t kPageTitles = 310, kBuiltInTitle = 378;
constexpr uint32_t kWhite = 0xFFFFFFFF;

struct Place {
  int32_t x, y;
  const char* name;
};
constexpr Place kBuiltInPlaces[9] = {
    {2397, 2105, "Vila do Porto"},   {2234, 1714, "Campos do Norte"}, {464, 3902, "Floresta Antiga"},
    {668, 3755, "Ruinas de Pedra"},  {1326, 4043, "Deserto do Sul"},  {2242, 1577, "Lago Azul"},
    {2655, 1981, "Monte Cinzento"},  {1962, 1598, "Vale das Rosas"},  {811, 4055, "Costa Leste"},
};

void SetTitle(SText* title, int32_t entry) {
  if (title == nullptr) return;
  title->SetText(StrDef(entry));
  title->SetTextColor(kWhite);
}

void SetCaptions(SText* const (&texts)[4], int32_t a, int32_t b, int32_t c) {
  const int32_t entries[3] = {a, b, c};
  for (int i = 0; i < 3; ++i)
    if (texts[i + 1] != nullptr) texts[i + 1]->SetText(StrDef(entries[i]));
}

}  // namespace

// The row text of a built-in place: a colour column, the cell and the name padded to 18.
std::string BuiltInPortalRow(int32_t x, int32_t y, const char* name) {
  char row[256];
  std::snprintf(row, sizeof row, "FFFFFF    %04d %04d  %-18.63s               %d", x, y, name, 0);
  return row;
}

void KNFieldScene::CloseWindowsForPortalList() {
  for (SControl* window : {skillWindow, characterWindow, inventoryWindow}) Hide(window);
  const auto shown = [](const SControl* window) { return window != nullptr && window->visible != 0; };
  if (shown(storageWindow) || shown(storageWindow2)) ShowStorageWindow(false);
  if (shown(shopWindow)) ShowShopWindow(false);
}

void KNFieldScene::ShowPortalListWindow(int show, int page) {
  if (builtInPortalListShown == 1) ShowBuiltInPortalList(0);
  if (portalListWindow == nullptr) return;
  SetCaptions(portalLists, 382, 383, 384);
  portalListWindow->SetVisible(show);
  if (show == 0) {
    std::memset(pendingItemUse, 0, sizeof pendingItemUse);
    return;
  }
  FillListFromColorTextRange(portalList, kPortalFile, page * kPageRows, page * kPageRows + kPageRows - 1);
  CloseWindowsForPortalList();
  SetTitle(portalLists[0], page >= 0 && page < kPages ? kPageTitles + page : kPageTitles);
}

int KNFieldScene::ShowBuiltInPortalList(int show) {
  if (portalListWindow == nullptr || portalList == nullptr) return 0;
  portalListWindow->SetVisible(show);
  if (show != 0) {
    CloseWindowsForPortalList();
    SetTitle(portalLists[0], kBuiltInTitle);
    SetCaptions(portalLists, 380, 379, 381);
    portalList->Clear();
    for (const Place& place : kBuiltInPlaces) {
      const std::string row = BuiltInPortalRow(place.x, place.y, place.name);
      portalList->AddItem(new SListBoxItem(row.c_str() + 6, kWhite, 0, 0, portalList->width, 16, 0x77777777, 1));
    }
    if (portalList->scrollBar != nullptr) portalList->scrollBar->SetValue(0);
  }
  builtInPortalListShown = show;
  // Closing the built-in list takes the next window of Escape's order with it: from the
  // suspended-input check on (no aim or options window is touched), without the key's own
  // rows (the system menu is never toggled open).
  if (show == 0 && g_InputSuspended != 1) CloseTopWindow(false);
  return 1;
}
