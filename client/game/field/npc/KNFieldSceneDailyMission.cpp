// The daily mission from the server: kept whole, shown as six tracker lines under the
// minimap once accepted, and as the quest window's daily page (actions on the left, the
// objectives with where to hunt them and the rewards on the right).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/core/data/GameTables.h"
#include "game/core/data/KeyValueLines.h"
#include "game/field/KNFieldScene.h"
#include "game/field/hud/FieldWindowPlaces.h"
#include "game/field/hunt/HuntLocations.h"
#include "game/field/npc/DailyMissionRecord.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SText.h"
#include "game/ui/grids/ItemTooltip.h"

namespace {

// Draws the daily mission from one stored copy of the server's record, decoded anew for each
// refresh, so the tracker and the daily page cannot drift apart. A packet replaces the copy, sets
// the mission flag in dailyMissionValues[0], then refreshes the page if it is in view, and the
// tracker. Building the page also leaves the teleport row's index in dailyMissionValues[1], which
// the click handling compares with the clicked row. Whether the mission is complete comes from
// AreDailyObjectivesMet, which depends on that flag.
constexpr uint32_t kActionsList = 1054276, kDetailsList = 1054277, kQuestButton = 65793;
constexpr int kTrackerLines = 6, kMaxRegions = 5;
constexpr float kLineWidth = 200, kLineHeight = 16;

constexpr uint32_t kDone = 0xFF55FF55, kPending = 0xFFFFFF66, kObjectiveMet = 0xFF88FF88, kObjective = 0xFFFFCC88;
constexpr uint32_t kGrey = 0xFFAAAAAA, kDarkGrey = 0xFF888888, kMissionGreen = 0xFFAAFFAA, kBlue = 0xFFAAAAFF;
constexpr uint32_t kYellow = 0xFFFFFF55, kRed = 0xFFFF8888, kLavender = 0xFFBBBBFF, kOrange = 0xFFFFAA55;
constexpr uint32_t kRewardItem = 0xFFAAFFDD;

struct Line {
  std::string text;
  uint32_t colour;
};

// Text beyond 159 bytes is cut, not overrun. Strings must be passed as c_str(), since the values
// go straight to snprintf.
std::string Format(const char* format, auto... values) {
  char text[160];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

std::string ItemNameOr(int32_t itemIndex, const char* otherwise) {
  std::string name = ItemName(itemIndex);
  return name.empty() ? otherwise : name;
}

// A row of the daily page's lists (nothing without the list).
void AddListBoxLine(SListBox* list, const std::string& text, uint32_t colour) {
  if (list != nullptr) list->AddItem(new SListBoxItem(text.c_str(), colour, 0, 0, kLineWidth, kLineHeight, 0, 0));
}

// The tracker's objective lines, at most six.
std::vector<Line> TrackerLines(const DailyMissionRecord& m, bool complete) {
  std::vector<Line> lines;
  // Lines past the sixth are dropped without notice. Hunts are added before collects, so with four
  // hunts only the first two collects still fit.
  const auto add = [&lines](const std::string& name, int32_t done, int32_t required) {
    if (lines.size() == kTrackerLines) return;
    // The required >= 1 test keeps a line such as "Wolf: 0/0" in the pending colour; without it 0
    // >= 0 would count as met.
    lines.push_back({Format("%s: %d/%d", name.c_str(), done, required),
                     required >= 1 && done >= required ? kObjectiveMet : kObjective});
  };
  for (const DailyHunt& hunt : m.hunts) {
    // A hunt counts as unused only when it has neither a number nor a name. A number without a
    // name is shown as "Mob", and a name without a number is still listed.
    if (hunt.required <= 0 && hunt.monster.empty()) continue;
    add(hunt.monster.empty() ? "Mob" : hunt.monster, hunt.done, hunt.required);
  }
  for (const DailyCollect& collect : m.collects)
    if (collect.required > 0 && collect.itemIndex > 0)
      add(ItemNameOr(collect.itemIndex, "Item"), collect.done, collect.required);
  // The hint to collect stands in for objective lines when there are none; otherwise the lines'
  // own colours show the progress.
  if (lines.empty() && complete) lines.push_back({"Clique em COLETAR no painel", kDone});
  return lines;
}

// The daily page's details: the objectives with where to go, the rewards and what to do
// next; `teleportRow` gets the TELEPORTAR row's index.
void AddMissionDetails(SListBox* details, const DailyMissionRecord& m, bool complete, int32_t& teleportRow) {
  // A missing list is tolerated: the rows are then dropped one by one and the rest of the function
  // runs as usual.
  const auto add = [details](const std::string& text, uint32_t colour) { AddListBoxLine(details, text, colour); };
  add("Missao: " + m.title, kMissionGreen);
  add(m.accepted ? "Status: Aceita (em andamento)" : "Status: Pendente - aceite abaixo", m.accepted ? kMissionGreen : kYellow);
  add("Tempo limite: 6 horas apos aceitar", kLavender);
  add("-- Objetivos (onde ir) --", kOrange);
  std::vector<std::string> regions;
  bool anyObjective = false;
  for (const DailyHunt& hunt : m.hunts) {
    if (hunt.required <= 0 && hunt.monster.empty()) continue;
    anyObjective = true;
    // Before acceptance the progress is shown as 0, whatever count the record holds.
    const int32_t done = m.accepted ? hunt.done : 0;
    const HuntLocation* place = FindHuntLocation(hunt.monster);
    // A monster without a known location still gets its objective row, but adds no region to the
    // maps section below.
    if (place == nullptr) {
      add(Format("Cace %s: %d/%d", hunt.monster.c_str(), done, hunt.required), kObjective);
      add("  Local incerto nos dados", kRed);
      continue;
    }
    add(Format("Cace %s em %s: %d/%d", hunt.monster.c_str(), place->region, done, hunt.required), kObjective);
    add(Format("  Coord ~%d,%d (NPCGener)", place->x, place->y), kGrey);
    // Two hunts in the same region give one map row. Case is ignored, and the spelling met first
    // is the one shown.
    const bool known = std::any_of(regions.begin(), regions.end(),
                                   [place](const std::string& r) { return EqualsIgnoringCase(r, place->region); });
    if (!known && regions.size() < kMaxRegions) regions.emplace_back(place->region);
  }
  for (const DailyCollect& collect : m.collects) {
    if (collect.required <= 0 || collect.itemIndex <= 0) continue;
    anyObjective = true;
    add(Format("Coletar %s: %d/%d", ItemNameOr(collect.itemIndex, "Item").c_str(), m.accepted ? collect.done : 0,
               collect.required),
        kObjective);
  }
  // Three outcomes: no objectives gives the red row, objectives with known regions give the maps
  // section, and objectives without one (collects alone, for instance) give neither.
  if (!anyObjective) {
    add("Sem objetivos cadastrados.", kRed);
  } else if (!regions.empty()) {
    add("-- Mapas --", kLavender);
    for (const std::string& region : regions) add("Va ate " + region, kLavender);
  }
  add("-- Recompensas --", kObjectiveMet);
  add(Format("EXP: %llu", static_cast<unsigned long long>(m.rewardExp)), kObjectiveMet);
  add(Format("Gold: %d", m.rewardGold), kObjectiveMet);
  bool itemsTitled = false;
  for (int16_t item : m.rewardItems) {
    // Reward slots outside 1..kItemCount-1 are skipped before the name lookup. The "Itens:" title
    // waits for the first valid one, so it never stands over an empty list.
    if (item < 1 || item >= kItemCount) continue;
    if (!itemsTitled) add("Itens:", kObjectiveMet), itemsTitled = true;
    add("- " + ItemName(item), kRewardItem);
  }
  if (m.accepted && complete) {
    add("Missao completa! Clique em COLETAR.", kDone);
  } else if (m.accepted) {
    add("Cumpra os objetivos e volte para coletar.", kBlue);
    // Read before the row is added, because the count at that moment is the index the new row will
    // get. With one located hunt and no reward items, twelve rows (0 to 11) precede it, so the
    // index is 12. Adding a row between these two lines would make clicks miss. In the other
    // branches the caller's value stays untouched.
    teleportRow = details != nullptr ? details->rowCount : -1;
    add(">> TELEPORTAR <<", kYellow);
    // Finds the first hunt that is both unfinished and has a known location, so the lookup
    // repeated for the text below cannot give null. Collects are not considered. This only words
    // the hint: the request sent from the row carries no destination.
    const auto unfinished = std::find_if(std::begin(m.hunts), std::end(m.hunts), [](const DailyHunt& h) {
      return h.required > 0 && h.done < h.required && FindHuntLocation(h.monster) != nullptr;
    });
    add(unfinished != std::end(m.hunts) ? Format("(leva a %s — 1o objetivo)", FindHuntLocation(unfinished->monster)->region)
                                        : "(leva ao mapa do 1o objetivo)",
        kDarkGrey);
  } else {
    add("Clique em ACEITAR/RECUSAR na lista.", kYellow);
  }
}

}  // namespace

// The dispatch holds the record to its 384 bytes; they are kept as they came.
int KNFieldScene::OnDailyMissionPacket(const uint8_t* packet) {
  // Copied whole because later refreshes and clicks decode it again, long after this call has
  // returned.
  std::memcpy(dailyMissionState, packet, kDailyMissionRecordSize);
  const DailyMissionRecord m = ReadDailyMissionRecord(dailyMissionState);
  // Must be set before the refreshes below: AreDailyObjectivesMet answers false while it is 0, and
  // a finished mission would be drawn as still in progress.
  dailyMissionValues[0] = m.HasMission() ? 1 : 0;
  // The quest button blinks while a mission waits to be accepted.
  if (auto* quest = As<SButton>(kQuestButton)) quest->blink = m.HasMission() && !m.accepted ? 1 : 0;
  // A hidden page is left alone, since ShowDailyMissionPanel refills it on opening. The tracker is
  // refreshed separately because it is visible without the quest window.
  if (fieldwindows::Shown(questWindow) && fieldwindows::Shown(Control(kActionsList))) RefreshDailyMissionPanel();
  RefreshDailyMissionTracker();
  return 1;
}

void KNFieldScene::HideDailyMissionTracker() {
  if (dailyMissionText != nullptr) dailyMissionText->SetVisible(0);
  for (SText* line : dailyMissionText2)
    if (line != nullptr) line->SetVisible(0);
}

// Returns 1 when the tracker is drawn and 0 when it is hidden. Without the heading control the
// objective lines are hidden too, so they never appear alone.
int KNFieldScene::RefreshDailyMissionTracker() {
  const DailyMissionRecord m = ReadDailyMissionRecord(dailyMissionState);
  if (dailyMissionText == nullptr || !m.HasMission() || !m.accepted) {
    HideDailyMissionTracker();
    return 0;
  }
  const bool complete = AreDailyObjectivesMet();
  dailyMissionText->SetText("[Diaria] " + m.title + (complete ? " - Completa!" : ""));
  dailyMissionText->SetTextColor(complete ? kDone : kPending);
  dailyMissionText->SetVisible(1);
  const std::vector<Line> lines = TrackerLines(m, complete);
  // Runs over all six controls, not just the filled ones, so a shorter mission hides the lines a
  // longer one left behind: with two lines, controls 2 to 5 are hidden.
  for (size_t k = 0; k < kTrackerLines; ++k) {
    SText* text = dailyMissionText2[k];
    if (text == nullptr) continue;
    if (k < lines.size()) {
      text->SetText(lines[k].text);
      text->SetTextColor(lines[k].colour);
    }
    text->SetVisible(k < lines.size() ? 1 : 0);
  }
  return 1;
}

int KNFieldScene::RefreshDailyMissionPanel() {
  auto* actions = As<SListBox>(kActionsList);
  auto* details = As<SListBox>(kDetailsList);
  if (actions != nullptr) actions->Clear();
  if (details != nullptr) details->Clear();
  const DailyMissionRecord m = ReadDailyMissionRecord(dailyMissionState);
  // Reset before the rows are rebuilt, so an index from an earlier fill cannot match a click. It
  // stays -1 unless an accepted, unfinished mission adds the teleport row.
  dailyMissionValues[1] = -1;
  if (!m.HasMission()) {
    AddListBoxLine(actions, "Nenhuma missao", kGrey);
    AddListBoxLine(details, "Sem missao diaria no momento.", kGrey);
    AddListBoxLine(details, "Aguarde a proxima carta/SMS.", kDarkGrey);
  } else {
    const bool complete = AreDailyObjectivesMet();
    // Row order is part of the click handling: row 0 is the title and does nothing, row 1 accepts
    // or collects, row 2 refuses. A row inserted here would shift those meanings.
    AddListBoxLine(actions, m.title, kMissionGreen);
    if (m.accepted) {
      AddListBoxLine(actions, complete ? ">> COLETAR <<" : "(Em andamento)", complete ? kDone : kBlue);
    } else {
      AddListBoxLine(actions, ">> ACEITAR <<", kYellow);
      AddListBoxLine(actions, ">> RECUSAR <<", kRed);
    }
    AddMissionDetails(details, m, complete, dailyMissionValues[1]);
  }
  // Selects the title, the row without an action.
  if (actions != nullptr && actions->rowCount > 0) actions->selectedIndex = 0;
  RefreshDailyMissionTracker();
  return 1;
}
